#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/pool/PoolSoldier.h"
#include "battledata/Damage.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AudioManager.h"

namespace battle {

class BaseUnit;
class LaneScript;
class LookAtTarget;

/// An enemy: walks its lane point by point at a small sideways offset, stops to fight what is in reach,
/// takes hits through its resistances and dies once: it announces its death, pays its reward, plays its
/// death animation and is removed two seconds of game time later.
class EnemyScript : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_speed", _speed);
        v("_health", _health);
        v("_canAttackObstacle", _canAttackObstacle);
        v("_canShotAtObstacles", _canShotAtObstacles);
        v("_canShoot", _canShoot);
        v("_shootingRange", _shootingRange);
        v("enemyWeight", enemyWeight);
        v("areaDamage", areaDamage);
        v("_bulletScript", _bulletScript);
        v("shootingStartTransform", shootingStartTransform);
        v("attackEverySec", attackEverySec);
        v("_attackDamage", _attackDamage);
        v("enemyPoints", enemyPoints);
        v("_pointsText", _pointsText);
        v("_damageResistances", _damageResistances);
        v("_canAttackSoldierType", _canAttackSoldierType);
        v("healthImage", healthImage);
        v("_enemyImage", _enemyImage);
        v("_animator", _animator);
        v("OnEnemyDeathEvent", OnEnemyDeathEvent);
        v("ShootType", ShootType);
        v("AudioSource", AudioSource);
        v("_laneOffset", _laneOffset);
        v.Method("AttackUnit", &EnemyScript::AttackUnit);
        v.Method("OnObstacleDeath", &EnemyScript::OnObstacleDeath);
        v.Method("ResetSpeed", &EnemyScript::ResetSpeed);
    }

    // Hooks.
    /// Adds the speed jitter (uniform in [-0.05, 0.05]) and takes the result as the speed without slows.
    void Awake() override;
    /// Copies the start resistances and health, looks at the lane's point 1 and draws the lane offset.
    void Start() override;
    /// Fights or walks, unless dead or being pushed back.
    void Update() override;
    /// Has the match's registry drop missing and dead enemies.
    void OnDestroy() override;
    /// Locks onto the player's unit ("Obstacle" or "Tower") whose collider it touched, unless already
    /// locked or dead; the first blow follows in the next frame.
    void OnTriggerEnter(engine::Collider& other) override;
    /// Releases the melee lock when the locked unit no longer touches it (a push back carried it off, or
    /// the unit left the field): it walks again and locks anew on the next contact.
    void OnTriggerExit(engine::Collider& other) override;

    /// Applies one hit through the resistances; the first hit that takes the health to 0 or below runs
    /// the death sequence, later ones only lower health and bar.
    void HurtCharacter(const DamageMessage& damageMessage);

    // Fighting and timed effects.
    /// One melee blow on the locked unit: "Attack" and the shot sound now, the damage 0.5 s of game
    /// time later; a blow that kills the unit (or finds it gone) releases the lock.
    void AttackUnit();
    /// Releases the melee lock on the current unit and stops listening to it.
    void OnObstacleDeath();
    /// Walks at `percentage` of the speed without slows; unless `slowSec` is -1, every slow gives the
    /// full speed back `slowSec` seconds of game time after it began.
    void SlowDownInPercentage(float percentage, float slowSec);
    /// Back to the speed without slows.
    void ResetSpeed() noexcept;
    /// Pushes the enemy along `pushDirection` (normalised) at `pushForce` units per second for
    /// `pushDuration` seconds of game time; meanwhile it neither walks nor fights.
    void PushBack(engine::Vector2 pushDirection, float pushForce, float pushDuration);
    /// Hits of kinds Range and CloseRange deal double damage for `time` seconds of game time, then the
    /// start-up resistances are back. `amount` has no effect.
    void WeakenEnemy(float time, float amount);
    /// Burns the enemy: five CloseRange hits of `amount`, the first now, one every `effectTime` / 5.
    void RepeatedDamge(float effectTime, int amount);

    /// The unit it is locked on in melee; absent while not locked.
    [[nodiscard]] const engine::Ref<BaseUnit>& AttackingUnit() const noexcept { return _attackingUnit; }

    /// Current health.
    [[nodiscard]] int Health() const noexcept { return _health; }
    /// The enemy's picture, read by the wave display; may be absent.
    [[nodiscard]] const engine::Ref<engine::SpriteRenderer>& EnemyImage() const noexcept {
        return _enemyImage;
    }
    /// The weight spike traps count.
    [[nodiscard]] int EnemyWeight() const noexcept { return enemyWeight; }
    /// The radius of the target search and of a shot.
    [[nodiscard]] float ShootingRange() const noexcept { return _shootingRange; }

    /// Raised once, when the enemy dies, with the enemy; the match's win may be raised inside it.
    engine::Signal<EnemyScript&> OnEnemyDeath;

    // Editor fields.
    float _speed = 0.0f;  ///< world units per second
    int _health = 4;
    bool _canAttackObstacle = true;
    bool _canShotAtObstacles = false;
    bool _canShoot = false;
    float _shootingRange = 4.0f;
    int enemyWeight = 1;
    float areaDamage = 0.0f;
    engine::Ref<engine::Object> _bulletScript;  ///< the bullet template of a shooting enemy
    engine::Ref<engine::Transform> shootingStartTransform;
    float attackEverySec = 4.0f;
    int _attackDamage = 1;
    int enemyPoints = 100;
    engine::Ref<engine::Text> _pointsText;
    std::vector<DamageResistance> _damageResistances;
    /// Unit kinds it may strike in melee; empty means every kind.
    std::vector<PoolSoldier::SoldierType> _canAttackSoldierType;
    engine::Ref<engine::Image> healthImage;
    engine::Ref<engine::SpriteRenderer> _enemyImage;
    engine::Ref<engine::Animator> _animator;
    /// Calls wired in content, run once right after OnEnemyDeath.
    engine::PersistentCallList OnEnemyDeathEvent;
    frontend::AudioManager::ShootType ShootType = frontend::AudioManager::ShootType::SWORD;
    engine::Ref<engine::AudioSource> AudioSource;
    /// The possible sideways offsets on the lane, along the world's vertical axis.
    std::array<float, 3> _laneOffset{-0.2f, 0.0f, 0.2f};

    // Run-time state.
    /// The lane it walks; the spawner sets it right after creating the enemy.
    engine::Ref<LaneScript> AttachedLaneScript;
    float _initialSpeed = 0.0f;
    std::vector<DamageResistance> _startDamageResistances;
    int nextLaneIndex = 0;
    int maxHealth = 0;
    bool attackObstacle = false;
    float attackCounter = 0.0f;
    engine::Ref<LookAtTarget> _lookAtTargetScript;
    int _randomOffsetIndex = 0;
    bool _objectIsDead = false;
    bool shootAtObstacle = false;
    bool _enemyIsPushedBack = false;

protected:
    /// The fighting step, run each frame before walking. Returns whether the enemy stands this frame
    /// (locked in melee or with a target in range); it then also sets "Walking" to false itself.
    [[nodiscard]] virtual bool CombatStep();

    /// The unit it is locked on in melee (kept only while the lock holds).
    engine::Ref<BaseUnit> _attackingUnit;

private:
    void Walk();
    void SetWalking(bool walking);
    void UpdateHealthBar();
    void RunDeathSequence();
    void LockOnto(BaseUnit& unit);
    void ReleaseLock();
    void OnLockedUnitGone(const BaseUnit* unit);
    void ShootAt(engine::Object& target);
    engine::Routine DealBlow();
    engine::Routine RestoreSpeedAfter(float seconds);
    engine::Routine PushBackRoutine(engine::Vector3 direction, float pushForce, float pushDuration);
    engine::Routine WeakenRoutine(float time);
    engine::Routine BurnRoutine(float effectTime, int amount);

    // The controller the "Walking" handle was resolved on, and the handle.
    engine::Ref<engine::Animator> m_walkingAnimator;
    int m_walkingParameter = -1;

    // The listeners on the locked unit's death and leaving, removed when the lock ends.
    std::uint64_t m_unitDeathToken = 0;
    std::uint64_t m_unitLeaveToken = 0;
};

}  // namespace battle
