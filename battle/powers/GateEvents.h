#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/powers/GateManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace battle {

class GateEffectData;

/// The button of one gate power on the battle screen. It shows the power's cost, name and letter, is
/// clickable only while the wallet covers the cost, no cooldown runs and the power's gate requirements
/// hold, and on a click resumes the game, runs its click events, plays the power's sound, shakes the
/// camera, has the gate manager carry out the action, takes the cost and starts the cooldown, shown as
/// the filling of the cooldown image. A locked power's button is hidden for the whole level.
///
/// Cost, name, letter, colour, cooldown and requirements are fixed when the button is set up; the
/// strength is read from the power at each use.
class GateEvents final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("button", button);
        v("_gateEffectData", _gateEffectData);
        v("_pointsText", _pointsText);
        v("_displayNameText", _displayNameText);
        v("_displayLetterText", _displayLetterText);
        v("_cooldownImage", _cooldownImage);
        v("OnButtonClicked", OnButtonClicked);
        v("OnButtonReactivated", OnButtonReactivated);
        v("_actionType", _actionType);
        v("_gateCooldownDuration", _gateCooldownDuration);
        v("_cooldownTimeRemaining", _cooldownTimeRemaining);
        v("_isCooldownActive", _isCooldownActive);
        v("_points", _points);
        v("_atLeastOneGateIsAlive", _atLeastOneGateIsAlive);
        v("_atLeastOneGateIsDead", _atLeastOneGateIsDead);
        v.Method("SetPointsText", &GateEvents::SetPointsText);
        v.Method("OnCheckIfEnoughPoints", &GateEvents::OnCheckIfEnoughPoints);
        v.Method("TriggerAction", &GateEvents::TriggerAction);
        v.Method("OnPurchaseSoldier", &GateEvents::OnPurchaseSoldier);
    }

    // Hooks.
    /// SetupGateEvent().
    void Awake() override;
    /// Takes the button (that of its own object when none is set), listens to its clicks (the action,
    /// then the payment) and to the wallet, checks once and fills the cooldown image. Without a button
    /// it logs an error and does nothing more: the power can never be used.
    void Start() override;

    /// Hides the button's object for the level when the power is locked (or the button names no power);
    /// otherwise copies the action, cost, name, letter and colour, cooldown and requirements from the
    /// power and shows them.
    void SetupGateEvent();
    /// The cost label shows `points` in decimal, and the cost becomes `points`.
    void SetPointsText(int points);
    /// The button is interactable exactly while `points` covers the cost, no cooldown runs and the gate
    /// requirements hold; turning interactable runs OnButtonReactivated first.
    void OnCheckIfEnoughPoints(int points);
    /// The first click listener: resumes the game, runs OnButtonClicked, plays a sound of the power,
    /// shakes the camera, has the gate manager carry out the action and starts the cooldown. Does
    /// nothing while a cooldown runs.
    void TriggerAction();
    /// The second click listener: pays the cost, plays the training sound and leaves the button not
    /// interactable.
    void OnPurchaseSoldier();
    /// The cooldown on the game clock (standing still while the game is paused): the image fills from 0
    /// towards 1, and at the end the button checks itself with the wallet's total.
    engine::Routine GateCooldown(float cooldownDurationInSeconds);
    /// Whether the power's gate requirements hold: a gate stands (when needed) and a gate is destroyed
    /// (when needed).
    [[nodiscard]] bool CheckAdditionAlRequirements() const;

    // Read-only state.
    /// The cost, fixed at set-up.
    [[nodiscard]] int Points() const noexcept { return _points; }
    /// Whether a cooldown runs.
    [[nodiscard]] bool IsCooldownActive() const noexcept { return _isCooldownActive; }
    /// Seconds of the running cooldown left; 0 when none runs.
    [[nodiscard]] float CooldownTimeRemaining() const noexcept { return _cooldownTimeRemaining; }

    // Editor fields, in their declared order.
    /// The power's button; when not set, the button on the same object.
    engine::Ref<engine::Button> button;
    std::shared_ptr<GateEffectData> _gateEffectData;
    engine::Ref<engine::Text> _pointsText;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> _displayNameText;
    engine::Ref<engine::Text> _displayLetterText;
    engine::Ref<engine::Image> _cooldownImage;
    /// Run on each use, with the button's transform.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> OnButtonClicked;
    /// Run when the button becomes clickable again, with the button's transform.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> OnButtonReactivated;

    // Copies of the power, made at set-up, and the cooldown.
    GateManager::GateAction _actionType = GateManager::GateAction::HealGates;
    float _gateCooldownDuration = 5.0f;
    float _cooldownTimeRemaining = 0.0f;
    bool _isCooldownActive = false;
    int _points = 0;
    bool _atLeastOneGateIsAlive = false;
    bool _atLeastOneGateIsDead = false;
};

}  // namespace battle
