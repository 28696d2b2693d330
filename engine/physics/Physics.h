#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;

/// Layer numbers and masks the game refers to by name, and shorthands for the running engine's
/// physics world.
class Physics {
public:
    /// The layer that default queries and the world pointer skip.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr LayerMask AllLayers = LayerMask(0xFFFFFFFFu);
    /// Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultQueryMask =
        LayerMask(0xFFFFFFFFu & ~(std::uint32_t{1} << IgnoreRaycastLayer));

    /// PhysicsWorld::OverlapCircle on the running engine. The pointers are valid for the current call only.
    [[nodiscard]] static std::vector<Collider*> OverlapCircle(Vector2 centre, float radius,
                                                              LayerMask mask = DefaultQueryMask);
    /// PhysicsWorld::OverlapPoint on the running engine. The pointers are valid for the current call only.
    [[nodiscard]] static std::vector<Collider*> OverlapPoint(Vector2 point,
                                                             LayerMask mask = DefaultQueryMask);
};

}  // namespace engine
