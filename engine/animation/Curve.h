#pragma once

#include <vector>

namespace engine {

/// One key of a curve: a value at a time, with the slopes on its left (in) and right (out) side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr bool operator==(const Keyframe&) const = default;
};

/// A curve through keys, cubic Hermite between neighbouring keys and flat outside them
/// (before the first key it holds the first value, after the last key the last value).
class Curve {
public:
    Curve() = default;
    /// A curve through `keys`; they are put in time order (keys of equal time keep their order).
    explicit Curve(std::vector<Keyframe> keys);

    /// The usual ease-in-out: from (t0, v0) to (t1, v1) with flat tangents at both ends.
    [[nodiscard]] static Curve EaseInOut(float t0, float v0, float t1, float v1);
    /// A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static Curve Linear(float t0, float v0, float t1, float v1);

    /// The value at time `t`; 0 for a curve without keys.
    [[nodiscard]] float Evaluate(float t) const noexcept;

    /// Adds a key in time order (after any key of the same time).
    void AddKey(const Keyframe& key);
    [[nodiscard]] const std::vector<Keyframe>& Keys() const noexcept { return m_keys; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
