#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace battle {

/// Draws a unit's range as a closed circle of `segments` points with the line renderer on its object.
/// Sits on a child of the unit, whose object the unit shows and hides.
class RangeCircle final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("segments", segments);
        v("radius", radius);
        v("lineWidth", lineWidth);
        v.Method("DrawCircle", &RangeCircle::DrawCircle);
        v.Method("SetRadius", &RangeCircle::SetRadius);
    }

    /// Takes the line renderer on its object, sets it to local coordinates, a closed loop of `segments`
    /// points and width `lineWidth`, and draws.
    void Awake() override;

    /// Places the points on the circle of `radius`; nothing for 0 segments or less or no line renderer.
    void DrawCircle();
    /// Stores the radius and draws again.
    void SetRadius(float newRadius);

    // Editor fields.
    int segments = 100;
    float radius = 2.0f;
    float lineWidth = 0.05f;

    /// The line renderer on the same object, found at set-up; absent without one.
    engine::Ref<engine::LineRenderer> lineRenderer;
};

}  // namespace battle
