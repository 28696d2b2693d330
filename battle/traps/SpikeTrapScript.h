#pragma once

#include <vector>

#include "battle/units/BaseUnit.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace battle {

class EnemyScript;

/// A spike pit on a lane: it adds up the weight of the enemies standing in its trigger and, once the
/// weight reaches its threshold, strikes every one of them at once and dies. After that it ignores
/// whatever walks in or out.
///
/// Its start replaces the unit's: the health keeps its editor value, the range circle is left as it is
/// and OnEquipAction is not raised.
class SpikeTrapScript final : public BaseUnit {
public:
    template <class V>
    void Reflect(V& v) {
        BaseUnit::Reflect(v);
        v("_trapExecuteTreshhold", _trapExecuteTreshhold);
        v("_damageAmount", _damageAmount);
        v("_enemiesInTrapRange", _enemiesInTrapRange);
        v("_totalEnemyWeight", _totalEnemyWeight);
        v("_trapIsExecuted", _trapIsExecuted);
        v("_executionSceneObject", _executionSceneObject);
        v("_notExecutedSceneObject", _notExecutedSceneObject);
        v.Method("ShowExecution", &SpikeTrapScript::ShowExecution);
    }

    /// Shows the armed or the fired look; nothing else.
    void Start() override;
    /// An enemy walking in while armed is listed and its weight counted; at the threshold the trap fires.
    void OnTriggerEnter(engine::Collider& other) override;
    /// An enemy walking out while armed is taken off the list, its weight no longer counts, and it walks
    /// at its full speed again (which ends a slow on it).
    void OnTriggerExit(engine::Collider& other) override;

    /// Shows the fired look once the trap has fired and the armed look before, hiding the other.
    void ShowExecution();

    /// Whether the trap has fired.
    [[nodiscard]] bool TrapIsExecuted() const noexcept { return _trapIsExecuted; }
    /// The weight of the enemies standing in it.
    [[nodiscard]] int TotalEnemyWeight() const noexcept { return _totalEnemyWeight; }
    /// The enemies standing in it, in the order they walked in.
    [[nodiscard]] const std::vector<engine::Ref<EnemyScript>>& EnemiesInTrapRange() const noexcept {
        return _enemiesInTrapRange;
    }

    // Editor fields.
    /// The total weight that fires the trap.
    int _trapExecuteTreshhold = 4;
    /// The damage each listed enemy takes when the trap fires (kind None).
    int _damageAmount = 9999;
    std::vector<engine::Ref<EnemyScript>> _enemiesInTrapRange;
    int _totalEnemyWeight = 0;
    bool _trapIsExecuted = false;
    /// The fired look.
    engine::Ref<engine::Object> _executionSceneObject;
    /// The armed look.
    engine::Ref<engine::Object> _notExecutedSceneObject;

private:
    void Execute();
};

}  // namespace battle
