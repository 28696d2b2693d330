/*
 * Adds destruction, healing and revival to a unit's health. Start settles full health first, then
 * picks one death listener: a gate that goes with its object emits its destroyed events, while one
 * that stays runs the removal path at once. OnRevive undoes either state.
 */
#include "battle/units/GateUnit.h"

#include <algorithm>
#include <cstdint>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/powers/IGateManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"

namespace battle {

using VeskEngine::Events::Utility;

void GateUnit::Start() {
    BaseUnit::Start();
    UpdateHealthBasedOnProgression();
    // A gate that goes with its object runs its destroyed events at death; one that stays in the scene
    // counts as removed at once, so it can be revived later.
    if (_destroyOnUnitOnDeath)
        DeathSignal().Subscribe(this, &GateUnit::OnDestroyGate);
    else
        DeathSignal().Subscribe(this, &GateUnit::OnGateRemoved);
    if (_isDestroyed) Utility::Emit(&GetTransform(), &_destroyedEventList);
}

void GateUnit::OnDestroy() {
    // The base OnDestroy is not called, because OnGateRemoved raises OnLeaveAction itself.
    OnGateRemoved();
}

void GateUnit::OnGateRemoved() {
    _isDestroyed = true;
    OnLeaveAction.Raise();
    if (IGateManager* gateManager = IGateManager::Instance.Get()) gateManager->InvokeEvents();
}

void GateUnit::Heal(int amount) {
    // With health 7 of 10, healing 5 gives 12, which is capped at 10; the saturated sum cannot
    // wrap before the cap.
    _health = std::min(engine::SaturatedAdd(_health, amount), _initialHealth);
    EmitHealthEvents();
    UpdateHealthBar();
}

void GateUnit::OnRevive() {
    // Both flags are cleared before Repair, so health listeners already see a living gate.
    _isDestroyed = false;
    _unitIsDead = false;
    Repair();
    Utility::Emit(&GetTransform(), &_reviveEventList);
}

void GateUnit::OnDestroyGate() {
    _isDestroyed = true;
    Utility::Emit(&GetTransform(), &_destroyedEventList);
}

void GateUnit::UpdateHealthBasedOnProgression() {
    if (_healthBonus) {
        if (VeskValueSystem::GlobalSettings::Instance)
            UpdateProgressionValue(VeskValueSystem::GlobalSettings::Instance->GetValue(_healthBonus));
        else
            engine::Log::Warning(
                "GateUnit/UpdateHealthBasedOnProgression: no GlobalSettings, no health bonus", this);
    }
    // Fills health to the raised maximum: 10 with a bonus of 5 gives 15 of 15.
    Repair();
}

void GateUnit::UpdateProgressionValue(int progressionAmount) noexcept {
    _initialHealth = engine::SaturatedAdd(_initialHealth, progressionAmount);
}

GW_REGISTER_COMPONENT(GateUnit);

}  // namespace battle
