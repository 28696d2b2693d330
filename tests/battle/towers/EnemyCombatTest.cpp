/*
 * Checks how an enemy fights by stepping a Battlefield in fixed frames and reading health,
 * animator triggers, bullets and positions afterwards. In melee, touching a unit sets
 * attackObstacle and AttackingUnit, which hold the enemy in place while its timer spaces the
 * blows; the lock goes when that unit dies. An archer instead stands while a target is in range
 * and shoots once its timer is full. The last group covers timed effects: slowing, pushing back,
 * weakening and burning. Expected frames and times follow from the step length, so changing a step
 * means working them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/pool/PoolSoldier.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/BulletScript.h"
#include "battle/weapons/HelperScript.h"
#include "battledata/Damage.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/battle/towers/TowerTestKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::BaseUnit;
using battle::DamageKind;
using battle::DamageMessage;
using battle::DamageResistance;
using battle::EnemyScript;
using battle::PoolSoldier;
using engine::Vector3;
using towertest::Battlefield;
using Shoot = frontend::AudioManager::ShootType;

// Quarters keep the frame counts of the blow timings easy to read.
constexpr double kQuarter = 0.25;

TEST(EnemyMelee, StrikesTheTouchedUnitAtOnceThenEveryIntervalAndOneFrameWithTheDamageHalfASecondLater) {
    Battlefield field;
    BaseUnit& gate = field.AddUnit("Gate", "Obstacle", {0.5f, 0}, 100);
    EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
    Battlefield::GiveBody(enemy, 0.5f);
    // Four seconds are 16 quarter frames, and the blow needs one frame more, so blows are 17
    // frames apart: 1, 18, 35.
    enemy.attackEverySec = 4.0f;
    enemy._attackDamage = 3;

    std::vector<int> blowFrames;
    std::vector<int> damageFrames;
    int health = 100;
    for (int frame = 1; frame <= 40; ++frame) {
        // Read before the step, so that a rise in the count is booked to the frame that caused it.
        const int blows = enemy._animator->TriggerCount("Attack");
        field.world.Step(kQuarter);
        if (enemy._animator->TriggerCount("Attack") != blows) blowFrames.push_back(frame);
        if (gate.Health() != health) {
            damageFrames.push_back(frame);
            health = gate.Health();
        }
    }
    // The timer keeps the value it had at the start of a frame: 4 s of standing, then one frame more.
    EXPECT_EQ(blowFrames, (std::vector<int>{1, 18, 35}));
    // The damage follows its blow by 0.5 s, which is two quarter frames: 1 + 2, 18 + 2 and 35 + 2.
    // Three hits of 3 take the gate from 100 to 91.
    EXPECT_EQ(damageFrames, (std::vector<int>{3, 20, 37}));
    EXPECT_EQ(gate.Health(), 91);
    EXPECT_TRUE(enemy.attackObstacle);
    EXPECT_FALSE(enemy._animator->GetBool("Walking"));
}

TEST(EnemyMelee, ABlowIsCloseRangeForASwordAndRangeForEveryOtherKind) {
    struct Case {
        Shoot kind;
        int healthAfter;  // of 20, a blow of 4 against CloseRange 0.5 and Range -1
    };
    for (const Case c : {Case{Shoot::SWORD, 18}, Case{Shoot::CLUB, 12}, Case{Shoot::BOW, 12}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Battlefield field;
        BaseUnit& unit = field.AddUnit("Post", "Tower", {0.5f, 0}, 20);
        // A resistance takes its share off a hit, and a negative one adds to it. A blow of 4 does
        // 4 * (1 - 0.5) = 2 as CloseRange, leaving 18, and 4 * (1 + 1) = 8 as Range, leaving 12.
        unit._damageResistances = {DamageResistance(DamageKind::CloseRange, 0.5f),
                                   DamageResistance(DamageKind::Range, -1.0f)};
        EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
        Battlefield::GiveBody(enemy, 0.5f);
        enemy._attackDamage = 4;
        enemy.ShootType = c.kind;
        // Three frames are just enough: the blow falls in frame 1 and its damage in frame 3.
        field.world.RunFor(0.75, kQuarter);
        EXPECT_EQ(unit.Health(), c.healthAfter);
    }
}

// The enemy walks up its lane, is stopped by the post, kills it and must then move on by itself.
TEST(EnemyMelee, AKillingBlowReleasesTheLockAndTheEnemyWalksOn) {
    Battlefield field;
    BaseUnit& post = field.AddUnit("Post", "Tower", {1.0f, 0}, 1);
    battle::LaneScript& lane = wavetest::MakeLane(field.world, "Lane", {{0, 0}, {4, 0}});
    EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
    Battlefield::GiveBody(enemy, 0.25f);
    enemy.AttachedLaneScript = &lane;
    enemy._speed = 1.0f;
    enemy._laneOffset = {0.0f, 0.0f, 0.0f};

    ASSERT_TRUE(field.StepUntil([&] { return enemy.attackObstacle; }));
    const float stoppedAt = enemy.GetTransform().Position().x;
    field.world.RunFor(0.25, kQuarter);
    EXPECT_FLOAT_EQ(enemy.GetTransform().Position().x, stoppedAt);

    ASSERT_TRUE(field.StepUntil([&] { return post.UnitIsDead(); }));
    // Checked without another step: the lock has to be gone in the same frame in which the post
    // dies.
    EXPECT_FALSE(enemy.attackObstacle);
    EXPECT_FALSE(enemy.AttackingUnit());
    field.world.RunFor(0.5, kQuarter);
    EXPECT_GT(enemy.GetTransform().Position().x, stoppedAt);
}

// An empty list allows every kind. A list that lacks the unit's kind stops the blows but not the
// lock, so the enemy stands idle in front of the unit until it is gone.
TEST(EnemyMelee, OnlyUnitsOfTheListedKindsAreStruckAndTheOthersHoldItUntilTheyGo) {
    struct Case {
        std::vector<PoolSoldier::SoldierType> canAttack;
        bool strikes;
    };
    const Case cases[] = {
        {{}, true},
        {{PoolSoldier::SoldierType::Bowman, PoolSoldier::SoldierType::Swordsman}, true},
        {{PoolSoldier::SoldierType::Crossbow}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canAttack.size());
        Battlefield field;
        BaseUnit& unit = field.AddUnit("Swordsman", "Obstacle", {0.5f, 0}, 10);
        unit._soldierType = PoolSoldier::SoldierType::Swordsman;
        EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
        Battlefield::GiveBody(enemy, 0.5f);
        enemy._canAttackSoldierType = c.canAttack;
        enemy.attackEverySec = 1.0f;
        // Several intervals of one second pass, so a missing blow means the unit is spared and not
        // that the timer is still running.
        field.world.RunFor(3.0, kQuarter);
        EXPECT_EQ(unit.Health() < 10, c.strikes);
        EXPECT_EQ(enemy._animator->TriggerCount("Attack") > 0, c.strikes);
        EXPECT_TRUE(enemy.attackObstacle);

        unit.KillExternally();  // no animation: its death event follows at once
        EXPECT_FALSE(enemy.attackObstacle);
    }
}

// The first unit's death event and its leaving both arrive while the enemy is already locked on
// the second. A release that did not check which unit is going would free the enemy from the wrong
// one.
TEST(EnemyMelee, ALockIsNotReleasedByTheDeathOrLeavingOfAUnitLockedBefore) {
    Battlefield field;
    BaseUnit& first = field.AddUnit("First", "Obstacle", {0.5f, 0}, 1);
    // The first unit plays its death for a second before telling its listeners, then goes a second later.
    auto& animator = first.GetObject().AddComponent<engine::Animator>();
    animator.parameters = {{"Hit", engine::AnimatorParameterType::Trigger},
                           {"Death", engine::AnimatorParameterType::Trigger}};
    // Having an animator is what delays the death event; a unit without one reports its death at
    // once.
    first._animator = &animator;
    // Turns false once the unit is destroyed. The plain reference must not be used after that
    // point.
    const engine::Ref<BaseUnit> firstRef(&first);
    // Half a unit beyond the spot the enemy is moved to later, the same gap as to the first unit.
    BaseUnit& second = field.AddUnit("Second", "Obstacle", {10.5f, 0}, 100);
    EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
    Battlefield::GiveBody(enemy, 0.5f);
    enemy.attackEverySec = 0.5f;

    // The first blow kills the first unit and releases the lock at once.
    field.world.RunFor(0.75, kQuarter);
    ASSERT_TRUE(first.UnitIsDead());
    EXPECT_FALSE(enemy.attackObstacle);

    // It comes to the second unit and locks on it before the first one's death event and leaving.
    enemy.GetTransform().SetPosition({10, 0});
    field.world.Step(kQuarter);
    ASSERT_TRUE(enemy.attackObstacle);
    ASSERT_TRUE(enemy.AttackingUnit() == &second);

    // Long enough for both late signals: one second of dying, then another until the unit goes.
    field.world.RunFor(2.5, kQuarter);
    EXPECT_FALSE(firstRef);  // died, told its listeners and went
    EXPECT_TRUE(enemy.attackObstacle);
    EXPECT_TRUE(enemy.AttackingUnit() == &second);
    EXPECT_LT(second.Health(), 100);
}

TEST(EnemyMelee, ADeadEnemyTakesNoLock) {
    Battlefield field;
    EnemyScript& enemy = field.AddEnemy("Raider", {0, 0}, 10);
    Battlefield::GiveBody(enemy, 0.5f);
    field.world.Step(kQuarter);
    wavetest::Kill(enemy);
    // Added only after the kill, so the first contact already meets a dead enemy and no earlier
    // lock can be left over.
    field.AddUnit("Post", "Tower", {0.5f, 0}, 10);
    field.world.Step(kQuarter);
    EXPECT_FALSE(enemy.attackObstacle);
    EXPECT_FALSE(enemy.AttackingUnit());
}

// An archer at the origin with a range of 4 and a shot each second. The tests add their own
// targets, and bullets start from the muzzle, a child object 0.25 along x.
class EnemyShots : public ::testing::Test {
protected:
    EnemyShots() {
        enemy = &field.AddEnemy("Archer", {0, 0}, 10);
        enemy->_canShoot = true;
        enemy->_shootingRange = 4.0f;
        enemy->attackEverySec = 1.0f;
        enemy->_attackDamage = 2;
        enemy->areaDamage = 0.3f;
        // The enemy gets a raw pointer; the field keeps the template.
        enemy->_bulletScript = field.bulletTemplate.get();
        engine::Object& muzzle = field.world.GetEngine().CreateObject("Bow", &enemy->GetTransform());
        muzzle.GetTransform().SetLocalPosition({0.25f, 0, 0});
        enemy->shootingStartTransform = &muzzle.GetTransform();
    }

    Battlefield field;
    EnemyScript* enemy = nullptr;
};

// Unlike a melee blow, the first shot is not immediate. The timer reaches 1.0 only at the end of
// the fourth quarter frame, so the bullet appears in the fifth, after 1.25 s.
TEST_F(EnemyShots, ATowerInRangeIsShotOnceTheStandingTimerHasReachedTheInterval) {
    field.AddUnit("Tower", "Tower", {3, 0}, 10);
    for (int frame = 1; frame <= 4; ++frame) field.world.Step(kQuarter);
    EXPECT_TRUE(field.Bullets().empty());
    field.world.Step(kQuarter);  // the timer read 1.0 at the start of this frame
    ASSERT_EQ(field.Bullets().size(), 1u);

    const battle::BulletScript& shot = *field.Bullets()[0];
    EXPECT_EQ(field.BulletTargets(), std::vector<std::string>{"Tower"});
    EXPECT_EQ(shot.BulletDamage(), 2);
    EXPECT_FLOAT_EQ(shot._areaDamage, 0.3f);
    EXPECT_EQ(shot._senderTag, "Enemy");
    EXPECT_FLOAT_EQ(shot._shootingDistance, 4.0f);
    EXPECT_FALSE(shot.CanHitObstacles);
    EXPECT_EQ(shot._startPosition, Vector3(0.25f, 0, 0));
    ASSERT_TRUE(enemy->GetComponent<battle::LookAtTarget>()->InterimTarget());
    EXPECT_EQ(enemy->GetComponent<battle::LookAtTarget>()->InterimTarget()->Name(), "Tower");
    EXPECT_FALSE(enemy->_animator->GetBool("Walking"));
}

// The wall is farther away than the tower, 3 against 2, so it is chosen for being an obstacle and
// not for its distance. The 1.25 s are the five frames a first shot takes.
TEST_F(EnemyShots, AnObstacleInRangeWinsOverATowerAndMayBeHit) {
    enemy->_canShotAtObstacles = true;
    field.AddUnit("Tower", "Tower", {2, 0}, 10);
    field.AddUnit("Wall", "Obstacle", {0, 3}, 10);
    field.world.RunFor(1.25, kQuarter);
    ASSERT_EQ(field.BulletTargets(), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(field.Bullets()[0]->CanHitObstacles);
    EXPECT_TRUE(enemy->shootAtObstacle);
    EXPECT_EQ(enemy->GetComponent<battle::LookAtTarget>()->InterimTarget()->Name(), "Wall");
}

// At 4.5 the tower lies beyond the range of 4. Two seconds would be enough for a shot if the timer
// ran without a target.
TEST_F(EnemyShots, NothingInRangeMeansNoStandingAndNoTimer) {
    field.AddUnit("Tower", "Tower", {4.5f, 0}, 10);
    field.world.RunFor(2.0, kQuarter);
    EXPECT_TRUE(field.Bullets().empty());
    EXPECT_FLOAT_EQ(enemy->attackCounter, 0.0f);
}

// "Hidden" is left out by its layer and "Wrong" because a tag that merely starts with "Tower" does
// not count. "First" wins over the nearer "Second", so the search goes by collider order and not
// by distance.
TEST(HelperScript, FindsTheFirstColliderWithExactlyTheTagOnTheLayersQueriesSee) {
    Battlefield field;
    field.AddUnit("Hidden", "Tower", {1, 0}, 10).GetObject().SetLayer(engine::Physics::IgnoreRaycastLayer);
    field.AddUnit("Wrong", "Towers", {1, 0}, 10);
    field.AddUnit("First", "Tower", {2, 0}, 10);
    field.AddUnit("Second", "Tower", {0.5f, 0}, 10);
    field.world.Step(kQuarter);
    // The z of 5 plays no part: only x and y count for the range.
    const auto found = battle::HelperScript::SeeIfTargetInRange({0, 0, 5}, 2.0f, "Tower");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name(), "First");
    EXPECT_FALSE(battle::HelperScript::SeeIfTargetInRange({0, 0}, 2.0f, "Obstacle"));
}

// One frame has already run when a test begins, with the speed set before it.
class EnemyEffects : public ::testing::Test {
protected:
    EnemyEffects() {
        enemy = &field.AddEnemy("Raider", {0, 0}, 100);
        enemy->_speed = 1.0f;
        field.world.Step(towertest::kFrame);
    }
    Battlefield field;
    EnemyScript* enemy = nullptr;
};

// An ending slow restores _initialSpeed, not the speed found when it began. The first slow runs
// from 0 to 1 s and the second from 0.5 to 1.5 s, so at 1 s the speed is full although the second
// is not over.
TEST_F(EnemyEffects, EverySlowGivesTheFullSpeedBackAtItsOwnEnd) {
    const float full = enemy->_initialSpeed;
    enemy->SlowDownInPercentage(0.4f, 1.0f);
    // The first argument is the share of speed that remains, not the share taken away.
    EXPECT_FLOAT_EQ(enemy->_speed, full * 0.4f);
    field.world.RunFor(0.5, towertest::kFrame);
    enemy->SlowDownInPercentage(0.5f, 1.0f);
    field.world.RunFor(0.5, towertest::kFrame);
    EXPECT_FLOAT_EQ(enemy->_speed, full);  // the first ended while the second still runs

    // A negative time gives a slow no end of its own, but the second slow's end at 1.5 s still
    // lifts it.
    enemy->SlowDownInPercentage(0.25f, -1.0f);
    field.world.RunFor(0.5, towertest::kFrame);  // the second slow's end gives the speed back too
    EXPECT_FLOAT_EQ(enemy->_speed, full);
    // No other slow is pending now, so this one lasts until ResetSpeed.
    enemy->SlowDownInPercentage(0.25f, -1.0f);
    field.world.RunFor(5.0, towertest::kFrame);
    EXPECT_FLOAT_EQ(enemy->_speed, full * 0.25f);
    enemy->ResetSpeed();
    EXPECT_FLOAT_EQ(enemy->_speed, full);
}

// The direction is normalized: (3, 4) has length 5 and becomes (0.6, 0.8). A force of 4 over 0.5 s
// makes 2 units, so the enemy moves by (1.2, 1.6). Its z of 3 ends at 0.
TEST_F(EnemyEffects, APushBackMovesAlongTheDirectionWhateverTheSpeedAndHoldsTheEnemy) {
    enemy->GetTransform().SetPosition({1, 1, 3});
    enemy->PushBack({3, 4}, 4.0f, 0.5f);
    EXPECT_TRUE(enemy->_enemyIsPushedBack);
    field.world.RunFor(0.5, towertest::kFrame);
    EXPECT_FALSE(enemy->_enemyIsPushedBack);
    const Vector3 at = enemy->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.0f + 1.2f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f + 1.6f, 1e-4f);
    EXPECT_EQ(at.z, 0.0f);

    enemy->PushBack({0, 0}, 4.0f, 0.5f);  // no direction: held, but not moved
    field.world.RunFor(0.5, towertest::kFrame);
    EXPECT_EQ(enemy->GetTransform().Position(), at);

    // With no time to run, the push is over when the call returns, without a step.
    enemy->PushBack({1, 0}, 4.0f, 0.0f);
    EXPECT_FALSE(enemy->_enemyIsPushedBack);
}

// While weakened, Range and CloseRange hits of 2 do 4 each, even though the enemy's own Range
// resistance would halve the hit; the Trap hit stays at 2. That leaves 90.
TEST_F(EnemyEffects, WeakeningDoublesRangeAndCloseRangeHitsUntilTheFirstOneEnds) {
    enemy->_damageResistances = {DamageResistance(DamageKind::Range, 0.5f)};
    enemy->_startDamageResistances = enemy->_damageResistances;
    enemy->WeakenEnemy(5.0f, 99.0f);
    enemy->HurtCharacter(DamageMessage(2, DamageKind::Range));
    enemy->HurtCharacter(DamageMessage(2, DamageKind::CloseRange));
    enemy->HurtCharacter(DamageMessage(2, DamageKind::Trap));
    EXPECT_EQ(enemy->Health(), 100 - 4 - 4 - 2);

    field.world.RunFor(2.0, towertest::kFrame);
    enemy->WeakenEnemy(5.0f, 0.0f);  // ends with the first one
    // Brings the total to 5.125 s, just past the first weakening's end at 5 s, while the second
    // alone would last until 7 s.
    field.world.RunFor(3.125, towertest::kFrame);
    enemy->HurtCharacter(DamageMessage(2, DamageKind::Range));
    // The enemy's own Range resistance of 0.5 is back, so the hit of 2 does 1.
    EXPECT_EQ(enemy->Health(), 90 - 1);
    // The list to return to must survive a weakening that starts during another; saving the
    // weakened values over it would make them permanent.
    ASSERT_EQ(enemy->_startDamageResistances.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->_startDamageResistances[0].Percentage(), 0.5f);
}

// A time of 5 s over five hits puts them 1 s apart, the first at once and the last at 4 s. Each
// does 4 * (1 - 0.5) = 2.
TEST_F(EnemyEffects, ABurnHitsFiveTimesSpreadOverItsTimeThroughTheCloseRangeResistance) {
    enemy->_damageResistances = {DamageResistance(DamageKind::CloseRange, 0.5f)};
    std::vector<double> hitTimes;
    const double start = engine::Time::GameTime();
    // Taken before the burn starts, because the first hit lands inside the call and is noticed in
    // frame 0 before any step.
    int health = enemy->Health();
    enemy->RepeatedDamge(5.0f, 4);
    for (int frame = 0; frame <= 56; ++frame) {
        if (enemy->Health() != health) {
            hitTimes.push_back(engine::Time::GameTime() - start);
            EXPECT_EQ(health - enemy->Health(), 2);
            health = enemy->Health();
        }
        field.world.Step(towertest::kFrame);
    }
    EXPECT_EQ(hitTimes, (std::vector<double>{0.0, 1.0, 2.0, 3.0, 4.0}));
}

}  // namespace
