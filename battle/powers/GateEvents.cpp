/*
 * Drives the button of one gate power, from set-up through payment to cooldown. Awake copies the
 * power's settings and hides the button when the power is missing or locked; Start then connects
 * the click and the wallet. Each wallet update decides whether the button can be pressed. A click
 * runs the power and starts the cooldown in TriggerAction, while OnPurchaseSoldier takes the
 * points. When the cooldown ends, the wallet is checked again, which is how the button comes back.
 */
#include "battle/powers/GateEvents.h"

#include <string>

#include "VeskEngine/Events/Utility.h"
#include "battle/match/MenuManager.h"
#include "battle/points/PointScript.h"
#include "battle/powers/GateEffectData.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "frontend/AudioManager.h"
#include "frontend/CameraControls.h"

namespace battle {

using VeskEngine::Events::Utility;

void GateEvents::Awake() {
    SetupGateEvent();
}

// Takes the price from the value store once and keeps it in _points. A store change made later
// does not reach the label, the affordability check or the payment by itself.
void GateEvents::SetupGateEvent() {
    if (!_gateEffectData) {
        engine::Log::Error("GateEvents: no _gateEffectData, so the button is hidden", this);
        GetObject().SetActive(false);
        return;
    }
    // Without a key Unlocked() is false, so the next check hides the button. This message tells a
    // content mistake apart from a power that is simply still locked.
    if (!_gateEffectData->UnlockedModifierData())
        engine::Log::Error("GateEvents: the power \"" + _gateEffectData->Name() +
                               "\" names no _unlockedModifierData, so it counts as locked",
                           this);
    if (!_gateEffectData->Unlocked()) {
        // Hidden before it starts: it never listens to the wallet or the button in this level.
        GetObject().SetActive(false);
        return;
    }
    const GateEffectData& power = *_gateEffectData;
    _actionType = power.GateAction();
    SetPointsText(power.Points());
    if (_displayNameText) _displayNameText->UpdateLocalizedText(power.GateDisplayName());
    if (engine::Text* letter = _displayLetterText.Get()) {
        letter->text = power.GateLetterName();
        letter->color = power.EffectColor();
    }
    _gateCooldownDuration = power.GateCooldownDuration();
    _atLeastOneGateIsAlive = power.NeedsOneAliveGate();
    _atLeastOneGateIsDead = power.NeedsOneDeadGate();
}

void GateEvents::Start() {
    // A button assigned in content wins; otherwise one on the same object is used.
    if (!button) button = GetComponent<engine::Button>();
    if (!button) {
        // Nothing below could reach a button: the power stays unusable rather than half wired.
        engine::Log::Error("GateEvents requires a UI Button to be assigned.", this);
        return;
    }
    button->AddListener(this, &GateEvents::TriggerAction);
    SetPointsText(_points);
    PointScript* wallet = PointScript::Instance.Get();
    if (wallet == nullptr) {
        engine::Log::Error("GateEvents: no PointScript in the level, so the power cannot be paid for", this);
        // With no balance to compare, the button is left off and the payment listener is not
        // added.
        button->interactable = false;
        return;
    }
    wallet->OnUpdatePointsAction.Subscribe(this, &GateEvents::OnCheckIfEnoughPoints);
    // The subscription only reports later updates, so the present balance is applied by hand to
    // give the button its first state.
    OnCheckIfEnoughPoints(wallet->Points());
    button->AddListener(this, &GateEvents::OnPurchaseSoldier);
    if (_cooldownImage) _cooldownImage->SetFillAmount(1.0f);
}

// Label and stored price change together, so the number shown is the number compared and charged.
void GateEvents::SetPointsText(int points) {
    if (_pointsText) _pointsText->text = std::to_string(points);
    _points = points;
}

// Each flag that is set adds a demand, and both must hold together: with both set, three living
// gates and no destroyed one still gives false.
bool GateEvents::CheckAdditionAlRequirements() const {
    if (!_atLeastOneGateIsAlive && !_atLeastOneGateIsDead) return true;
    const GateManager* gates = GateManager::Instance.Get();
    if (gates == nullptr) return false;  // no gates to count: a requirement on them cannot hold
    return (!_atLeastOneGateIsAlive || gates->GetAliveGates() > 0) &&
           (!_atLeastOneGateIsDead || gates->GetDeadGates() > 0);
}

// A balance equal to the price is enough: 50 points buy a power that costs 50. Gate counts are
// sampled when this runs, not watched.
void GateEvents::OnCheckIfEnoughPoints(int points) {
    const bool usable = points >= _points && !_isCooldownActive && CheckAdditionAlRequirements();
    engine::Button* control = button.Get();
    // Must come before the assignment below, because it compares with the old state. The event
    // marks only a change from off to on, so repeated wallet updates on a usable button stay
    // silent.
    if (usable && control != nullptr && !control->interactable)
        Utility::Emit(&control->GetTransform(), &OnButtonReactivated);
    if (control != nullptr) control->interactable = usable;
}

void GateEvents::TriggerAction() {
    // A second run during the cooldown would start another GateCooldown over the same flag and
    // remaining time.
    if (_isCooldownActive) return;
    if (MenuManager* menu = MenuManager::Instance.Get())
        menu->Resume();
    else
        engine::Log::Warning("GateEvents: no MenuManager, so nothing resumes the game", this);
    engine::Button* control = button.Get();
    Utility::Emit(control != nullptr ? &control->GetTransform() : &GetTransform(), &OnButtonClicked);

    if (!_gateEffectData) return;  // reported at set-up; such a button is hidden
    const GateEffectData& power = *_gateEffectData;
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->PlayRandomClipWithNewAudioSource(power.SoundGatePower());
    if (power.CameraShakeData()) {
        if (frontend::CameraControls* camera = frontend::CameraControls::Instance.Get())
            engine::StartRoutine(*camera, camera->ShakeRoutine(power.CameraShakeData()));
        else
            engine::Log::Warning("GateEvents: no CameraControls, so the camera was not shaken", this);
    }

    GateManager* gates = GateManager::Instance.Get();
    if (gates == nullptr) {
        engine::Log::Error("GateEvents: no GateManager in the level, so the power has no effect", this);
    } else {
        switch (_actionType) {
            case GateManager::GateAction::HealGates:
                gates->HealAllGates(power);
                break;
            case GateManager::GateAction::PushBackEnemies:
                gates->PushBackEnemiesInRange(power);
                break;
            case GateManager::GateAction::DamageEnemies:
                gates->DamageAllEnemiesInRange(power);
                break;
            case GateManager::GateAction::ReviveGate:
                gates->ReviveAGate(power);
                break;
            case GateManager::GateAction::WeakenEnemies:
                gates->WeakenAllEnemiesInRange(power);
                break;
            case GateManager::GateAction::FireOnEnemies:
                gates->FireOnAllEnemies(power);
                break;
            case GateManager::GateAction::DefenceTowers:
                gates->SetDefencesForAllTowers(power);
                break;
            default:
                engine::Log::Error("Unsupported action type.", this);
                break;
        }
    }
    // Whatever the action did, the use counts: the cooldown runs and the payment follows.
    engine::StartRoutine(*this, GateCooldown(_gateCooldownDuration));
}

void GateEvents::OnPurchaseSoldier() {
    if (PointScript* wallet = PointScript::Instance.Get()) wallet->OnInvestPoints(_points);
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->PlaySound(frontend::AudioManager::SoundType::TRAININGVILLAGER, nullptr);
    // Goes off even if the balance would cover another use; OnCheckIfEnoughPoints turns it on
    // again once the cooldown is over.
    if (button) button->interactable = false;
}

engine::Routine GateEvents::GateCooldown(float cooldownDurationInSeconds) {
    _isCooldownActive = true;
    // A fixed end time keeps uneven frame lengths from adding up to an error. Started at 10 with a
    // duration of 5, it ends at the first frame at or after 15.
    const double end = engine::Time::GameTime() + static_cast<double>(cooldownDurationInSeconds);
    for (;;) {
        const double now = engine::Time::GameTime();
        if (now >= end) {
            // Cleared before the wallet check, which refuses while the flag is set; in the other
            // order the button would stay off until the next wallet update.
            _isCooldownActive = false;
            _cooldownTimeRemaining = 0.0f;
            if (PointScript* wallet = PointScript::Instance.Get()) OnCheckIfEnoughPoints(wallet->Points());
            co_return;
        }
        _cooldownTimeRemaining = static_cast<float>(end - now);
        // The fill grows from 0 towards 1: with 3 of 5 seconds left it is 1 - 3/5 = 0.4. A
        // duration of 0 has already returned above, so it never reaches this division.
        if (_cooldownImage)
            _cooldownImage->SetFillAmount(1.0f - _cooldownTimeRemaining / cooldownDurationInSeconds);
        co_await engine::NextFrame();
    }
}

GW_REGISTER_COMPONENT(GateEvents);

}  // namespace battle
