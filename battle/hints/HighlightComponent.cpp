#include "battle/hints/HighlightComponent.h"

#include "engine/animation/Tween.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace battle {
namespace {

constexpr float kPulseScale = 1.2f;    // how far the marker grows
constexpr float kPulseSeconds = 0.5f;  // one way; the pulse goes there and back

}  // namespace

void HighlightComponent::Awake() {
    m_vOriginalScale = GetTransform().LocalScale();
    GetObject().SetActive(false);
}

void HighlightComponent::DoHighlight() {
    GetObject().SetActive(true);
    engine::TweenSystem& tweens = engine::TweenSystem::Get();
    // Several arrivals in one frame pulse the marker again: one pulse starts over instead of two
    // fighting, where the first to end would hide the marker in the middle of the second.
    if (m_tween != 0) tweens.Kill(m_tween);
    const engine::Ref<HighlightComponent> self(this);
    m_tween = tweens.Scale(GetTransform(), engine::ScaleTween{.from = m_vOriginalScale,
                                                              .to = m_vOriginalScale * kPulseScale,
                                                              .duration = kPulseSeconds,
                                                              .ease = engine::Ease::OutBack,
                                                              .loops = 2,
                                                              .loopType = engine::LoopType::Yoyo,
                                                              .clock = engine::TweenClock::Real,
                                                              .onComplete = [self] {
                                                                  if (self) self->OnPulseEnded();
                                                              }});
}

void HighlightComponent::StopHighlight() {
    // A hidden marker has nothing to hide, and a routine of a hidden object would not run.
    if (!GetObject().ActiveInHierarchy()) return;
    engine::StartRoutine(*this, HideAfter(static_cast<float>(m_iStopHighlightAfterSeconds)));
}

bool HighlightComponent::IsPulsing() const noexcept {
    const engine::Engine* engine = engine::Engine::Current();
    const engine::TweenSystem* tweens =
        engine != nullptr ? engine->FindService<engine::TweenSystem>() : nullptr;
    return m_tween != 0 && tweens != nullptr && tweens->IsRunning(m_tween);
}

engine::Routine HighlightComponent::HideAfter(float seconds) {
    co_await engine::WaitGameSeconds(seconds);
    GetObject().SetActive(false);
}

void HighlightComponent::OnPulseEnded() {
    m_tween = 0;
    GetObject().SetActive(false);
}

GW_REGISTER_COMPONENT(HighlightComponent);

}  // namespace battle
