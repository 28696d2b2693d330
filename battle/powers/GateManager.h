#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/powers/IGateManager.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/routines/Routine.h"

namespace battle {

class EnemyScript;
class GateEffectData;
class GateUnit;

/// The level's gate manager: knows the level's gates, answers how many stand and how many are
/// destroyed, and carries out the gate powers' actions for the power buttons (the button does the
/// rest of a use: sound, shake, cost and cooldown). Each action reads its power's values as they stand
/// at that moment. The manager's own position is where every push starts from.
///
/// A scene singleton: a second manager alive at the same time removes its whole object. The shield
/// value it switches on lives in the global value store, which may outlast the level, so the manager
/// switches it off when a level starts and when it goes.
class GateManager final : public engine::Component, public IGateManager {
public:
    /// The kind of action a gate power carries out; content gives it by name or by number.
    enum class GateAction : std::int32_t {
        HealGates = 0,
        PushBackEnemies = 1,
        DamageEnemies = 2,
        ReviveGate = 3,
        WeakenEnemies = 4,
        FireOnEnemies = 5,
        DefenceTowers = 6,
    };

    template <class V>
    void Reflect(V& v) {
        v("_gateButtonContainer", _gateButtonContainer);
        v("_gates", _gates);
        v("m_bShieldEffectActive", m_bShieldEffectActive);
        v.Method("FindAllGatesInScene", &GateManager::FindAllGatesInScene);
        v.Method("InvokeEvents", &GateManager::InvokeEvents);
    }

    /// The level's gate manager; absent until one is set up, and once it is destroyed. Never cleared.
    static inline engine::SceneService<GateManager> Instance;

    // Hooks.
    /// Becomes Instance (and the gates' IGateManager) and switches the shield value off; a second
    /// manager removes its whole object instead.
    void Awake() override;
    /// The instance switches the shield value off: its shield routines end with it.
    void OnDestroy() override;
    /// Warns when no gate is listed or the shield value would be saved.
    void OnValidate() override;

    // The gates.
    /// Lists every gate of the scene (inactive ones too) that is not listed yet, in scene order.
    void FindAllGatesInScene();
    /// Appends `gate` unless it is listed already.
    void RegisterGate(GateUnit& gate);
    /// Removes `gate` from the list.
    void UnregisterGate(GateUnit& gate);
    /// The gates of `allGates` whose destroyed flag equals `gateIsDestroyed`, in their order: false gives
    /// the living gates, true the destroyed ones. A gate whose object is gone, or going at the end of
    /// this frame, is neither: it can no longer fight or be revived.
    [[nodiscard]] static std::vector<engine::Ref<GateUnit>> GetNotDestroyedGates(
        const std::vector<engine::Ref<GateUnit>>& allGates, bool gateIsDestroyed);
    /// How many listed gates stand.
    [[nodiscard]] int GetAliveGates() const;
    /// How many listed gates are destroyed (and still in the scene).
    [[nodiscard]] int GetDeadGates() const;
    /// The listed gates, in their order.
    [[nodiscard]] const std::vector<engine::Ref<GateUnit>>& Gates() const noexcept { return _gates; }

    // Enemies and effects.
    /// The living enemies of the match at most `radius` from `position` (measured in three dimensions),
    /// in the registry's order; a new list, empty when the level has no enemy registry.
    [[nodiscard]] std::vector<engine::Ref<EnemyScript>> GetEnemiesInRange(engine::Vector3 position,
                                                                          float radius) const;
    /// Places a copy of the power's target effect on `enemy`, removed after the power's effect time or
    /// with the enemy, whichever comes first. Nothing when the power has no target effect.
    void EffectOnTarget(EnemyScript& enemy, const GateEffectData& gateEffect);
    /// Places a copy of the power's gate effect on every living gate, removed after the effect time.
    /// Nothing when the power has no gate effect.
    void ExecuteParticleEffect(const GateEffectData& gateEffect);
    /// Announces the wallet's unchanged total once more, so every power and buy button checks again.
    void InvokeEvents() override;

    // The seven actions (GateAction 0 to 6).
    /// Every living gate gains the power's amount of health, up to its full health; then the gate effect.
    void HealAllGates(const GateEffectData& gateEffectData);
    /// The enemies near each living gate are pushed away from the manager's position.
    void PushBackEnemiesInRange(const GateEffectData& gateEffectData);
    /// The enemies near each living gate take the power's amount as close-range damage, once per gate.
    void DamageAllEnemiesInRange(const GateEffectData& gateEffectData);
    /// Every destroyed gate still in the scene is revived at full health; then every button checks
    /// again. No effect is placed.
    void ReviveAGate(const GateEffectData& gateEffectData);
    /// The enemies near each living gate are weakened for the effect time.
    void WeakenAllEnemiesInRange(const GateEffectData& gateEffectData);
    /// Each living gate takes three times the amount as close-range damage (shield and resistances
    /// apply), then the enemies near it burn for the effect time.
    void FireOnAllEnemies(const GateEffectData& gateEffectData);
    /// Starts a shield: the shield value is true for the effect time of game time.
    void SetDefencesForAllTowers(const GateEffectData& gateEffectData);
    /// The shield routine: the value true now, false after the effect time. Uses do not extend one
    /// another; the first to end switches the shield off. The power is read at once, before the wait,
    /// and never again.
    engine::Routine DoSetShieldActiveForSeconds(const GateEffectData& gateEffectData);

    // Editor fields, in their declared order.
    /// The object holding the power buttons; nothing reads it.
    engine::Ref<engine::Object> _gateButtonContainer;
    /// The level's gates, in a fixed order.
    std::vector<engine::Ref<GateUnit>> _gates;
    /// Key of the shield value in the global value store: the units carrying the same key as their
    /// shield key take no damage while it is true. It must not be saved.
    std::shared_ptr<VeskValueSystem::BooleanValueData> m_bShieldEffectActive;

private:
    enum class AreaStep { Push, Damage, Weaken, Fire };

    void AreaAction(const GateEffectData& gateEffectData, AreaStep step);
    void SetShield(bool active);
    void PlaceEffect(const engine::Object& effect, engine::Transform& target, float lifetime);

    bool m_isInstance = false;  // this copy took the role (a duplicate on its way out must not clear)
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::GateManager::GateAction> {
    using A = battle::GateManager::GateAction;
    static constexpr engine::EnumName<A> values[] = {
        {A::HealGates, "HealGates"},         {A::PushBackEnemies, "PushBackEnemies"},
        {A::DamageEnemies, "DamageEnemies"}, {A::ReviveGate, "ReviveGate"},
        {A::WeakenEnemies, "WeakenEnemies"}, {A::FireOnEnemies, "FireOnEnemies"},
        {A::DefenceTowers, "DefenceTowers"},
    };
};
