/*
 * Looks up a tagged object near a point with one circle query, stopping at the first match.
 */
#include "battle/weapons/HelperScript.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace battle {

engine::Ref<engine::Object> HelperScript::SeeIfTargetInRange(const engine::Vector3& position, float range,
                                                             std::string_view tag) {
    // Height z is ignored, and the match need not be the nearest.
    for (engine::Collider* collider : engine::Physics::OverlapCircle(position.XY(), range))
        if (collider->GetObject().CompareTag(tag)) return engine::Ref<engine::Object>(&collider->GetObject());
    return {};
}

}  // namespace battle
