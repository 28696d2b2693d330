/*
 * Answers time queries from the current engine's clock, or from a default clock with zero deltas
 * and scale 1 when there is no current engine.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

const Clock& Current() noexcept {
    static const Clock idle;
    const Engine* engine = Engine::Current();
    return engine != nullptr ? const_cast<Engine*>(engine)->GetClock() : idle;
}

}  // namespace

float Time::DeltaTime() noexcept {
    return Current().deltaTime;
}
float Time::UnscaledDeltaTime() noexcept {
    return Current().unscaledDeltaTime;
}
double Time::GameTime() noexcept {
    return Current().gameTime;
}
double Time::RealTime() noexcept {
    return Current().realTime;
}
float Time::TimeScale() noexcept {
    return Current().timeScale;
}
std::uint64_t Time::FrameCount() noexcept {
    return Current().frameCount;
}

void Time::SetTimeScale(float scale) noexcept {
    // The argument order also turns NaN into 0, since std::max returns its first argument when the
    // comparison is false. Without a current engine the call has no effect.
    if (Engine* engine = Engine::Current()) engine->GetClock().timeScale = std::max(0.0f, scale);
}

}  // namespace engine
