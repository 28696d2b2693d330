#pragma once

#include "engine/animation/Curve.h"
#include "engine/core/Asset.h"

namespace frontend {

/// How one camera shake goes: its length, how far it moves, rolls and zooms the camera at most, and how
/// strong it is over its course (the curve, over time from 0 to 1). Read-only while the game runs.
class CameraShakeData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_fDuration", m_fDuration);
        v("m_fPositionMagnitude", m_fPositionMagnitude);
        v("m_fRotationMagnitude", m_fRotationMagnitude);
        v("m_fZoomMagnitude", m_fZoomMagnitude);
        v("m_curveFadeOut", m_curveFadeOut);
    }

    /// The length of the shake in seconds of game time.
    [[nodiscard]] float Duration() const noexcept { return m_fDuration; }
    /// The largest offset along x and along y, in world units.
    [[nodiscard]] float PositionMagnitude() const noexcept { return m_fPositionMagnitude; }
    /// The largest roll, in degrees.
    [[nodiscard]] float RotationMagnitude() const noexcept { return m_fRotationMagnitude; }
    /// The largest change of the orthographic size.
    [[nodiscard]] float ZoomMagnitude() const noexcept { return m_fZoomMagnitude; }
    /// The strength over the shake's course, from time 0 to 1.
    [[nodiscard]] const engine::Curve& FadeOutCurve() const noexcept { return m_curveFadeOut; }

    float m_fDuration = 0.3f;
    float m_fPositionMagnitude = 0.2f;
    float m_fRotationMagnitude = 2.0f;
    float m_fZoomMagnitude = 0.1f;
    /// Full strength at the start, easing out to nothing at the end.
    engine::Curve m_curveFadeOut = engine::Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
};

}  // namespace frontend
