#include "battle/traps/SpikeTrapScript.h"

#include <algorithm>
#include <cstdint>

#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/content/Reflect.h"
#include "engine/core/Saturating.h"

namespace battle {

void SpikeTrapScript::Start() {
    // Deliberately not the unit's start: a trap has no soldier type, no range circle and equips nothing.
    ShowExecution();
}

void SpikeTrapScript::ShowExecution() {
    if (engine::Object* fired = _executionSceneObject.Get()) fired->SetActive(_trapIsExecuted);
    if (engine::Object* armed = _notExecutedSceneObject.Get()) armed->SetActive(!_trapIsExecuted);
}

void SpikeTrapScript::OnTriggerEnter(engine::Collider& other) {
    if (_trapIsExecuted) return;
    EnemyScript* enemy = other.GetObject().GetComponent<EnemyScript>();
    if (enemy == nullptr) return;
    _enemiesInTrapRange.emplace_back(enemy);
    _totalEnemyWeight = engine::SaturatedAdd(_totalEnemyWeight, enemy->EnemyWeight());
    if (_totalEnemyWeight >= _trapExecuteTreshhold) Execute();
}

void SpikeTrapScript::OnTriggerExit(engine::Collider& other) {
    if (_trapIsExecuted) return;
    EnemyScript* enemy = other.GetObject().GetComponent<EnemyScript>();
    if (enemy == nullptr) return;
    const auto listed =
        std::find_if(_enemiesInTrapRange.begin(), _enemiesInTrapRange.end(),
                     [enemy](const engine::Ref<EnemyScript>& entry) { return entry.Get() == enemy; });
    // Only an enemy that was counted gives its weight back.
    if (listed != _enemiesInTrapRange.end()) {
        _enemiesInTrapRange.erase(listed);
        _totalEnemyWeight =
            engine::SaturatedAdd(_totalEnemyWeight, -static_cast<std::int64_t>(enemy->EnemyWeight()));
    }
    enemy->ResetSpeed();
}

void SpikeTrapScript::Execute() {
    // A strike can end the match, and the win's events may take enemies out of the trap (an exit) or
    // make new ones: strike the enemies listed now, from a copy, skipping any that are already gone.
    const std::vector<engine::Ref<EnemyScript>> struck = _enemiesInTrapRange;
    for (const engine::Ref<EnemyScript>& entry : struck)
        if (EnemyScript* enemy = entry.Get())
            enemy->HurtCharacter(DamageMessage(_damageAmount, DamageKind::None));
    _trapIsExecuted = true;
    ShowExecution();
    KillExternally();
}

GW_REGISTER_COMPONENT(SpikeTrapScript);

}  // namespace battle
