/*
 * Turns a radius into points on a line renderer. Awake sizes the point list once, and each later
 * SetRadius only moves those points.
 */
#include "battle/units/RangeCircle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

namespace battle {

void RangeCircle::Awake() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    if (!lineRenderer) return;
    lineRenderer->useWorldSpace = false;
    lineRenderer->loop = true;
    // A negative count is raised to 0 first, since converting it to an unsigned size would give a
    // huge number.
    lineRenderer->SetPositionCount(static_cast<std::size_t>(std::max(segments, 0)));
    lineRenderer->widthMultiplier = lineWidth;
    DrawCircle();
}

void RangeCircle::DrawCircle() {
    // Before Awake has found the renderer, SetRadius still stores its value, and Awake draws with
    // it.
    if (segments <= 0 || !lineRenderer) return;
    // The angle is accumulated step by step in single precision, as the circle has always been drawn.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    float angle = 0.0f;
    // Four segments give points at 0, 90, 180 and 270 degrees; the loop setting closes the last
    // gap.
    for (int i = 0; i < segments; ++i) {
        lineRenderer->SetPosition(static_cast<std::size_t>(i),
                                  engine::Vector3(radius * std::cos(angle), radius * std::sin(angle), 0.0f));
        angle += step;
    }
}

void RangeCircle::SetRadius(float newRadius) {
    radius = newRadius;
    DrawCircle();
}

GW_REGISTER_COMPONENT(RangeCircle);

}  // namespace battle
