/*
 * Keeps keyframes sorted by time and blends between them with a cubic Hermite. Construction and
 * AddKey both preserve that order, and Evaluate depends on it because it finds its segment by
 * binary search.
 */
#include "engine/animation/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Keys at one time would divide by zero, so they get slope 0. From (0, 1) to (2, 5) the slope
    // is 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void Curve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                                     [](float time, const Keyframe& k) { return time < k.time; });
    m_keys.insert(at, key);
}

float Curve::Evaluate(float t) const noexcept {
    if (m_keys.empty()) return 0.0f;
    if (!(t > m_keys.front().time)) return m_keys.front().value;  // also catches NaN
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The first key strictly after t; the segment is [previous, next).
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // The end checks leave a.time <= t < b.time, so span is above 0 even with duplicate key times.
    // Tangents are slopes per unit of time, hence the scaling by span below.
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
