#include "battle/EnemyScript.h"

#include <cstdint>
#include <limits>
#include <string>

#include "battle/EnemyRegistry.h"
#include "battle/LaneScript.h"
#include "battle/LookAtTarget.h"
#include "battle/PointScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace battle {
namespace {

// Close enough to a lane point to count as having reached it.
constexpr float kReachedPointDistance = 0.001f;
// How long a dead enemy stays in the scene for its death animation.
constexpr float kCorpseSeconds = 2.0f;

}  // namespace

void EnemyScript::Awake() {
    _speed += engine::GetRandom().Range(-0.05f, 0.05f);
    _initialSpeed = _speed;
}

void EnemyScript::Start() {
    _startDamageResistances = _damageResistances;
    maxHealth = _health;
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
    return false;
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
    if (_animator) _animator->SetBool("Walking", true);

    if (engine::Vector3::Distance(position, goal) < kReachedPointDistance) {
        ++nextLaneIndex;
        if (nextLaneIndex < count && _lookAtTargetScript)
            _lookAtTargetScript->Target = points[static_cast<std::size_t>(nextLaneIndex)];
    }
}

void EnemyScript::HurtCharacter(const DamageMessage& damageMessage) {
    const std::optional<int> cost = ResistedDamage(damageMessage, _damageResistances);
    if (!cost) return;  // resisted beyond the whole amount: the hit leaves no trace

    // Hits on a corpse keep lowering its health; hold it at the bottom instead of wrapping around.
    const std::int64_t health = static_cast<std::int64_t>(_health) - *cost;
    _health =
        health < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min() : static_cast<int>(health);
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
    if (IEnemyRegistry* registry = IEnemyRegistry::Current()) (void)registry->GetAllLivingEnemies();
}

GW_REGISTER_COMPONENT(EnemyScript);

}  // namespace battle
