#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace battle {

/// Small scene searches the enemies use to find what to shoot at.
class HelperScript {
public:
    /// The object of the first collider, in the order the circle query returns them (creation order),
    /// that overlaps the circle of `range` around (position.x, position.y) on the layers default
    /// queries see and whose object's tag is exactly `tag`; absent when none is.
    [[nodiscard]] static engine::Ref<engine::Object> SeeIfTargetInRange(const engine::Vector3& position,
                                                                        float range, std::string_view tag);
};

}  // namespace battle
