#include "battle/waves/EnemyScript.h"

#include <cstdint>
#include <limits>
#include <string>

#include "battle/match/IEnemyRegistry.h"
#include "battle/points/PointScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/AttackScript.h"
#include "battle/weapons/BulletScript.h"
#include "battle/weapons/HelperScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace battle {
namespace {

// Close enough to a lane point to count as having reached it.
constexpr float kReachedPointDistance = 0.001f;
// How long a dead enemy stays in the scene for its death animation.
constexpr float kCorpseSeconds = 2.0f;
// A blow's damage lands this long after its animation starts.
constexpr float kBlowDelaySeconds = 0.5f;
// A burn is this many hits, spread evenly over its time.
constexpr int kBurnHits = 5;
// A slow of this length lasts until something gives the speed back.
constexpr float kEndlessSlow = -1.0f;

constexpr const char* kTowerTag = "Tower";
constexpr const char* kObstacleTag = "Obstacle";

}  // namespace

void EnemyScript::Awake() {
    _speed += engine::GetRandom().Range(-0.05f, 0.05f);
    _initialSpeed = _speed;
}

void EnemyScript::Start() {
    _startDamageResistances = _damageResistances;
    // A hit before the start-up already took the full health as the bar's whole; the health left now is
    // not the whole any more.
    if (maxHealth == 0) maxHealth = _health;
    _lookAtTargetScript = GetComponent<LookAtTarget>();
    // A lane needs a second point to look at; with fewer the enemy keeps its look target.
    if (_lookAtTargetScript && AttachedLaneScript && AttachedLaneScript->lanePoints.size() > 1)
        _lookAtTargetScript->Target = AttachedLaneScript->lanePoints[1];
    _randomOffsetIndex = engine::GetRandom().Range(0, static_cast<int>(_laneOffset.size()));

    if (!healthImage) engine::Log::Error("EnemyScript/Start: no healthImage", this);
    if (!_animator) engine::Log::Error("EnemyScript/Start: no _animator", this);
}

void EnemyScript::Update() {
    if (_health <= 0 || _enemyIsPushedBack) return;
    if (CombatStep()) return;
    Walk();
}

bool EnemyScript::CombatStep() {
    const float previous = attackCounter;
    const engine::Vector3 position = GetTransform().Position();

    engine::Ref<engine::Object> target;
    if (_canShoot) target = HelperScript::SeeIfTargetInRange(position, _shootingRange, kTowerTag);
    if (_canShotAtObstacles) {
        // An obstacle in range wins over a tower.
        engine::Ref<engine::Object> obstacle =
            HelperScript::SeeIfTargetInRange(position, _shootingRange, kObstacleTag);
        shootAtObstacle = static_cast<bool>(obstacle);
        if (obstacle) target = obstacle;
    }
    if (target && _lookAtTargetScript) _lookAtTargetScript->SetInterimTarget(target);
    if (!attackObstacle && !target) return false;

    SetWalking(false);
    attackCounter += engine::Time::DeltaTime();
    if (previous < attackEverySec) return true;
    attackCounter = 0.0f;

    if (_canAttackObstacle && _attackingUnit) {
        // A unit of a kind this enemy does not strike keeps it standing beside it, idle.
        if (_canAttackSoldierType.empty() || _attackingUnit->SoldierTypeIsInList(_canAttackSoldierType))
            AttackUnit();
    } else if (_canShoot && target) {
        ShootAt(*target);
    }
    return true;
}

void EnemyScript::OnTriggerEnter(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    if (!object.CompareTag(kObstacleTag) && !object.CompareTag(kTowerTag)) return;
    // A corpse lying in a unit's reach must not be listed there as a live attacker.
    if (attackObstacle || _health <= 0) return;
    BaseUnit* unit = object.GetComponentInParent<BaseUnit>();
    if (unit == nullptr) return;

    LockOnto(*unit);
    if (auto* attacker = unit->GetObject().GetComponent<AttackScript>()) attacker->EnemyInReach(*this);
    attackObstacle = true;
    attackCounter = attackEverySec;  // the first blow comes in the next frame
}

void EnemyScript::OnTriggerExit(engine::Collider& other) {
    if (!_attackingUnit) return;
    // Out of touch, out of reach: a blow from here would land on a unit it no longer stands at.
    const BaseUnit* unit = other.GetObject().GetComponentInParent<BaseUnit>();
    if (unit != nullptr && _attackingUnit.Refers(unit)) OnObstacleDeath();
}

void EnemyScript::LockOnto(BaseUnit& unit) {
    ReleaseLock();  // a unit locked before must not end this lock by dying or leaving later
    _attackingUnit = &unit;
    const BaseUnit* locked = &unit;
    m_unitDeathToken = unit.DeathSignal().Subscribe(*this, [this, locked] { OnLockedUnitGone(locked); });
    m_unitLeaveToken = unit.OnLeaveAction.Subscribe(*this, [this, locked] { OnLockedUnitGone(locked); });
}

void EnemyScript::ReleaseLock() {
    if (BaseUnit* unit = _attackingUnit.Get()) {
        unit->DeathSignal().Unsubscribe(m_unitDeathToken);
        unit->OnLeaveAction.Unsubscribe(m_unitLeaveToken);
    }
    _attackingUnit = nullptr;
    m_unitDeathToken = 0;
    m_unitLeaveToken = 0;
}

void EnemyScript::OnLockedUnitGone(const BaseUnit* unit) {
    // Only the unit of the current lock may release it.
    if (!_attackingUnit.Refers(unit)) return;
    OnObstacleDeath();
}

void EnemyScript::OnObstacleDeath() {
    attackObstacle = false;
    ReleaseLock();
}

void EnemyScript::AttackUnit() {
    if (_animator) _animator->SetTrigger("Attack");
    if (frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlayShootSound(ShootType, AudioSource.Get());
    engine::StartRoutine(*this, DealBlow());
}

engine::Routine EnemyScript::DealBlow() {
    co_await engine::WaitGameSeconds(kBlowDelaySeconds);
    const DamageMessage damage(_attackDamage, ShootType == frontend::AudioManager::ShootType::SWORD
                                                  ? DamageKind::CloseRange
                                                  : DamageKind::Range);
    if (_attackingUnit) {
        // A shielded unit answers alive, so the lock holds; a blow that kills it releases the lock.
        attackObstacle = _attackingUnit->RemoveHealth(damage, this);
        if (!attackObstacle) ReleaseLock();
    } else {
        OnObstacleDeath();
    }
}

void EnemyScript::ShootAt(engine::Object& target) {
    if (!_bulletScript) {
        engine::Log::Error("EnemyScript/Shoot: no _bulletScript", this);
        return;
    }
    if (!shootingStartTransform) {
        engine::Log::Error("EnemyScript/Shoot: no shootingStartTransform", this);
        return;
    }
    engine::Object& created = engine::Instantiate(*_bulletScript);
    created.GetTransform().SetPosition(shootingStartTransform->Position());
    created.GetTransform().SetRotation(engine::Quaternion::Identity());
    if (auto* bullet = created.GetComponent<BulletScript>()) {
        bullet->ShootAtEnemyToPoint(_attackDamage, areaDamage,
                                    engine::Ref<engine::Transform>(&target.GetTransform()), GetObject().Tag(),
                                    _shootingRange, shootAtObstacle);
    } else {
        engine::Log::Error("EnemyScript/Shoot: _bulletScript has no BulletScript", this);
    }
    if (_animator) _animator->SetBool("Shoot", false);
    if (frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlayShootSound(ShootType, AudioSource.Get());
}

void EnemyScript::SlowDownInPercentage(float percentage, float slowSec) {
    _speed = _initialSpeed * percentage;
    if (slowSec != kEndlessSlow) engine::StartRoutine(*this, RestoreSpeedAfter(slowSec));
}

engine::Routine EnemyScript::RestoreSpeedAfter(float seconds) {
    co_await engine::WaitGameSeconds(seconds);
    // Every slow gives the full speed back at its own end, even while another one still runs.
    _speed = _initialSpeed;
}

void EnemyScript::ResetSpeed() noexcept {
    _speed = _initialSpeed;
}

void EnemyScript::PushBack(engine::Vector2 pushDirection, float pushForce, float pushDuration) {
    engine::StartRoutine(
        *this, PushBackRoutine(engine::Vector3(pushDirection).Normalized(), pushForce, pushDuration));
}

engine::Routine EnemyScript::PushBackRoutine(engine::Vector3 direction, float pushForce, float pushDuration) {
    _enemyIsPushedBack = true;
    float timer = 0.0f;
    while (timer < pushDuration) {
        const float dt = engine::Time::DeltaTime();
        timer += dt;
        engine::Transform& own = GetTransform();
        const engine::Vector3 position = own.Position();
        own.SetPosition(engine::Vector3(position.x, position.y, 0.0f) + direction * pushForce * dt);
        co_await engine::NextFrame();
    }
    _enemyIsPushedBack = false;
}

void EnemyScript::WeakenEnemy(float time, float /*amount*/) {
    engine::StartRoutine(*this, WeakenRoutine(time));
}

engine::Routine EnemyScript::WeakenRoutine(float time) {
    _damageResistances = {DamageResistance(DamageKind::Range, -1.0f),
                          DamageResistance(DamageKind::CloseRange, -1.0f)};
    co_await engine::WaitGameSeconds(time);
    // The first weakening to end brings back the start-up resistances, whatever else still runs.
    _damageResistances = _startDamageResistances;
}

void EnemyScript::RepeatedDamge(float effectTime, int amount) {
    engine::StartRoutine(*this, BurnRoutine(effectTime, amount));
}

engine::Routine EnemyScript::BurnRoutine(float effectTime, int amount) {
    const DamageMessage message(amount, DamageKind::CloseRange);
    const float pause = effectTime / static_cast<float>(kBurnHits);
    for (int hit = 0; hit < kBurnHits; ++hit) {
        HurtCharacter(message);
        co_await engine::WaitGameSeconds(pause);
    }
}

void EnemyScript::SetWalking(bool walking) {
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    // Set every frame by every enemy on the field: the parameter is looked up once per controller.
    if (!m_walkingAnimator.IsSet() || !m_walkingAnimator.Refers(animator)) {
        m_walkingAnimator = animator;
        m_walkingParameter = animator->ParameterIndex("Walking");
    }
    if (m_walkingParameter >= 0)
        animator->SetBool(m_walkingParameter, walking);
    else
        animator->SetBool("Walking", walking);  // undeclared: the controller says so, by name
}

void EnemyScript::Walk() {
    if (!AttachedLaneScript) return;
    const std::vector<engine::Ref<engine::Transform>>& points = AttachedLaneScript->lanePoints;
    if (points.empty()) return;
    const int count = static_cast<int>(points.size());
    if (nextLaneIndex >= count) return;  // the end of the lane: it stays there
    const engine::Ref<engine::Transform>& point = points[static_cast<std::size_t>(nextLaneIndex)];
    if (!point) return;  // a point destroyed during play: stand rather than walk into nothing

    engine::Transform& own = GetTransform();
    const engine::Vector3 goal =
        point->Position() +
        engine::Vector3(0.0f, _laneOffset[static_cast<std::size_t>(_randomOffsetIndex)], 0.0f);
    const engine::Vector3 position =
        engine::Vector3::MoveTowards(own.Position(), goal, _speed * engine::Time::DeltaTime());
    own.SetPosition(position);
    SetWalking(true);

    if (engine::Vector3::Distance(position, goal) < kReachedPointDistance) {
        ++nextLaneIndex;
        if (nextLaneIndex < count && _lookAtTargetScript)
            _lookAtTargetScript->Target = points[static_cast<std::size_t>(nextLaneIndex)];
    }
}

void EnemyScript::HurtCharacter(const DamageMessage& damageMessage) {
    const std::optional<int> cost = ResistedDamage(damageMessage, _damageResistances);
    if (!cost) return;  // resisted beyond the whole amount: the hit leaves no trace
    // Hit before its start-up (just made, in a blast): the bar's whole is the health it was made with.
    if (!HasStarted() && maxHealth == 0) maxHealth = _health;

    // Hits on a corpse keep lowering its health; hold it at the bottom instead of wrapping around.
    _health = engine::SaturatedAdd(_health, -static_cast<std::int64_t>(*cost));
    UpdateHealthBar();

    if (_health > 0) {
        if (_animator) _animator->SetTrigger("Hit");
        if (frontend::AudioManager::Instance)
            frontend::AudioManager::Instance->OnPlayHurtSound(frontend::AudioManager::HurtType::BODY,
                                                              AudioSource.Get());
        return;
    }
    if (!_objectIsDead) RunDeathSequence();
}

void EnemyScript::UpdateHealthBar() {
    if (!healthImage) return;
    // An enemy hit before its start-up, or made with no health, has no full value to divide by.
    const float fill = maxHealth > 0 ? static_cast<float>(_health) / static_cast<float>(maxHealth) : 0.0f;
    healthImage->SetFillAmount(fill);
}

void EnemyScript::RunDeathSequence() {
    _objectIsDead = true;
    // The spawner hears this first and may raise the match's win before the reward below is paid.
    OnEnemyDeath.Raise(*this);
    OnEnemyDeathEvent.Invoke();
    if (_pointsText) _pointsText->text = std::to_string(enemyPoints);
    if (PointScript::Instance)
        PointScript::Instance->UpdatePointsAndText(enemyPoints);
    else
        engine::Log::Error("EnemyScript/HurtCharacter: no PointScript to pay the reward to", this);
    if (_animator) _animator->SetTrigger("Death");
    if (frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlayDieSound(frontend::AudioManager::DieType::DEFAULT,
                                                         AudioSource.Get());
    engine::Destroy(GetObject(), kCorpseSeconds);
}

void EnemyScript::OnDestroy() {
    if (IEnemyRegistry* registry = IEnemyRegistry::Instance.Get()) (void)registry->GetAllLivingEnemies();
}

GW_REGISTER_COMPONENT(EnemyScript);

}  // namespace battle
