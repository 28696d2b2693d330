/*
 * Does the geometry behind queries and contacts: bounds, point tests and overlap tests for circles
 * and turned boxes. Overlaps picks one of three pair tests by the two kinds; box tests against a
 * point or circle first move into the box's own frame. The tests rely on unit axes, non-negative
 * sizes and finite numbers, so IsFinite has to be asked beforehand.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot(Vector2 a, Vector2 b) noexcept {
    return a.x * b.x + a.y * b.y;
}

// The box's y axis is its x axis turned a quarter counter-clockwise.
Vector2 AxisY(const ColliderShape& box) noexcept {
    return {-box.axisX.y, box.axisX.x};
}

// A world point in the box's own frame (centre at the origin, axes along its sides).
Vector2 ToBoxFrame(const ColliderShape& box, Vector2 point) noexcept {
    const Vector2 d = point - box.centre;
    return {Dot(d, box.axisX), Dot(d, AxisY(box))};
}

bool CircleCircle(const ColliderShape& a, const ColliderShape& b) noexcept {
    const float reach = a.radius + b.radius;
    // Comparing squares saves the root: radii 1 and 2 with centres 3 apart give 9 <= 9, a touch.
    return (a.centre - b.centre).SqrLength() <= reach * reach;
}

bool CircleBox(const ColliderShape& circle, const ColliderShape& box) noexcept {
    const Vector2 local = ToBoxFrame(box, circle.centre);
    // Clamping gives the box point nearest to the circle's centre. A centre inside the box is its
    // own nearest point, so the distance is 0 and any radius overlaps.
    const Vector2 nearest{std::clamp(local.x, -box.halfSize.x, box.halfSize.x),
                          std::clamp(local.y, -box.halfSize.y, box.halfSize.y)};
    return (local - nearest).SqrLength() <= circle.radius * circle.radius;
}

// Half the box's extent along a unit axis.
float ProjectedHalf(const ColliderShape& box, Vector2 axis) noexcept {
    return std::abs(Dot(box.axisX, axis)) * box.halfSize.x + std::abs(Dot(AxisY(box), axis)) * box.halfSize.y;
}

// Two convex boxes are apart exactly when one of their four side normals separates them.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) noexcept {
    const Vector2 d = b.centre - a.centre;
    for (const Vector2 axis : {a.axisX, AxisY(a), b.axisX, AxisY(b)})
        if (std::abs(Dot(d, axis)) > ProjectedHalf(a, axis) + ProjectedHalf(b, axis)) return false;
    return true;
}

}  // namespace

ColliderShape ColliderShape::Circle(Vector2 centre, float radius) noexcept {
    // Starting from a default shape gives the box fields the same values in every circle, so ==
    // compares only what differs.
    ColliderShape s;
    s.kind = Kind::Circle;
    s.centre = centre;
    s.radius = radius;
    return s;
}

ColliderShape ColliderShape::Box(Vector2 centre, Vector2 halfSize, Vector2 axisX) noexcept {
    ColliderShape s;
    s.kind = Kind::Box;
    s.centre = centre;
    s.halfSize = halfSize;
    s.axisX = axisX;
    return s;
}

bool ColliderShape::IsFinite() const noexcept {
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius) &&
           std::isfinite(halfSize.x) && std::isfinite(halfSize.y) && std::isfinite(axisX.x) &&
           std::isfinite(axisX.y);
}

Bounds2 ColliderShape::Bounds() const noexcept {
    Vector2 extent{radius, radius};
    if (kind == Kind::Box) {
        const float c = std::abs(axisX.x);
        const float s = std::abs(axisX.y);
        // A box with half size (2, 1) and axisX (0, 1) has c = 0 and s = 1, so its extent is (1,
        // 2).
        extent = {c * halfSize.x + s * halfSize.y, s * halfSize.x + c * halfSize.y};
    }
    return {centre - extent, centre + extent};
}

bool ColliderShape::Contains(Vector2 point) const noexcept {
    if (kind == Kind::Circle) return (point - centre).SqrLength() <= radius * radius;
    const Vector2 local = ToBoxFrame(*this, point);
    return std::abs(local.x) <= halfSize.x && std::abs(local.y) <= halfSize.y;
}

bool ColliderShape::Overlaps(const ColliderShape& other) const noexcept {
    if (kind == Kind::Circle)
        return other.kind == Kind::Circle ? CircleCircle(*this, other) : CircleBox(*this, other);
    // CircleBox takes the circle first, so the arguments swap when this shape is the box.
    return other.kind == Kind::Circle ? CircleBox(other, *this) : BoxBox(*this, other);
}

}  // namespace engine
