#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace battle {

/// A path enemies walk towards the gate: its points in walking order. Point 0 is where the spawner
/// places new enemies; the last point is the end of the lane, where they stop.
class LaneScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("lanePoints", lanePoints);
    }

    /// Drops every missing point, keeping the order of the rest.
    void Awake() override;
    /// A lane that lists no points takes its direct children, in hierarchy order, as its points.
    void OnValidate() override;

    /// The world position of the first point that exists, after dropping every missing point; nothing
    /// when the lane has no point left.
    [[nodiscard]] std::optional<engine::Vector3> GetFirstLanePoint();

    // Editor fields.
    std::vector<engine::Ref<engine::Transform>> lanePoints;

private:
    void DropMissingPoints();
};

}  // namespace battle
