/*
 * Small value types for positions, rotations and colours, with the arithmetic that works on them.
 * Vectors and quaternions are passed and returned by value or const reference, and only the
 * compound assignments change their operand. Quaternion builds rotations about z from degrees,
 * chains them by multiplication, applies them to a Vector3 and reads the z angle back; its Inverse
 * and Rotate rely on unit length.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or direction in the plane.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const noexcept { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const noexcept { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const noexcept { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const noexcept { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const noexcept { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) noexcept {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) noexcept {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares components exactly, without tolerance, so two results computed by different routes
    // may differ in the last bits.
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float Length() const noexcept { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared distance, as MoveTowards does.
    [[nodiscard]] constexpr float SqrLength() const noexcept { return x * x + y * y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) noexcept { return (a - b).Length(); }
};

/// A point or direction in space; the game plays in the XY plane.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being implicit, this lets a Vector2 be used where a Vector3 is expected; z becomes 0, so a
    // depth dropped by XY is not restored.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the game expects

    constexpr Vector3 operator+(const Vector3& o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const noexcept { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const noexcept { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) noexcept {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) noexcept {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    [[nodiscard]] constexpr Vector2 XY() const noexcept { return {x, y}; }
    [[nodiscard]] float Length() const noexcept { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrLength() const noexcept { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
    [[nodiscard]] Vector3 Normalized() const noexcept {
        const float length = Length();
        // The threshold keeps a zero or tiny length out of the division.
        return length > 1e-5f ? *this / length : Vector3{};
    }
    [[nodiscard]] static float Distance(const Vector3& a, const Vector3& b) noexcept {
        return (a - b).Length();
    }
    [[nodiscard]] static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) noexcept {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static constexpr Vector3 One() noexcept { return {1.0f, 1.0f, 1.0f}; }
    /// Moves from current towards target by at most maxDelta, never past it.
    [[nodiscard]] static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                                             float maxDelta) noexcept {
        const Vector3 delta = target - current;
        const float sqr = delta.SqrLength();
        // The zero test prevents dividing by a zero distance below. The sign test is needed
        // because squaring would make a negative maxDelta look like a reachable step; a negative
        // value instead moves away from the target.
        if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
        const float dist = std::sqrt(sqr);
        // From (0, 0, 0) to (3, 4, 0) with maxDelta 2, the distance is 5 and the result is (1.2,
        // 1.6, 0).
        return current + delta / dist * maxDelta;
    }
};

/// A rotation. Scene objects turn about z only, but rotations compose in full.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // With w at 1 and the rest at 0, a default quaternion is the identity rotation.
    float w = 1.0f;

    constexpr bool operator==(const Quaternion&) const = default;

    [[nodiscard]] static constexpr Quaternion Identity() noexcept { return {}; }
    /// A rotation of `degrees` about the z axis (counter-clockwise seen from the camera).
    [[nodiscard]] static Quaternion FromZ(float degrees) noexcept {
        // A quaternion stores the half angle, here converted to radians: 90 degrees gives z and w
        // of about 0.7071.
        const float half = degrees * 0.5f * 0.017453292f;
        return {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }
    constexpr Quaternion operator*(const Quaternion& o) const noexcept {
        // Order matters: a * b rotates by b first and then by a.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // This is the conjugate, which equals the inverse only for a unit quaternion.
    [[nodiscard]] constexpr Quaternion Inverse() const noexcept { return {-x, -y, -z, w}; }
    /// Rotates a vector.
    [[nodiscard]] constexpr Vector3 Rotate(const Vector3& v) const noexcept {
        const Vector3 u{x, y, z};
        // t is twice the cross product of u and v, and c is u cross t, which avoids building a
        // matrix. For FromZ(90) and (1, 0, 0), t * w is (0, 1, 0) and c is (-1, 0, 0), giving (0,
        // 1, 0).
        const Vector3 t{2.0f * (u.y * v.z - u.z * v.y), 2.0f * (u.z * v.x - u.x * v.z),
                        2.0f * (u.x * v.y - u.y * v.x)};
        const Vector3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
        return v + t * w + c;
    }
    /// The angle about z in degrees, in (-180, 180].
    [[nodiscard]] float ZDegrees() const noexcept {
        // Angles come back wrapped: FromZ(270) reads as about -90.
        return std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * 57.29578f;
    }
};

/// An RGBA colour with channels in [0, 1].
struct Color {
    // A default colour is opaque white.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
