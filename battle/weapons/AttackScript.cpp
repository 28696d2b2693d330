#include "battle/weapons/AttackScript.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"

namespace battle {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// A corpse still stands in the scene for its death animation, but there is nothing left to fight.
bool IsDead(const EnemyScript& enemy) noexcept {
    return enemy.Health() <= 0;
}

}  // namespace

void AttackScript::AssignSoldierAttributes(const std::shared_ptr<SoldierTypeObject>& curSoldierTypeObject) {
    if (!curSoldierTypeObject) return;
    _attackFrequency = curSoldierTypeObject->AttackFrequency();
    _damage = curSoldierTypeObject->AttackDamage();
    _colliderRadius = curSoldierTypeObject->AttackDistance();
    if (auto* reach = GetComponent<engine::CircleCollider>()) reach->radius = _colliderRadius;
}

void AttackScript::Start() {
    _baseUnit = GetComponent<BaseUnit>();
    if (_baseUnit) {
        _baseUnit->SetShootingRange(_colliderRadius);
        _baseUnit->OnHurtAction.Subscribe(this, &AttackScript::UnitGotAttacked);
    } else {
        engine::Log::Warning("AttackScript/Start: no BaseUnit on " + Name(), this);
    }
    ScanForEnemies();
}

void AttackScript::ScanForEnemies() {
    const auto* reach = GetComponent<engine::CircleCollider>();
    if (reach == nullptr) {
        engine::Log::Error("AttackScript/Start: no circle collider found on " + Name(), this);
        return;
    }
    const engine::Transform& own = GetTransform();
    const engine::Vector2 centre = own.Position().XY() + reach->offset;
    const engine::Vector3& scale = own.LocalScale();
    const float radius = reach->radius * std::max(scale.x, scale.y);
    // Held weakly: listing an enemy runs no game code, but nothing here relies on that staying so.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* collider :
         engine::Physics::OverlapCircle(centre, radius, engine::LayerMask(_enemyLayerMask)))
        found.emplace_back(collider);
    for (const engine::Ref<engine::Collider>& collider : found) {
        if (!collider) continue;
        if (auto* enemy = collider->GetObject().GetComponentInParent<EnemyScript>()) EnemyInReach(*enemy);
    }
}

void AttackScript::Update() {
    _timer += engine::Time::DeltaTime();
    if (!(_timer > _attackFrequency)) return;
    // An enemy that joined without a death subscription, or was listed as a corpse, would otherwise stay
    // first for good once it is gone, and the unit would never strike the live enemies behind it.
    DropAbsentAndDeadEnemies();
    if (_closeEnemies.empty()) return;  // the timer keeps growing: the next enemy is struck at once

    EnemyScript& enemy = *_closeEnemies.front();
    engine::Transform& own = GetTransform();
    const engine::Vector3 from = own.Position();
    const engine::Vector3 to = enemy.GetTransform().Position();
    own.SetRotation(
        engine::Quaternion::FromZ(std::atan2(to.y - from.y, to.x - from.x) * kRadiansToDegrees + 90.0f));
    if (_animator) _animator->SetTrigger(_attackTrigger);
    enemy.HurtCharacter(DamageMessage(_damage, DamageKind::CloseRange));
    _timer = 0.0f;
}

void AttackScript::DropAbsentAndDeadEnemies() {
    std::erase_if(_closeEnemies, [](const engine::Ref<EnemyScript>& e) { return !e || IsDead(*e); });
}

void AttackScript::EnemyInReach(EnemyScript& enemy) {
    if (IsDead(enemy)) return;
    _closeEnemies.emplace_back(&enemy);
    enemy.OnEnemyDeath.Subscribe(this, &AttackScript::RemoveEnemyFromList);
}

void AttackScript::UnitGotAttacked(engine::Ref<EnemyScript> enemy) {
    if (!enemy || IsDead(*enemy)) return;
    const bool listed = std::any_of(_closeEnemies.begin(), _closeEnemies.end(),
                                    [&enemy](const engine::Ref<EnemyScript>& e) { return e == enemy; });
    if (listed) return;
    _closeEnemies.push_back(enemy);
}

void AttackScript::RemoveEnemyFromList(EnemyScript& enemy) {
    const auto first = std::find_if(_closeEnemies.begin(), _closeEnemies.end(),
                                    [&enemy](const engine::Ref<EnemyScript>& e) { return e.Refers(&enemy); });
    if (first != _closeEnemies.end()) _closeEnemies.erase(first);
}

void AttackScript::AppendCloseEnemy(EnemyScript& enemy) {
    if (IsDead(enemy)) return;
    _closeEnemies.emplace_back(&enemy);
}

GW_REGISTER_COMPONENT(AttackScript);

}  // namespace battle
