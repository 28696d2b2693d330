/*
 * Runs a melee attacker on a small simulated battlefield, frame by frame, and checks which enemies
 * it lists, when it strikes and what a blow takes. Enemies enter the list by the start-up scan, by
 * EnemyInReach or by hurting the unit, and the way in decides whether an entry leaves at the
 * enemy's death. Several tests run one frame first so that the attacker has started, then list
 * enemies by hand. Time moves in quarter seconds, and the wait since the last blow, or since the
 * start, decides the frame in which a blow falls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/weapons/AttackScript.h"
#include "battledata/Damage.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMask.h"
#include "tests/battle/weapons/WeaponsTestKit.h"

namespace {

using battle::AttackScript;
using battle::DamageKind;
using battle::DamageMessage;
using battle::EnemyScript;
using engine::Object;
using engine::Ref;
using engine::Vector3;
using weapontest::Battlefield;
using weapontest::kFrame;

// Keeps the list's order and its duplicates, so that tests can compare both. An entry whose enemy
// object has been removed shows as "<gone>" instead of being dereferenced.
std::vector<std::string> Names(const AttackScript& attack) {
    std::vector<std::string> names;
    for (const Ref<EnemyScript>& enemy : attack.CloseEnemies())
        names.push_back(enemy ? enemy->Name() : std::string("<gone>"));
    return names;
}

// Counts strikes by the animator trigger they fire. The name is read from the attacker, so the
// count still fits when a test changes the trigger.
int Blows(const AttackScript& attack) {
    return attack._animator->TriggerCount(attack._attackTrigger);
}

TEST(AttackScript, StrikesAtOnceAfterIdleTimeThenOnceMoreThanItsIntervalHasPassed) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    // The wait runs on while no enemy is listed, so after 5 s the 1 s interval is long over and
    // the next listed enemy is struck in the following frame.
    field.world.RunFor(5.0, kFrame);  // idle: nobody in reach
    // Out of reach by now: once listed, an enemy is struck wherever it stands.
    auto& enemy = field.AddEnemy("Raider", {3.0f, 0.0f, 0.0f}, 100);
    attack.EnemyInReach(enemy);

    // Health is noted after each frame to pin down the exact frame. In the fifth, exactly 1.0 s
    // has passed since the first blow; that is not more than the interval, so health stays at 99.
    std::vector<int> health;
    for (int frame = 0; frame < 6; ++frame) {
        field.world.Step(kFrame);
        health.push_back(enemy.Health());
    }
    // The first frame after it is listed, then the first frame with more than 1 s since (1.25 s).
    EXPECT_EQ(health, (std::vector<int>{99, 99, 99, 99, 99, 98}));
    EXPECT_EQ(Blows(attack), 2);
    // Turned towards the enemy: 0 degrees to it, plus 90.
    EXPECT_NEAR(attack.GetTransform().ZAngle(), 90.0f, 1e-4f);
}

TEST(AttackScript, StrikesWithItsDamageAsACloseRangeHitAndItsOwnTrigger) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    attack._damage = 4;
    attack._attackTrigger = "Strike";
    // Resists close-range hits by half: 4 becomes 2.
    auto& enemy = field.AddEnemy("Raider", {0.0f, -2.0f, 0.0f}, 20);
    // The two resistances differ so that the kind of the blow shows in the result: 4 halved takes
    // 20 to 18, while a blow counted as Range would not be halved.
    enemy._damageResistances = {battle::DamageResistance(DamageKind::Range, 1.0f),
                                battle::DamageResistance(DamageKind::CloseRange, 0.5f)};
    field.world.Step(kFrame);
    attack.EnemyInReach(enemy);
    // Together with the frame before, 1.25 s have passed at the last of these four frames. That is
    // the first time above the 1 s interval, so exactly one blow falls.
    field.world.RunFor(1.0, kFrame);
    EXPECT_EQ(enemy.Health(), 18);
    EXPECT_EQ(attack._animator->TriggerCount("Strike"), 1);
    EXPECT_EQ(attack._animator->TriggerCount("Attack"), 0);
    EXPECT_NEAR(attack.GetTransform().ZAngle(), 0.0f, 1e-4f);  // -90 degrees to it, plus 90
}

TEST(AttackScript, ListsTheEnemiesInReachWhenItStartsInQueryOrder) {
    Battlefield field;
    constexpr int kEnemyLayer = 8;
    field.AddEnemy("First", {0.5f, 0.0f, 0.0f}, 10, 0.25f, kEnemyLayer);
    // The circle sits on a child object, yet the entry is the enemy on the parent, so the scan
    // must look upwards from the collider it finds.
    field.AddEnemy("On a child", {-0.5f, 0.0f, 0.0f}, 10, 0.25f, kEnemyLayer, true);
    field.AddEnemy("Other layer", {0.3f, 0.0f, 0.0f}, 10, 0.25f, kEnemyLayer + 1);
    // Reached only through the object's scale (reach 1 times 2).
    field.AddEnemy("Far by scale", {2.1f, 0.0f, 0.0f}, 10, 0.25f, kEnemyLayer);
    // Out of reach once the circle's offset moves the search centre to x = 0.5.
    field.AddEnemy("Behind the offset", {-2.0f, 0.0f, 0.0f}, 10, 0.25f, kEnemyLayer);
    field.AddEnemy("Dead", {0.6f, 0.0f, 0.0f}, 0, 0.25f, kEnemyLayer);

    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f, engine::LayerMask::Of(kEnemyLayer).bits);
    // Scale and offset have to be in place before the first frame, because the scan runs at
    // start-up and is not repeated for later changes here.
    attack.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    attack.GetComponent<engine::CircleCollider>()->offset = {0.5f, 0.0f};

    field.world.Step(kFrame);
    EXPECT_EQ(Names(attack), (std::vector<std::string>{"First", "On a child", "Far by scale"}));
}

TEST(AttackScript, WithoutACircleColliderLogsItsErrorAndStillFightsWhatJoinsLater) {
    Battlefield field;
    field.AddEnemy("Standing by", {0.2f, 0.0f, 0.0f}, 10);
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f, 0xFFFFFFFFu, false);
    field.world.Step(kFrame);
    EXPECT_TRUE(
        field.world.Logged(engine::LogLevel::Error, "AttackScript/Start: no circle collider found on Guard"));
    // "Standing by" is well within the reach of 1, but the scan depends on the circle collider and
    // lists nobody without it.
    EXPECT_TRUE(attack.CloseEnemies().empty());

    auto& enemy = field.AddEnemy("Raider", {0.0f, 0.5f, 0.0f}, 10);
    attack.EnemyInReach(enemy);
    field.world.RunFor(1.25, kFrame);
    EXPECT_EQ(enemy.Health(), 9);
}

TEST(AttackScript, ShowsItsReachOnTheUnitsRangeCircle) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.75f);
    field.world.Step(kFrame);
    EXPECT_EQ(attack._baseUnit->RangeCircle()->radius, 1.75f);
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(AttackScript, TakesTheFightingValuesOfACloseRangeSoldierType) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    const auto type = std::make_shared<battle::SoldierTypeObject>(battle::SoldierTypeObject::Values{
        .Kind = DamageKind::CloseRange, .AttackDistance = 1.5f, .AttackFrequency = 0.5f, .AttackDamage = 4});
    // No frame runs after this call, so the values apply at once. The attack distance has to
    // arrive in both the attacker's own radius and the circle component.
    attack.AssignSoldierAttributes(type);
    EXPECT_EQ(attack._attackFrequency, 0.5f);
    EXPECT_EQ(attack._damage, 4);
    EXPECT_EQ(attack.ColliderRadius(), 1.5f);
    EXPECT_EQ(attack.GetComponent<engine::CircleCollider>()->radius, 1.5f);
}

TEST(AttackScript, EnemiesListedByContactOrScanLeaveAtTheirDeathEveryEntryOfThem) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    field.world.Step(kFrame);
    auto& twice = field.AddEnemy("Twice", {3.0f, 0.0f, 0.0f}, 5);
    auto& other = field.AddEnemy("Other", {-3.0f, 0.0f, 0.0f}, 5);
    attack.EnemyInReach(twice);
    attack.EnemyInReach(other);
    // Listing by contact does not look for an earlier entry, so the same enemy can stand in the
    // list twice.
    attack.EnemyInReach(twice);
    EXPECT_EQ(Names(attack), (std::vector<std::string>{"Twice", "Other", "Twice"}));

    // 10 damage against 5 health kills, and both entries are gone before another frame runs: the
    // death notice works within this call.
    twice.HurtCharacter(DamageMessage(10, DamageKind::Range));
    EXPECT_EQ(Names(attack), std::vector<std::string>{"Other"});
    attack.RemoveEnemyFromList(twice);  // no longer listed: nothing to remove
    EXPECT_EQ(Names(attack), std::vector<std::string>{"Other"});
}

TEST(AttackScript, EnemiesThatHurtTheUnitJoinOnceAndWithoutADeathSubscription) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    field.world.Step(kFrame);
    auto& listed = field.AddEnemy("Listed", {3.0f, 0.0f, 0.0f}, 5);
    auto& striker = field.AddEnemy("Striker", {0.5f, 3.0f, 0.0f}, 5);
    attack.EnemyInReach(listed);

    battle::BaseUnit& unit = *attack._baseUnit;
    // The four hits of 1 leave the unit 6 of its 10 health, so it stays alive and its own death
    // plays no part.
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &listed);   // already listed
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), nullptr);   // no attacker
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &striker);  // joins, though out of reach
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &striker);  // once only
    EXPECT_EQ(Names(attack), (std::vector<std::string>{"Listed", "Striker"}));

    // Its entry stays when it dies: nothing told the attacker.
    striker.HurtCharacter(DamageMessage(10, DamageKind::Range));
    EXPECT_EQ(Names(attack), (std::vector<std::string>{"Listed", "Striker"}));
}

// A corpse or a removed enemy at the head of the list must not end the unit's fighting.
TEST(AttackScript, PassesOverDeadAndRemovedEnemiesToStrikeTheLiveOnes) {
    struct Case {
        const char* name;
        bool removeCorpse;
    };
    for (const Case c : {Case{"corpse still lying there", false}, Case{"corpse removed", true}}) {
        SCOPED_TRACE(c.name);
        Battlefield field;
        auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
        field.world.Step(kFrame);
        auto& striker = field.AddEnemy("Striker", {0.0f, 3.0f, 0.0f}, 5);
        auto& behind = field.AddEnemy("Behind", {0.0f, -3.0f, 0.0f}, 50);
        // Being hurt puts the striker at the head of the list without a death subscription, so its
        // entry outlives it and stands in front of "Behind".
        attack._baseUnit->RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &striker);
        attack.EnemyInReach(behind);
        const Ref<Object> corpse(striker.GetObject());
        striker.HurtCharacter(DamageMessage(10, DamageKind::Range));  // killed by something else
        if (c.removeCorpse) {
            field.world.RunFor(2.25, kFrame);
            ASSERT_FALSE(corpse);
        }

        // Read only now, because "Behind" can already have been struck while the corpse was
        // waiting to be removed.
        const int before = behind.Health();
        field.world.RunFor(1.25, kFrame);
        EXPECT_EQ(behind.Health(), before - 1);
        if (!c.removeCorpse) {
            // Health is not held at zero: 5 minus 10 stays -5, and another blow would lower it
            // further.
            EXPECT_EQ(striker.Health(), -5);  // the corpse takes no blow
        }
        EXPECT_EQ(Names(attack), std::vector<std::string>{"Behind"});
    }
}

TEST(AttackScript, ListsNoEnemyThatIsAlreadyDead) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    field.world.Step(kFrame);
    auto& corpse = field.AddEnemy("Corpse", {0.0f, 3.0f, 0.0f}, 5);
    corpse.HurtCharacter(DamageMessage(10, DamageKind::Range));
    // The ways into the list are tried one after the other while the corpse still exists, so it is
    // the enemy's death that keeps it out, not an empty reference.
    attack.EnemyInReach(corpse);
    attack.UnitGotAttacked(&corpse);
    attack.AppendCloseEnemy(corpse);
    EXPECT_TRUE(attack.CloseEnemies().empty());
}

TEST(AttackScript, KeepsStrikingWhileItsUnitDiesUntilTheObjectGoes) {
    Battlefield field;
    auto& attack = field.AddMelee("Guard", {0.0f, 0.0f, 0.0f}, 1.0f);
    attack._attackFrequency = 0.5f;
    const Ref<Object> guard(attack.GetObject());
    field.world.Step(kFrame);
    auto& enemy = field.AddEnemy("Raider", {0.0f, 3.0f, 0.0f}, 100);
    attack.EnemyInReach(enemy);
    // Without an attacker, this kills the unit and adds nobody to the list, which leaves the
    // raider as the only target.
    attack._baseUnit->RemoveHealth(DamageMessage(100, DamageKind::Range), nullptr);

    field.world.RunFor(1.5, kFrame);  // the unit's death animation and removal take 2 s
    ASSERT_TRUE(guard);
    EXPECT_EQ(enemy.Health(), 98);  // struck at 0.5 s and 1.25 s after the unit's death
    field.world.RunFor(2.0, kFrame);
    ASSERT_FALSE(guard);
    // More blows can fall between the last check and the removal, so the comparison starts from
    // the health found once the object is gone.
    const int afterRemoval = enemy.Health();
    field.world.RunFor(2.0, kFrame);
    EXPECT_EQ(enemy.Health(), afterRemoval);
}

}  // namespace
