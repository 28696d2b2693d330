#pragma once

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle in world units.
struct Bounds2 {
    Vector2 min;
    Vector2 max;

    constexpr bool operator==(const Bounds2&) const = default;
};

/// A collider's shape in world space: a circle, or a box turned about z. Touching counts as
/// overlapping, and a point on the outline counts as inside.
struct ColliderShape {
    enum class Kind { Circle, Box };

    Kind kind = Kind::Circle;
    Vector2 centre;
    float radius = 0.0f;        ///< circles
    Vector2 halfSize;           ///< boxes: half the width and height along the box's own axes
    Vector2 axisX{1.0f, 0.0f};  ///< boxes: the box's x axis in world space (cos, sin of its z angle)

    constexpr bool operator==(const ColliderShape&) const = default;

    /// A circle shape.
    [[nodiscard]] static ColliderShape Circle(Vector2 centre, float radius) noexcept;
    /// A box shape; `axisX` must be a unit vector.
    [[nodiscard]] static ColliderShape Box(Vector2 centre, Vector2 halfSize,
                                           Vector2 axisX = {1.0f, 0.0f}) noexcept;

    /// Whether every number is finite (a shape that is not stays out of every query and contact).
    [[nodiscard]] bool IsFinite() const noexcept;
    /// The tight axis-aligned bounds.
    [[nodiscard]] Bounds2 Bounds() const noexcept;
    /// Whether `point` lies inside or on the outline.
    [[nodiscard]] bool Contains(Vector2 point) const noexcept;
    /// Whether the two shapes overlap or touch.
    [[nodiscard]] bool Overlaps(const ColliderShape& other) const noexcept;
};

}  // namespace engine
