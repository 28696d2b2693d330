#include "battle/traps/MudTrapScript.h"

#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"

namespace battle {

void MudTrapScript::OnTriggerEnter(engine::Collider& other) {
    EnemyScript* enemy = other.GetObject().GetComponent<EnemyScript>();
    if (enemy == nullptr) return;
    enemy->SlowDownInPercentage(slowPercentage, slowSec);
    // The mud wears out with use: one point per enemy that wades in. A trap already dying only shows
    // the hit, and still slows until its object is gone.
    RemoveHealth(DamageMessage(1, DamageKind::CloseRange), nullptr);
}

GW_REGISTER_COMPONENT(MudTrapScript);

}  // namespace battle
