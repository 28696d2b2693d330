#pragma once

#include <cstdint>

namespace engine {

/// The clocks of the running engine. Game time is the sum of scaled deltas and stands still at
/// time scale 0; real time is the sum of real deltas.
class Time {
public:
    /// This frame's scaled delta in seconds.
    [[nodiscard]] static float DeltaTime() noexcept;
    /// This frame's real delta in seconds.
    [[nodiscard]] static float UnscaledDeltaTime() noexcept;
    /// Game time at the start of this frame's step plus this frame's delta.
    [[nodiscard]] static double GameTime() noexcept;
    /// Real time likewise.
    [[nodiscard]] static double RealTime() noexcept;
    [[nodiscard]] static float TimeScale() noexcept;
    /// Sets the time scale (negative values become 0); it takes effect from the next frame.
    static void SetTimeScale(float scale) noexcept;
    [[nodiscard]] static std::uint64_t FrameCount() noexcept;
};

/// The clock state one engine keeps.
struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    float timeScale = 1.0f;
    /// A longer real step than this is shortened before scaling, so a stall does not jump the game.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
