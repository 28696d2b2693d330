/*
 * Keeps a lane's ordered points free of missing references, taking them from the child transforms
 * when none are listed.
 */
#include "battle/waves/LaneScript.h"

#include "battle/waves/LaneCreatorScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"

namespace battle {

void LaneScript::Awake() {
    DropMissingPoints();
}

void LaneScript::OnValidate() {
    // A list that already has entries wins over the children.
    if (!lanePoints.empty()) return;
    const engine::Transform& own = GetTransform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) lanePoints.emplace_back(&own.GetChild(i));
}

std::optional<engine::Vector3> LaneScript::GetFirstLanePoint() {
    DropMissingPoints();
    if (lanePoints.empty()) return std::nullopt;
    return lanePoints.front()->Position();
}

// Later points move down: if point 0 is missing, the former point 1 becomes the first.
void LaneScript::DropMissingPoints() {
    std::erase_if(lanePoints, [](const engine::Ref<engine::Transform>& point) { return !point; });
}

GW_REGISTER_COMPONENT(LaneScript);

}  // namespace battle
