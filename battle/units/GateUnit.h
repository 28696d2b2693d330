#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/units/BaseUnit.h"

namespace battle {

/// A gate: a unit with a destroyed state, a health bonus read from the global value store, healing and
/// revival. A gate that stays in the scene at death (`_destroyOnUnitOnDeath` false) can be revived; one
/// that is removed runs its destroyed events one second before its object goes.
class GateUnit : public BaseUnit {
public:
    template <class V>
    void Reflect(V& v) {
        BaseUnit::Reflect(v);
        v("_destroyedEventList", _destroyedEventList);
        v("_reviveEventList", _reviveEventList);
        v("_isDestroyed", _isDestroyed);
        v("_healthBonus", _healthBonus);
        v.Method("Heal", &GateUnit::Heal);
        v.Method("OnRevive", &GateUnit::OnRevive);
        v.Method("OnDestroyGate", &GateUnit::OnDestroyGate);
        v.Method("UpdateHealthBasedOnProgression", &GateUnit::UpdateHealthBasedOnProgression);
        v.Method("UpdateProgressionValue", &GateUnit::UpdateProgressionValue);
    }

    // Hooks.
    /// The unit's start, then the health bonus, the death listener, and the destroyed events of a gate
    /// that starts destroyed.
    void Start() override;
    /// The gate's removal: destroyed, OnLeaveAction, and the gate manager re-announces the points.
    void OnDestroy() override;

    /// Whether the gate is destroyed.
    [[nodiscard]] bool IsDestroyed() const noexcept { return _isDestroyed; }
    /// Health becomes the smaller of health + `amount` and full health; raises the health events and
    /// updates the bar.
    void Heal(int amount);
    /// Not destroyed and not dead any more, back to full health, and runs the revive events.
    void OnRevive();
    /// Marks the gate destroyed and runs the destroyed events.
    void OnDestroyGate();
    /// Adds the gate health bonus from the global value store to full health, then repairs.
    void UpdateHealthBasedOnProgression();
    /// Adds `progressionAmount` to full health without repairing.
    void UpdateProgressionValue(int progressionAmount) noexcept;

    // Editor fields.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _destroyedEventList;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _reviveEventList;
    /// Set in content for a gate that starts destroyed.
    bool _isDestroyed = false;
    /// Key of the gate health bonus in the global value store; no key, no bonus.
    std::shared_ptr<VeskValueSystem::IntegerValueData> _healthBonus;

private:
    void OnGateRemoved();
};

}  // namespace battle
