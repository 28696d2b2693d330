/*
 * Keeps a gate's health and destroyed state from scene start through death and revival. Start adds
 * the progression bonus, repairs, then ties the death signal to one of two handlers. Both set
 * _isDestroyed, but only OnGateRemoved raises OnLeaveAction and has the gate manager announce
 * again; OnRevive clears the flag.
 */
#include "battle/GateUnit.h"

#include <algorithm>
#include <cstdint>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/GateManagerLink.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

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

// OnDestroyGate does not raise OnLeaveAction, so a gate that goes with its object announces its
// leaving here.
void GateUnit::OnDestroy() {
    OnGateRemoved();
}

void GateUnit::OnGateRemoved() {
    // Set before the announcements, so a listener that checks the flag already finds the gate
    // gone.
    _isDestroyed = true;
    OnLeaveAction.Raise();
    if (IGateManager* gateManager = IGateManager::Current()) gateManager->InvokeEvents();
}

void GateUnit::Heal(int amount) {
    const std::int64_t healed = static_cast<std::int64_t>(_health) + amount;
    // Capped at _initialHealth: 90 of 100 healed by 30 gives 100.
    _health = static_cast<int>(std::min<std::int64_t>(healed, _initialHealth));
    EmitHealthEvents();
    UpdateHealthBar();
}

void GateUnit::OnRevive() {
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
    Repair();
}

void GateUnit::UpdateProgressionValue(int progressionAmount) noexcept {
    // Grows the maximum in place, so calls add up: 100 with 20 gives 120, a second call 140.
    const std::int64_t grown = static_cast<std::int64_t>(_initialHealth) + progressionAmount;
    _initialHealth = static_cast<int>(std::clamp<std::int64_t>(grown, INT32_MIN, INT32_MAX));
}

GW_REGISTER_COMPONENT(GateUnit);

}  // namespace battle
