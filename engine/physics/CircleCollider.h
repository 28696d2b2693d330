#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A circle; its world radius is `radius` times the larger of the absolute x and y world scales.
class CircleCollider final : public Collider {
public:
    /// Radius in the object's own units; it may be changed at any time (negative counts as 0).
    ShapeSetting<float> radius = 0.5f;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius.Stored());
    }

    /// The radius in world units as the transform scales it now.
    [[nodiscard]] float WorldRadius() const noexcept;

protected:
    [[nodiscard]] ColliderShape MakeShape(Vector2 centre, Vector2 axisX,
                                          Vector3 scale) const noexcept override;
};

}  // namespace engine
