#pragma once

#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/units/IAttackScript.h"
#include "battle/units/IDeathNotifier.h"
#include "battle/units/ITowerScript.h"
#include "battle/units/RangeCircle.h"
#include "battledata/Damage.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"

namespace battle {

class EnemyScript;
class ActivateWithPoolFigureScript;

/// The health of everything on the player's side that enemies can hurt: stationed soldiers, gates,
/// traps and the level's main base. Takes damage messages through its resistances, honours the shield
/// flag of the global value store, shows a health bar, plays hurt and death reactions, runs the death
/// routine and tells its listeners about hits, death and removal.
///
/// Run-time listeners of the death routine's `OnDeathEvent` subscribe to DeathSignal(); they run after
/// the calls wired in content.
class BaseUnit : public engine::Component, public IDeathNotifier {
public:
    template <class V>
    void Reflect(V& v) {
        v("_health", _health);
        v("OnDeathEvent", OnDeathEvent);
        v("_initialHealth", _initialHealth);
        v("healthImage", healthImage);
        v("_animator", _animator);
        v("_unitIsDead", _unitIsDead);
        v("m_rangeCircle", m_rangeCircle);
        v("_soldierType", _soldierType);
        v("soldierObject", soldierObject);
        v("_damageResistances", _damageResistances);
        v("_destroyOnUnitOnDeath", _destroyOnUnitOnDeath);
        v("_liHealthChangedEvents", _liHealthChangedEvents);
        v("_liHealthPercentageChangedEvents", _liHealthPercentageChangedEvents);
        v("m_bShieldValue", m_bShieldValue);
        v("AudioSource", AudioSource);
        v("test_debug", test_debug);
        v.Method("KillExternally", &BaseUnit::KillExternally);
        v.Method("SetShootingRange", &BaseUnit::SetShootingRange);
        v.Method("EnableRangeObject", &BaseUnit::EnableRangeObject);
        v.Method("ShootAnimation", &BaseUnit::ShootAnimation);
        v.Method("Repair", &BaseUnit::Repair);
        v.Method("EmitHealthEvents", &BaseUnit::EmitHealthEvents);
        v.Method("SetHealth", &BaseUnit::SetHealth);
    }

    // Hooks.
    /// Takes health and resistances from the soldier type (when there is one), makes the health the
    /// full health, hides the range circle and raises OnEquipAction.
    void Start() override;
    /// Raises OnLeaveAction.
    void OnDestroy() override;

    /// One hit from `enemyScript` (nullptr when no enemy strikes: bullets, traps, gate powers). Returns
    /// whether health is above 0 afterwards; a shielded unit answers true and takes nothing.
    virtual bool RemoveHealth(const DamageMessage& damageMessage, EnemyScript* enemyScript);
    /// Death without damage: no sound, health unchanged. Does nothing for a unit that is already dead.
    void KillExternally();
    /// Called by the figure right after it created the unit: remembers figure and type, takes the type's
    /// health and kind, and hands a melee or ranged type's values to the attacker or tower on the object.
    void AssignSoldierAttributesToUnit(
        std::shared_ptr<SoldierTypeObject> curSoldierTypeObject,
        engine::Ref<battle::ActivateWithPoolFigureScript> activateWithPoolFigureScript);
    /// Sets the range circle's radius and redraws it; warns when the unit has no range circle.
    void SetShootingRange(float shootingDistance);
    /// Shows or hides the range circle's object; a dead unit's circle is always hidden.
    void EnableRangeObject(bool enable);
    /// Fires the "Shoot" trigger when there is an animation controller.
    void ShootAnimation();
    /// Back to full health; raises the health events and updates the bar.
    void Repair();
    /// Health divided by full health; 0 when full health is 0.
    [[nodiscard]] float GetHealthPercentage() const noexcept;
    /// Runs the health events: whole percent, then the fraction, with the unit as emitter. Raises
    /// nothing while full health is 0.
    void EmitHealthEvents();
    /// Whether the unit's soldier kind is in `soldierTypes`.
    [[nodiscard]] bool SoldierTypeIsInList(
        const std::vector<PoolSoldier::SoldierType>& soldierTypes) const noexcept;
    /// Whether health is above 0.
    [[nodiscard]] bool IsSoldierAlive() const noexcept { return _health > 0; }
    /// Full health takes the current health, then health takes `health`.
    void SetHealth(int health) noexcept;

    /// The run-time listeners of OnDeathEvent (figures, attacking enemies, look-at components, gates).
    [[nodiscard]] engine::Signal<>& DeathSignal() noexcept override { return m_onDeathEventListeners; }

    // Read-only properties.
    /// Current health; may be below 0.
    [[nodiscard]] int Health() const noexcept { return _health; }
    /// Full health: the reference of the bar and of the health events.
    [[nodiscard]] int InitialHealth() const noexcept { return _initialHealth; }
    /// The figure the unit stands on; absent for gates and traps, and once the figure is gone.
    [[nodiscard]] const engine::Ref<battle::ActivateWithPoolFigureScript>& ActivateWithPoolFigureScript()
        const noexcept {
        return _activateWithPoolFigureScript;
    }
    /// The health bar; may be absent.
    [[nodiscard]] const engine::Ref<engine::Image>& HealthImage() const noexcept { return healthImage; }
    /// Whether the unit has died (set by the killing hit or an external kill).
    [[nodiscard]] bool UnitIsDead() const noexcept { return _unitIsDead; }
    /// The range circle; may be absent.
    [[nodiscard]] const engine::Ref<battle::RangeCircle>& RangeCircle() const noexcept {
        return m_rangeCircle;
    }
    /// The soldier type the unit was made from; may be null.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& SoldierObject() const noexcept {
        return soldierObject;
    }
    /// The resistances in force: the soldier type's own list once the unit has started with a type,
    /// else the unit's own list.
    [[nodiscard]] const std::vector<DamageResistance>& DamageResistances() const noexcept;

    // Notifications.
    /// Raised when the unit starts.
    engine::Signal<> OnEquipAction;
    /// Raised when the unit's object is destroyed (and for a gate that stays in the scene, at death).
    engine::Signal<> OnLeaveAction;
    /// Raised when the unit dies, before the death routine starts.
    engine::Signal<> OnDeathAction;
    /// Raised on every counted hit, the killing hit included, with the attacking enemy (absent when the
    /// hit has no attacking enemy).
    engine::Signal<engine::Ref<EnemyScript>> OnHurtAction;

    // Editor fields, in their declared order.
    int _health = 4;
    /// Calls wired in content, run by the death routine before the run-time listeners of DeathSignal().
    engine::PersistentCallList OnDeathEvent;
    int _initialHealth = 0;
    engine::Ref<engine::Image> healthImage;
    /// Triggers "Hit", "Shoot" and "Death".
    engine::Ref<engine::Animator> _animator;
    bool _unitIsDead = false;
    engine::Ref<battle::RangeCircle> m_rangeCircle;
    PoolSoldier::SoldierType _soldierType = PoolSoldier::SoldierType::Untrained;
    std::shared_ptr<SoldierTypeObject> soldierObject;
    std::vector<DamageResistance> _damageResistances;
    bool _destroyOnUnitOnDeath = true;
    /// Receive the health in whole percent.
    VeskEngine::Events::EventList<VeskEngine::Events::IIntegerEvent> _liHealthChangedEvents;
    /// Receive the health as a fraction.
    VeskEngine::Events::EventList<VeskEngine::Events::IFloatEvent> _liHealthPercentageChangedEvents;
    /// Key of the shield flag in the global value store; no key, no shield.
    std::shared_ptr<VeskValueSystem::BooleanValueData> m_bShieldValue;
    /// Where the unit's hurt, death and shot sounds play.
    engine::Ref<engine::AudioSource> AudioSource;
    /// Writes every damage message the unit receives to the log.
    bool test_debug = false;

protected:
    /// Sets the bar's fill to health over full health, within [0, 1]; 0 while full health is 0.
    void UpdateHealthBar();
    /// The death routine: the "Death" animation (1 s, only with an animation controller), then
    /// OnDeathEvent, then the object's removal 1 s later when `_destroyOnUnitOnDeath` is set.
    engine::Routine DoTriggerDeath();

    engine::Ref<battle::ActivateWithPoolFigureScript> _activateWithPoolFigureScript;

private:
    void HurtReaction(EnemyScript* enemyScript);
    void Die(bool playSound);

    engine::Signal<> m_onDeathEventListeners;
    bool m_resistancesFromType = false;  // started with a soldier type: its list is the one in force
};

}  // namespace battle
