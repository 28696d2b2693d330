#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A rectangle centred on the offset, scaled by the world scale and turned with the object's z rotation.
class BoxCollider final : public Collider {
public:
    /// Width and height in the object's own units (negative counts as its absolute value).
    ShapeSetting<Vector2> size = Vector2{1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("size", size.Stored());
    }

protected:
    [[nodiscard]] ColliderShape MakeShape(Vector2 centre, Vector2 axisX,
                                          Vector3 scale) const noexcept override;
};

}  // namespace engine
