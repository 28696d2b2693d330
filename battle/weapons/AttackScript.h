#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/units/IAttackScript.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

class BaseUnit;
class EnemyScript;
class SoldierTypeObject;

/// The close-combat side of a stationed soldier. It keeps the enemies in its reach (those that walk
/// into it, stand there when it starts, or hurt it) and, every attack interval of game time, turns
/// towards the first of them and strikes it, wherever that enemy stands by then.
class AttackScript final : public engine::Component, public IAttackScript {
public:
    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator);
        v("_attackTrigger", _attackTrigger);
        v("_attackFrequency", _attackFrequency);
        v("_enemyLayerMask", _enemyLayerMask);
        v("_colliderRadius", _colliderRadius);
        v("_damage", _damage);
    }

    /// Shows the reach on the unit, listens for the unit being hurt and lists the enemies already in reach.
    void Start() override;
    /// Strikes the first live enemy in the list once more than the attack interval has passed.
    void Update() override;

    /// Takes frequency, damage and reach of a close-range soldier type; the circle collider takes the reach.
    void AssignSoldierAttributes(const std::shared_ptr<SoldierTypeObject>& curSoldierTypeObject) override;
    /// Lists `enemy` (again, if already listed) and drops that entry when it dies. A dead enemy is not
    /// listed.
    void EnemyInReach(EnemyScript& enemy);
    /// Lists an enemy that hurt the unit when it is present, alive and not yet listed (no death listening).
    void UnitGotAttacked(engine::Ref<EnemyScript> enemy);
    /// Removes the first entry of `enemy`.
    void RemoveEnemyFromList(EnemyScript& enemy);
    /// Appends `enemy` without listening for its death (the unit's own hurt handling).
    void AppendCloseEnemy(EnemyScript& enemy) override;

    /// The reach.
    [[nodiscard]] float ColliderRadius() const noexcept override { return _colliderRadius; }
    /// The enemies in reach; the first one is struck. Entries may test absent until the next blow.
    [[nodiscard]] const std::vector<engine::Ref<EnemyScript>>& CloseEnemies() const noexcept override {
        return _closeEnemies;
    }

    // Editor fields.
    engine::Ref<engine::Animator> _animator;
    std::string _attackTrigger = "Attack";
    float _attackFrequency = 1.0f;  ///< seconds of game time between blows
    unsigned _enemyLayerMask = 0;
    float _colliderRadius = 1.0f;
    int _damage = 1;

    // Run-time state.
    std::vector<engine::Ref<EnemyScript>> _closeEnemies;
    float _timer = 0.0f;
    engine::Ref<BaseUnit> _baseUnit;

private:
    void ScanForEnemies();
    void DropAbsentAndDeadEnemies();
};

}  // namespace battle
