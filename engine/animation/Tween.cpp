/*
 * Runs scale tweens from a list in start order, moving them once per frame, and holds the easing
 * formulas. Scale puts the target at its start value and appends an entry; from the next frame on,
 * OnPhase passes each entry to Advance, which derives the scale from the total elapsed time. Kill,
 * a finished last play and a destroyed target only mark an entry as ended. Compact removes such
 * entries, but not during a walk, because callbacks may re-enter the service.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;             // the usual overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot over each half of an in-out

// The share is not clamped: the back curves leave [0, 1], and the scale has to follow them past
// its end values.
[[nodiscard]] Vector3 Lerp(const Vector3& a, const Vector3& b, float s) noexcept {
    return a + (b - a) * s;
}

}  // namespace

float EaseValue(Ease ease, float t) noexcept {
    // NaN fails the comparison and becomes 0, so every curve gets a share within [0, 1].
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InBack:
            // Dips below 0 before it rises: at t = 0.5 this is 0.25 * (1.35079 - 1.70158), about
            // -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float s = 2.0f * t;
                return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
            }
            // s runs from -1 to 0 over the second half. Both halves give 0.5 at t = 0.5, so the
            // curve has no jump there.
            const float s = 2.0f * t - 2.0f;
            return 0.5f * (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f);
        }
    }
    return t;
}

TweenSystem& TweenSystem::Get() {
    return Engine::Get().GetService<TweenSystem>();
}

TweenSystem::Id TweenSystem::Scale(Transform& target, ScaleTween tween) {
    Running running;
    running.id = ++m_nextId;
    running.target = Ref<Transform>(target);
    // OnPhase skips an entry in its start frame, so a tween started before the routines phase
    // doesn't move early.
    running.startFrame = Engine::Get().GetClock().frameCount;
    target.SetLocalScale(tween.from);
    running.tween = std::move(tween);
    m_tweens.push_back(std::move(running));
    return m_nextId;
}

void TweenSystem::Kill(Id id) noexcept {
    for (Running& running : m_tweens)
        if (running.id == id) running.ended = true;
    // During a walk, erasing would shift the indexes OnPhase uses and the entry Advance refers to.
    // The mark alone stops the tween, and OnPhase compacts afterwards.
    if (m_walking == 0) Compact();
}

bool TweenSystem::IsRunning(Id id) const noexcept {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [id](const Running& running) {
        return running.id == id && !running.ended && running.target.IsSet();
    });
}

std::size_t TweenSystem::RunningCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(),
                      [](const Running& running) { return !running.ended && running.target.IsSet(); }));
}

void TweenSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Routines || m_tweens.empty()) return;
    const Clock& clock = Engine::Get().GetClock();
    ++m_walking;
    // Tweens started by a callback go to the end and wait for the next frame; the list may grow while it
    // is walked, so it is read by index.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_tweens[i].ended || m_tweens[i].startFrame == clock.frameCount) continue;
        const float delta =
            m_tweens[i].tween.clock == TweenClock::Real ? clock.unscaledDeltaTime : clock.deltaTime;
        Advance(m_tweens[i], delta);
    }
    --m_walking;
    Compact();
}

void TweenSystem::Advance(Running& running, float delta) {
    if (!running.target) {
        running.ended = true;
        return;
    }
    const ScaleTween& tween = running.tween;
    // The total is never reset between plays, so time left over from one play counts towards the
    // next.
    running.elapsed += delta;
    const double duration = std::max(0.0, static_cast<double>(tween.duration));

    // Which play the tween is in and how far into it; a play of no length ends in one frame.
    double plays = duration > 0.0 ? running.elapsed / duration : std::floor(running.elapsed) + 1.0;
    if (duration <= 0.0) plays = static_cast<double>(std::max(tween.loops, 1));
    // A negative loop count never finishes, and 0 counts as one play.
    const bool finished = tween.loops >= 0 && plays >= static_cast<double>(std::max(tween.loops, 1));
    // A late frame may overshoot the last play; capping makes the tween land exactly on its final
    // scale.
    if (finished) plays = static_cast<double>(std::max(tween.loops, 1));

    double whole = std::floor(plays);
    double within = plays - whole;
    if (within == 0.0 && whole > 0.0) {
        // The end of a play is its last moment, not the first of the next one.
        whole -= 1.0;
        within = 1.0;
    }
    // A yoyo's way back replays the way there in reverse, ease and all.
    const bool backwards = tween.loopType == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1;
    // For a yoyo with duration 2 at elapsed 2.5, plays is 1.25: whole is 1, an odd play, within is
    // 0.25, and the share is 0.75.
    const float share = static_cast<float>(backwards ? 1.0 - within : within);
    running.target->SetLocalScale(Lerp(tween.from, tween.to, EaseValue(tween.ease, share)));
    if (!finished) return;

    running.ended = true;
    // The callback may start a tween, and growing the list can move its entries. It therefore runs
    // from a local, and `running` must not be used after it.
    std::function<void()> onComplete = std::move(running.tween.onComplete);
    if (onComplete) Guarded(nullptr, "tween completion", onComplete);
}

void TweenSystem::OnObjectDestroyed(Object& object) {
    const Transform* transform = &object.GetTransform();
    for (Running& running : m_tweens)
        if (running.target.Refers(transform)) running.ended = true;
    if (m_walking == 0) Compact();
}

void TweenSystem::Compact() {
    if (m_walking > 0) return;
    std::erase_if(m_tweens, [](const Running& running) { return running.ended || !running.target.IsSet(); });
}

}  // namespace engine
