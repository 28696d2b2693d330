#include "battle/match/FastForward.h"

#include <algorithm>

#include "battle/match/MenuManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"

namespace battle {

bool FastForward::GameIsPaused() noexcept {
    const MenuManager* menu = MenuManager::Instance.Get();
    return menu != nullptr && menu->IsPaused();
}

// Time stands still only behind a panel or a pause event, and every resume brings back scale 1; a scale
// of 0 to return to would freeze the game with nothing on screen to resume it.
float FastForward::RestorableScale(float scale) noexcept {
    return scale > 0.0f ? scale : 1.0f;
}

void FastForward::Start() {
    originalTimeScale = RestorableScale(engine::Time::TimeScale());
}

void FastForward::Update() {
    if (!isFastForwarding || GameIsPaused()) return;
    // The jump to the target stands for the frame after the switch; the easing starts from the old scale.
    if (engine::Time::FrameCount() == m_switchedOnFrame) return;
    const float step = std::clamp(interpolationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    currentSpeed = currentSpeed + (targetSpeed - currentSpeed) * step;
    engine::Time::SetTimeScale(currentSpeed);
}

void FastForward::OnToggleValueChanged(bool value) {
    const bool wasOn = isFastForwarding;
    isFastForwarding = value;
    if (value) {
        // Switching on twice must not make the doubled speed the one to return to.
        if (!wasOn) StartFastForward();
    } else {
        RestoreScale();
    }
}

void FastForward::StartFastForward() {
    if (GameIsPaused()) {
        // Nothing runs behind the panel; once the game resumes (at scale 1) the easing takes it from there.
        originalTimeScale = 1.0f;
        currentSpeed = 1.0f;
        return;
    }
    const float scale = engine::Time::TimeScale();
    originalTimeScale = RestorableScale(scale);
    currentSpeed = scale;
    engine::Time::SetTimeScale(targetSpeed);
    m_switchedOnFrame = engine::Time::FrameCount();
}

void FastForward::StopFastForward() {
    RestoreScale();
}

void FastForward::RestoreScale() {
    currentSpeed = originalTimeScale;
    if (!GameIsPaused()) engine::Time::SetTimeScale(originalTimeScale);
}

GW_REGISTER_COMPONENT(FastForward);

}  // namespace battle
