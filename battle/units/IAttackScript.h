#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace battle {

class EnemyScript;
class SoldierTypeObject;

/// The melee attacker on a stationed unit's object, as the unit sees it (AttackScript implements it).
/// The unit hands it a close-range soldier type's values and may add an enemy that hurt it.
class IAttackScript {
public:
    virtual ~IAttackScript() = default;

    /// Takes the fighting values of a close-range soldier type; runs before the attacker's Start.
    virtual void AssignSoldierAttributes(const std::shared_ptr<SoldierTypeObject>& curSoldierTypeObject) = 0;
    /// The reach: enemies closer than this may be added when they hurt the unit.
    [[nodiscard]] virtual float ColliderRadius() const noexcept = 0;
    /// The enemies in reach; the first one is struck.
    [[nodiscard]] virtual const std::vector<engine::Ref<EnemyScript>>& CloseEnemies() const noexcept = 0;
    /// Appends `enemy` to the enemies in reach, without listening for its death.
    virtual void AppendCloseEnemy(EnemyScript& enemy) = 0;
};

}  // namespace battle
