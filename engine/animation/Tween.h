#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

/// Easing curves: each maps the share of a play that has passed, in [0, 1], to the share of the way
/// travelled; every curve gives 0 at 0 and 1 at 1. The back curves overshoot (by the usual 1.70158).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// The share of the way at share `t` of the play (clamped to [0, 1]) under `ease`.
[[nodiscard]] float EaseValue(Ease ease, float t) noexcept;

/// How a tween of more than one play goes on after a play ends.
enum class LoopType {
    Restart,  ///< every play runs from the start value to the end value
    Yoyo,     ///< plays alternate: there, then back, then there again
};

/// Which clock a tween runs on.
enum class TweenClock {
    Game,  ///< scaled time: stands still while the game is paused, runs faster under fast forward
    Real,  ///< real time: goes on while the game is paused
};

/// A scale tween: the target's local scale from `from` to `to` over `duration` seconds per play.
struct ScaleTween {
    Vector3 from = Vector3::One();
    Vector3 to = Vector3::One();
    float duration = 1.0f;  ///< seconds per play; 0 or less ends each play in the first frame
    Ease ease = Ease::Linear;
    int loops = 1;  ///< how many plays; -1 plays until killed
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Game;
    /// Runs once, after the last play left the target at its final scale. Not run when the tween is
    /// killed or its target is destroyed.
    std::function<void()> onComplete{};
};

/// The engine service that runs tweens, in FramePhase::Routines (services run in the order they were
/// made, so beside the routines and before the delayed destructions). A tween started during a frame
/// puts its target at the start value at once and first moves it in the next frame, so a tween of one
/// second started at game time T ends in the first frame whose clock reaches T + 1.
///
/// A tween of a destroyed target ends silently; deactivating the target does not stop it. Completion
/// callbacks run in start order; a callback may start or kill tweens (a new one waits for the next frame).
/// An exception from a callback is logged and ends only that callback.
class TweenSystem final : public EngineSystem {
public:
    /// The running engine's tween service (made on first use).
    [[nodiscard]] static TweenSystem& Get();

    using Id = std::uint64_t;

    /// Starts a scale tween on `target`, which is put at `tween.from` now. Returns its id (never 0).
    Id Scale(Transform& target, ScaleTween tween);
    /// Ends the tween where it stands, without its callback. An unknown or ended id is ignored.
    void Kill(Id id) noexcept;
    /// Whether the tween is running (started, neither finished nor killed, target alive).
    [[nodiscard]] bool IsRunning(Id id) const noexcept;
    /// How many tweens are running.
    [[nodiscard]] std::size_t RunningCount() const noexcept;

    /// Moves the running tweens in the routines phase.
    void OnPhase(FramePhase phase) override;
    /// Ends the tweens of `object`'s transform silently.
    void OnObjectDestroyed(Object& object) override;

private:
    struct Running {
        Id id = 0;
        Ref<Transform> target;
        ScaleTween tween;
        std::uint64_t startFrame = 0;
        double elapsed = 0.0;  // seconds since the start, over every play
        bool ended = false;
    };

    void Advance(Running& running, float delta);
    void Compact();

    std::vector<Running> m_tweens;  // in start order
    Id m_nextId = 0;
    int m_walking = 0;  // walks over m_tweens under way
};

}  // namespace engine
