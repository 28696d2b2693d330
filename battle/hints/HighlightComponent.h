#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace battle {

/// A hint marker on its own object near a control: hidden until it pulses, then shown, scaled up by a
/// fifth and back with an overshooting ease in one second, and hidden again.
///
/// The pulse runs on real time, so a hint shown while the game is paused (the start panel, a tutorial
/// pause) still pulses and goes away.
class HighlightComponent final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_iStopHighlightAfterSeconds", m_iStopHighlightAfterSeconds);
        v.Method("DoHighlight", &HighlightComponent::DoHighlight);
        v.Method("StopHighlight", &HighlightComponent::StopHighlight);
    }

    /// Seconds of game time StopHighlight waits before it hides the marker.
    int m_iStopHighlightAfterSeconds = 2;
    /// The marker's local scale when it woke; every pulse starts and ends there.
    engine::Vector3 m_vOriginalScale = engine::Vector3::One();

    /// Remembers the local scale and hides the marker's object.
    void Awake() override;

    /// Shows the marker and pulses it once; it is hidden when the pulse ends. A pulse asked for while one
    /// runs starts over from the remembered scale.
    void DoHighlight();
    /// Hides the marker after `m_iStopHighlightAfterSeconds` seconds of game time (a routine of this
    /// component).
    void StopHighlight();

    /// Whether a pulse is running.
    [[nodiscard]] bool IsPulsing() const noexcept;

private:
    engine::Routine HideAfter(float seconds);
    void OnPulseEnded();

    std::uint64_t m_tween = 0;  // the running pulse's tween id, 0 for none
};

}  // namespace battle
