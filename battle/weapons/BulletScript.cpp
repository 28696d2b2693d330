#include "battle/weapons/BulletScript.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Utility.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battledata/Damage.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace battle {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// Closer than this (squared) the bullet sits on its target.
constexpr float kReachedSqrDistance = 1e-10f;
// How long a bullet that lost or reached its target without touching it stays before it goes.
constexpr float kLingerSeconds = 0.3f;

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kTowerTag = "Tower";
constexpr const char* kObstacleTag = "Obstacle";

}  // namespace

void BulletScript::ShootAtEnemyToPoint(int damage, float areaDamage, engine::Ref<engine::Transform> target,
                                       std::string senderTag, float shootingDistance, bool canHitObstacles) {
    _bulletDamage = damage;
    _areaDamage = areaDamage;
    _shootingTransform = std::move(target);
    _senderTag = std::move(senderTag);
    _shootingDistance = shootingDistance;
    CanHitObstacles = canHitObstacles;
    _startPosition = GetTransform().Position();
    // Arming twice would leave two flights pulling at one bullet.
    if (m_flight.IsRunning()) engine::StopRoutine(m_flight);
    m_flight = engine::StartRoutine(*this, LerpToEndPos());
}

engine::Routine BulletScript::LerpToEndPos() {
    while (true) {
        if (!_shootingTransform) {
            engine::Destroy(GetObject(), kLingerSeconds);
            co_return;
        }
        engine::Transform& own = GetTransform();
        const engine::Vector3 targetPosition = _shootingTransform->Position();
        if ((own.Position() - targetPosition).SqrLength() < kReachedSqrDistance) {
            engine::Destroy(GetObject(), kLingerSeconds);
            co_return;
        }

        // Bullets fly in the plane of the battle, whatever depth the target sits at.
        const engine::Vector3 current = own.Position();
        const engine::Vector3 moved = engine::Vector3::MoveTowards(
            engine::Vector3(current.x, current.y, 0.0f),
            engine::Vector3(targetPosition.x, targetPosition.y, 0.0f), _speed * engine::Time::DeltaTime());
        own.SetPosition(moved);

        const float a =
            std::atan2(targetPosition.y - moved.y, targetPosition.x - moved.x) * kRadiansToDegrees;
        if (a != angle) {
            angle = a;
            desiredRotation = engine::Quaternion::FromZ(a + 90.0f);
        }
        const float t = std::clamp(rotationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
        own.SetRotation(Nlerp(own.Rotation(), desiredRotation, t));

        if (engine::Vector2::Distance(_startPosition.XY(), moved.XY()) > _shootingDistance) {
            engine::Destroy(GetObject());
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void BulletScript::OnTriggerEnter(engine::Collider& other) {
    // A bullet is spent by its first hit, even when it touches several things in one contact pass.
    if (m_impacted) return;
    if (_senderTag.empty()) return;  // never armed
    engine::Object& hit = other.GetObject();
    if (hit.CompareTag(_senderTag)) return;
    const bool suitable = hit.CompareTag(kEnemyTag) || hit.CompareTag(kTowerTag) ||
                          (CanHitObstacles && hit.CompareTag(kObstacleTag));
    if (!suitable) return;

    m_impacted = true;
    // Asked for first, so that a failing hit or destroy event cannot leave a spent bullet flying on.
    engine::Destroy(GetObject());

    const DamageMessage message(_bulletDamage, DamageKind::Range);
    const engine::Vector3 hitPosition = hit.GetTransform().Position();
    if (auto* enemy = hit.GetComponent<EnemyScript>()) enemy->HurtCharacter(message);
    if (auto* unit = hit.GetComponent<BaseUnit>()) (void)unit->RemoveHealth(message, nullptr);

    if (_areaDamage != 0.0f) {
        // Held weakly: a hit may remove colliders while the rest of the circle is still being worked through.
        std::vector<engine::Ref<engine::Collider>> inArea;
        for (engine::Collider* collider : engine::Physics::OverlapCircle(
                 GetTransform().Position().XY(), _areaDamage, engine::Physics::AllLayers))
            inArea.emplace_back(collider);
        for (const engine::Ref<engine::Collider>& collider : inArea) {
            if (!collider) continue;
            engine::Object& object = collider->GetObject();
            if (object.CompareTag(_senderTag)) continue;
            if (object.CompareTag(kEnemyTag)) {
                if (auto* enemy = object.GetComponent<EnemyScript>()) enemy->HurtCharacter(message);
            } else if (object.CompareTag(kTowerTag)) {
                if (auto* unit = object.GetComponent<BaseUnit>()) (void)unit->RemoveHealth(message, nullptr);
            }
        }
    }

    OnDestroyAt.Raise(hitPosition);
    VeskEngine::Events::Utility::Emit(&GetTransform(), _liDestroyEvents);
}

GW_REGISTER_COMPONENT(BulletScript);

}  // namespace battle
