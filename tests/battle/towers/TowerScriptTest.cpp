/*
 * Drives towers through whole frames and checks whom they aim at, how a shot is armed, how
 * ammunition counts, and how soldiers and taps act on them. A test builds its own Battlefield,
 * adds a tower and usually some enemies, steps the world in frames of an eighth of a second, and
 * reads the result from the tower and the bullets in the scene. The bullets have speed zero and
 * stay where they are made, so their number is the number of shots so far, and their targets show
 * in order whom the tower chose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/towers/TowerScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/BulletScript.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/towers/TowerTestKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::EnemyScript;
using battle::TowerScript;
using engine::LogLevel;
using engine::Vector3;
using towertest::Battlefield;
using towertest::kFrame;
using Sort = battle::TowerScript::SortType;

struct EnemyAt {
    std::string name;
    Vector3 at;
    // Zero makes an enemy that is dead from the first frame on.
    int health;
};

TEST(TowerTargets, TheFirstShotGoesToTheEnemyTheSortRulePicks) {
    struct Case {
        const char* what;
        Sort sort;
        std::vector<EnemyAt> enemies;  // in registry order; the tower stands at the origin, range 2
        std::string target;            // "" for no shot at all
    };
    // Two rows probe the range of 2. Edge at exactly 2.0 still counts, while Deep is only 1.5 away
    // on the plane but the square root of 1.5² + 1.5², about 2.12, in space, and so is out. The
    // two Strongest rows hold the same enemies in opposite order, to show that health decides and
    // not the place in the registry.
    const Case cases[] = {
        {"closest takes the nearest",
         Sort::Closest,
         {{"Far", {1.5f, 0}, 50}, {"Near", {0, 1.0f}, 50}},
         "Near"},
        {"strongest takes the LOWEST health",
         Sort::Strongest,
         {{"Thirty", {1, 0}, 30}, {"Eighty", {0, 1.5f}, 80}},
         "Thirty"},
        {"strongest, listed the other way",
         Sort::Strongest,
         {{"Eighty", {0, 1.5f}, 80}, {"Thirty", {1, 0}, 30}},
         "Thirty"},
        {"weakest takes the HIGHEST health",
         Sort::Weakest,
         {{"Thirty", {1, 0}, 30}, {"Eighty", {0, 1.5f}, 80}},
         "Eighty"},
        {"default takes the first found",
         Sort::Default,
         {{"Far", {1.5f, 0}, 50}, {"Near", {0, 1.0f}, 50}},
         "Far"},
        {"out of range is left alone", Sort::Default, {{"Out", {2.5f, 0}, 50}, {"In", {1.9f, 0}, 50}}, "In"},
        {"exactly at the range is listed and chosen", Sort::Closest, {{"Edge", {2.0f, 0}, 50}}, "Edge"},
        {"depth counts in the distance", Sort::Closest, {{"Deep", {0, 1.5f, 1.5f}, 50}}, ""},
        {"nobody in range, no shot", Sort::Closest, {{"Out", {0, -3.0f}, 50}}, ""},
        {"a dead enemy is never a target",
         Sort::Strongest,
         {{"Dead", {0, 1}, 0}, {"Alive", {1, 0}, 90}},
         "Alive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battlefield field;
        TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 1.0f, c.sort);
        // The order of these calls is the order in the registry, and the Default rule depends on
        // it: Far at 1.5 wins over Near at 1.0 because it was added first.
        for (const EnemyAt& e : c.enemies) field.AddEnemy(e.name, e.at, e.health);
        field.world.Step(kFrame);

        if (c.target.empty()) {
            EXPECT_TRUE(field.Bullets().empty());
            EXPECT_FALSE(tower.CurrentTarget());
            // Without a target no shot is spent and no interval begins, so the tower stays ready.
            EXPECT_TRUE(tower.canShootAgain);
        } else {
            EXPECT_EQ(field.BulletTargets(), std::vector<std::string>{c.target});
            ASSERT_TRUE(tower.CurrentTarget());
            EXPECT_EQ(tower.CurrentTarget()->Name(), c.target);
            ASSERT_TRUE(tower.GetComponent<battle::LookAtTarget>()->Target);
            EXPECT_EQ(tower.GetComponent<battle::LookAtTarget>()->Target->Name(), c.target);
        }
        EXPECT_EQ(field.world.Problems(), "");
    }
}

// Second stands nearer, at 0.5 against 1.5, so a switch to the closest enemy after the first shot
// would show in the list of targets.
TEST(TowerTargets, DefaultStaysOnItsTargetUntilItLeavesTheRange) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 1.0f, Sort::Default);
    EnemyScript& first = field.AddEnemy("First", {1.5f, 0}, 50);
    field.AddEnemy("Second", {0, 0.5f}, 50);
    field.world.Step(kFrame);
    ASSERT_TRUE(field.StepUntil([&] { return field.Bullets().size() == 2; }));
    EXPECT_EQ(field.BulletTargets(), (std::vector<std::string>{"First", "First"}));

    // At 3.0 First is beyond the range of 2. The tower drops it before its next shot, which leaves
    // Second as the one enemy on the list.
    first.GetTransform().SetPosition({3.0f, 0});
    ASSERT_TRUE(field.StepUntil([&] { return field.Bullets().size() == 3; }));
    EXPECT_EQ(field.BulletTargets().back(), "Second");
    EXPECT_EQ(tower.InRangeEnemies.size(), 1u);
}

// The two range checks differ at the border: an enemy is listed at a distance up to and including
// the range, but kept as target only strictly inside it. At exactly 2.0 the enemy is therefore
// listed and shot, dropped, and then listed and shot again.
TEST(TowerTargets, ATargetAtExactlyTheRangeIsDroppedAtTheNextRefreshAndTakenAgainAFrameLater) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 1.0f, Sort::Closest);
    field.AddEnemy("Edge", {2.0f, 0}, 50);
    field.world.Step(kFrame);
    ASSERT_EQ(field.Bullets().size(), 1u);

    // The frame in which the tower is ready again: the target is not strictly inside, so it goes.
    ASSERT_TRUE(field.StepUntil([&] { return tower.canShootAgain; }));
    // The tower became ready during the step before, so this is the first frame in which it checks
    // its target again. The frame goes into dropping it, and no shot is fired.
    field.world.Step(kFrame);
    EXPECT_EQ(field.Bullets().size(), 1u);
    EXPECT_TRUE(tower.InRangeEnemies.empty());
    EXPECT_FALSE(tower.CurrentTarget());

    // The next refresh lists it again and fires.
    field.world.Step(kFrame);
    EXPECT_EQ(field.BulletTargets(), (std::vector<std::string>{"Edge", "Edge"}));
}

TEST(TowerTargets, AnEnemyThatDiedInRangeIsNeverShotAgain) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 1.0f, Sort::Default);
    // Under the Default rule First would be kept as long as it stays in range, so its death is the
    // one thing that can move the second shot to Second.
    EnemyScript& first = field.AddEnemy("First", {1.0f, 0}, 10);
    field.AddEnemy("Second", {0, 1.5f}, 10);
    field.world.Step(kFrame);
    ASSERT_EQ(field.BulletTargets(), std::vector<std::string>{"First"});

    wavetest::Kill(first);  // its body lies there for two seconds, still in range and still listed
    // The Ref turns false once the body is removed. Checking it after the second shot proves that
    // the tower passed over a body still lying there, and not over an empty place.
    const engine::Ref<EnemyScript> body(&first);
    // The interval of one second ends before the two seconds of the body are over, so the second
    // shot falls while it is still in range.
    ASSERT_TRUE(field.StepUntil([&] { return field.Bullets().size() == 2; }));
    ASSERT_TRUE(body);
    EXPECT_EQ(field.BulletTargets(), (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(tower.InRangeEnemies.size(), 1u);
    EXPECT_EQ(tower.InRangeEnemies[0]->Name(), "Second");
}

TEST(TowerShots, AShotIsArmedFromTheMuzzleWithTheTowersValuesThenTheIntervalRunsOnGameTime) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {1, 1}, 3.0f, 1.0f, Sort::Closest);
    tower.shootDamage = 7;
    tower.areaDamage = 0.75f;
    field.AddEnemy("Raider", {2, 1}, 50);
    field.world.Step(kFrame);

    const std::vector<battle::BulletScript*> bullets = field.Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    const battle::BulletScript& shot = *bullets[0];
    EXPECT_EQ(shot.BulletDamage(), 7);
    EXPECT_FLOAT_EQ(shot._areaDamage, 0.75f);
    EXPECT_EQ(shot._senderTag, "Tower");
    EXPECT_FLOAT_EQ(shot._shootingDistance, 3.0f);
    EXPECT_FALSE(shot.CanHitObstacles);
    // The tower stands at (1, 1) and its muzzle child 0.5 above it, which gives (1, 1.5, 0). A
    // shot from the tower's own position would start at y = 1.
    EXPECT_EQ(shot._startPosition, Vector3(1, 1.5f, 0));
    EXPECT_EQ(tower.GetComponent<battle::BaseUnit>()->_animator->TriggerCount("Shoot"), 1);
    EXPECT_FALSE(tower.canShootAgain);
    EXPECT_FLOAT_EQ(tower.GetComponent<battle::BaseUnit>()->RangeCircle()->radius, 3.0f);

    // Paused, the interval stands still.
    engine::Time::SetTimeScale(0.0f);
    field.world.RunFor(3.0, kFrame);
    EXPECT_EQ(field.Bullets().size(), 1u);
    // The scale is set through a static function and not on the field, so it has to go back to 1
    // here before the interval can run on.
    engine::Time::SetTimeScale(1.0f);
    field.world.RunFor(1.0, kFrame);  // the interval ends in the routines of this last frame
    EXPECT_EQ(field.Bullets().size(), 1u);
    // Eight frames of 0.125 make up the interval of 1 second, but in the eighth the tower becomes
    // ready too late to shoot. The second bullet therefore comes in the ninth.
    field.world.Step(kFrame);
    EXPECT_EQ(field.Bullets().size(), 2u);
}

TEST(TowerShots, AmmunitionRunsOutAndEachReloadTickGivesOneShot) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 0.25f, Sort::Closest);
    // The first step runs the set-up that starts the reload, so count, maximum and reload time
    // have to be in place before it.
    tower.m_iAmmonition = 3;
    tower.m_iAmmonitionMax = 3;
    tower.m_fAmmonitionReloadTimeSec = 2;
    // The event object moves into the tower, which owns it from then on. The shared vector lets
    // the test go on reading what it recorded.
    auto reported = std::make_shared<std::vector<int>>();
    tower.m_liAmmonitionChangedEvent.push_back(std::make_unique<towertest::RecordingIntegerEvent>(reported));
    field.AddEnemy("Raider", {1, 0}, 1000);

    // Long enough for three shots 0.25 seconds apart, and still short of the first reload tick at
    // 2 seconds.
    field.world.RunFor(1.5, kFrame);
    EXPECT_EQ(*reported, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(field.Bullets().size(), 3u);

    field.world.RunFor(4.0, kFrame);  // ticks at 2 and 4 seconds after set-up, each fired at once
    // A tick adds one shot, reported as 1, and the waiting tower fires it in turn, reported as 0.
    // The 5.5 seconds so far hold two ticks, so the bullets come to 3 + 2 = 5.
    EXPECT_EQ(*reported, (std::vector<int>{2, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(field.Bullets().size(), 5u);
    EXPECT_EQ(tower.m_iAmmonition, 0);
}

TEST(TowerShots, AFullTowersTicksAddAndReportNothing) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 0.25f, Sort::Closest);
    tower.m_iAmmonition = 2;
    tower.m_iAmmonitionMax = 2;
    tower.m_fAmmonitionReloadTimeSec = 1;
    auto reported = std::make_shared<std::vector<int>>();
    tower.m_liAmmonitionChangedEvent.push_back(std::make_unique<towertest::RecordingIntegerEvent>(reported));
    // No enemy is on the field, so no shot lowers the count. The one-second ticks that fall in
    // this time all meet a count of 2 out of 2 and must not call the event.
    field.world.RunFor(5.0, kFrame);
    EXPECT_TRUE(reported->empty());
    EXPECT_EQ(tower.m_iAmmonition, 2);
}

TEST(TowerShots, AReloadTimeOfZeroRefillsOneShotPerFrame) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 0.25f, Sort::Closest);
    tower.m_iAmmonition = 0;
    tower.m_iAmmonitionMax = 3;
    tower.m_fAmmonitionReloadTimeSec = 0;
    auto reported = std::make_shared<std::vector<int>>();
    tower.m_liAmmonitionChangedEvent.push_back(std::make_unique<towertest::RecordingIntegerEvent>(reported));
    field.world.Step(kFrame);  // set-up starts the reload
    field.world.Step(kFrame);
    EXPECT_EQ(*reported, std::vector<int>{1});
    // Three more frames for the two shots still missing: the count goes to 2, then to 3, and the
    // last frame finds the tower full and reports nothing.
    field.world.Step(kFrame);
    field.world.Step(kFrame);
    field.world.Step(kFrame);
    EXPECT_EQ(*reported, (std::vector<int>{1, 2, 3}));
}

TEST(TowerShots, UnlimitedAmmunitionKeepsCountingDownAndReporting) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 0.25f, Sort::Closest);
    auto reported = std::make_shared<std::vector<int>>();
    tower.m_liAmmonitionChangedEvent.push_back(std::make_unique<towertest::RecordingIntegerEvent>(reported));
    field.AddEnemy("Raider", {1, 0}, 1000);
    ASSERT_TRUE(field.StepUntil([&] { return field.Bullets().size() == 3; }));
    // The test leaves the ammunition at its default. One shot takes one away and the first report
    // is -2, so the count began at -1, and going further below zero does not stop the tower.
    EXPECT_EQ(*reported, (std::vector<int>{-2, -3, -4}));
}

TEST(TowerSoldiers, AStationedTypeArmsTheTowerAndATypeWithoutABulletIsRefused) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 2.0f, Sort::Closest);
    // Switched off by hand, so that it shows which of the two calls below switches the tower on.
    tower.towerIsActive = false;
    const auto noBullet = std::make_shared<battle::SoldierTypeObject>(battle::SoldierTypeObject::Values{
        .SoldierType = battle::PoolSoldier::SoldierType::Crossbow, .AttackDamage = 9});
    tower.AssignSoldierAttributesToTower(noBullet);
    EXPECT_TRUE(field.world.Logged(LogLevel::Error, "Soldier Crossbow has no bullet script"));
    EXPECT_FALSE(tower.towerIsActive);
    // The refused type brings a damage of 9. A value still at 1 shows that the bullet is checked
    // before the damage is taken over.
    EXPECT_EQ(tower.shootDamage, 1);
    EXPECT_EQ(tower.currentSoldierTypeObject, nullptr);

    const auto ballista = std::make_shared<battle::SoldierTypeObject>(
        battle::SoldierTypeObject::Values{.SoldierType = battle::PoolSoldier::SoldierType::Ballista,
                                          .AttackDistance = 5.5f,
                                          .AttackFrequency = 3.0f,
                                          .AttackDamage = 4,
                                          .AreaDamage = 1.25f,
                                          .Ammonition = 6,
                                          .MaxAmmonition = 8,
                                          .AmmonitionReloadTimeSec = 7,
                                          .BulletScript = field.bulletTemplate.get()});
    tower.AssignSoldierAttributesToTower(ballista);
    EXPECT_TRUE(tower.towerIsActive);
    EXPECT_EQ(tower.currentSoldierTypeObject, ballista);
    EXPECT_TRUE(tower.bullet == field.bulletTemplate.get());
    EXPECT_EQ(tower.shootDamage, 4);
    EXPECT_FLOAT_EQ(tower.shootingDistance, 5.5f);
    // AttackFrequency is used as the seconds between two shots and not as shots per second: 3.0
    // gives an interval of 3 seconds, in place of the 2.0 set above.
    EXPECT_FLOAT_EQ(tower.shootEverySec, 3.0f);
    EXPECT_FLOAT_EQ(tower.areaDamage, 1.25f);
    EXPECT_EQ(tower.m_iAmmonition, 6);
    EXPECT_EQ(tower.m_iAmmonitionMax, 8);
    EXPECT_EQ(tower.m_fAmmonitionReloadTimeSec, 7);
}

// Both arguments stop the shooting at once and take the soldier away. They differ in
// towerIsDisabled: true leaves it false, so a new soldier wakes the tower, while false sets it and
// the tower stays silent even with a new soldier.
TEST(TowerSoldiers, SwitchingOffSilencesTheTowerEitherWayAndOnlyANewSoldierWakesAnEnabledOne) {
    struct Case {
        bool enable;
        bool disabledAfter;
        bool shootsAfterNewSoldier;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(c.enable ? "DisableInteraction(true)" : "DisableInteraction(false)");
        Battlefield field;
        engine::Object& poolObject = field.world.Create("Pool");
        poolObject.SetActive(false);  // the pool wakes with its types
        auto& pool = poolObject.AddComponent<battle::PoolScript>();
        pool._untrainedSoldier = std::make_shared<battle::SoldierTypeObject>(
            battle::SoldierTypeObject::Values{.SoldierType = battle::SoldierType::Untrained});
        pool._disabledSoldier = std::make_shared<battle::SoldierTypeObject>(
            battle::SoldierTypeObject::Values{.SoldierType = battle::SoldierType::Disabled});
        poolObject.SetActive(true);
        TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 0.25f, Sort::Closest);
        auto& picture = field.world.Create("Slot").AddComponent<battle::PoolSoldier>();
        picture._activatedImage = &picture.GetObject().AddComponent<engine::SpriteRenderer>();
        tower.towerPoolSoldier = &picture;
        field.AddEnemy("Raider", {1, 0}, 1000);
        field.world.Step(kFrame);
        ASSERT_EQ(field.Bullets().size(), 1u);

        tower.DisableInteraction(c.enable);
        EXPECT_EQ(tower.towerIsDisabled, c.disabledAfter);
        EXPECT_FALSE(tower.towerIsActive);
        EXPECT_EQ(picture.ActiveSoldier(), pool.DisabledSoldier()) << "the tower shows the empty soldier";
        EXPECT_TRUE(picture._activatedImage->IsEnabled()) << "with its full picture";
        // Two seconds are eight intervals of 0.25, with the enemy still in range, so a tower that
        // had stayed active would have added bullets.
        field.world.RunFor(2.0, kFrame);
        EXPECT_EQ(field.Bullets().size(), 1u);

        // The type needs a bullet, since one without is refused. Without it the tower would stay
        // silent in both cases and the test could not tell them apart.
        tower.AssignSoldierAttributesToTower(std::make_shared<battle::SoldierTypeObject>(
            battle::SoldierTypeObject::Values{.AttackDistance = 2.0f,
                                              .AttackFrequency = 0.25f,
                                              .BulletScript = field.bulletTemplate.get()}));
        field.world.RunFor(1.0, kFrame);
        // One second is four intervals, so a woken tower adds to its first bullet. The test
        // compares whether it shoots and not how often.
        EXPECT_EQ(field.Bullets().size() > 1u, c.shootsAfterNewSoldier);
    }
}

// The tap on a tower stationed on a figure is tested with the figures (it opens the figure's popup).
TEST(TowerSoldiers, ATapOnATowerNoFigurePlacedRunsItsTapEvents) {
    Battlefield field;
    TowerScript& tower = field.AddTower("Tower", {0, 0}, 2.0f, 1.0f, Sort::Closest);
    auto runs = std::make_shared<std::vector<std::string>>();
    tower.m_liClickOnSoldierEvents.push_back(std::make_unique<towertest::RecordingEvent>(runs));
    field.world.Step(kFrame);

    tower.OnMouseDown();
    tower.OnMouseDown();
    // A tap runs the list once, with the tower's transform as the emitter; that is where the name
    // in the recorded text comes from.
    EXPECT_EQ(*runs, (std::vector<std::string>{"event on Tower", "event on Tower"}));
}

}  // namespace
