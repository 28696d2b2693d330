#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace battle {

/// The speed-up switch of the battle. Switched on, the time scale jumps to `targetSpeed` at once and
/// from the next frame eases from the old scale towards it (by `interpolationSpeed` times the frame's
/// game-time step, at most the whole way) while the game is not paused; switched off (also at a win or
/// a loss) it restores the scale from before it was switched on.
///
/// Switched while the game is paused (start panel, pause menu, pause event) it only records the choice:
/// time stays stopped behind the panel, and the easing takes over once the game resumes. The scale it
/// restores is never 0, so switching off can never stop the game with no panel shown.
/// Sits on the soldier pool's object.
class FastForward final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("targetSpeed", targetSpeed);
        v("interpolationSpeed", interpolationSpeed);
        v("isFastForwarding", isFastForwarding);
        v("originalTimeScale", originalTimeScale);
        v("currentSpeed", currentSpeed);
        v.Method("OnToggleValueChanged", &FastForward::OnToggleValueChanged);
        v.Method("StartFastForward", &FastForward::StartFastForward);
        v.Method("StopFastForward", &FastForward::StopFastForward);
    }

    // Hooks.
    /// Takes the time scale of this moment as the one to restore (1 if time already stands still).
    void Start() override;
    /// Eases the time scale towards `targetSpeed` while fast forward is on and the game is not paused.
    void Update() override;

    /// The fast-forward toggle's listener: on starts fast forward, off restores the scale from before.
    void OnToggleValueChanged(bool value);
    /// Takes the current scale as the one to restore and jumps to `targetSpeed`; while paused it only
    /// prepares the easing from the unpaused scale.
    void StartFastForward();
    /// Restores the scale from before fast forward, leaving `isFastForwarding` as it is; while paused the
    /// scale stays 0.
    void StopFastForward();

    // Editor fields.
    float targetSpeed = 2.0f;
    float interpolationSpeed = 5.0f;  ///< easing rate per second of game time
    bool isFastForwarding = false;
    float originalTimeScale = 1.0f;  ///< the scale fast forward returns to; set at start-up
    float currentSpeed = 1.0f;       ///< the eased scale

private:
    [[nodiscard]] static bool GameIsPaused() noexcept;
    [[nodiscard]] static float RestorableScale(float scale) noexcept;
    void RestoreScale();

    // The frame in which fast forward was switched on: that frame's jump to the target stands.
    std::uint64_t m_switchedOnFrame = 0;
};

}  // namespace battle
