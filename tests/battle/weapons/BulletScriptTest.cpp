/*
 * Fires bullets at marks, enemies and units on a simulated battlefield and checks their flight,
 * their turning, whom they hurt and how they end. A bullet is inert until ShootAtEnemyToPoint arms
 * it, and that call already makes the first move and turn, using the time of the last frame. Tests
 * that depend on this step therefore run a frame before arming. Contact tests instead use speed 0
 * and a far mark, so that touching something is the only thing that can end the bullet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/BulletScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "tests/battle/weapons/WeaponsTestKit.h"

namespace {

using battle::BulletScript;
using engine::Object;
using engine::Ref;
using engine::Vector3;
using weapontest::Battlefield;
using weapontest::kFrame;

// The linger time is about a third of a second, which quarter-second frames could only place
// between 0.25 and 0.5 s. A 64th is also exact in binary, so sums of frames carry no rounding
// error.
constexpr double kFineFrame = 1.0 / 64.0;

// Depth is compared exactly because the flight sets it to 0 outright, while x and y come from
// step-by-step movement and may be off by rounding.
void ExpectAt(const BulletScript& bullet, Vector3 expected) {
    const Vector3 p = bullet.GetTransform().Position();
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_EQ(p.z, expected.z);
}

TEST(BulletScript, FliesTowardsItsTargetInThePlaneAtItsSpeedWithoutOvershooting) {
    Battlefield field;
    field.world.Step(kFrame);  // the frame time the arming step moves by
    Object& target = field.AddMark("Target", {2.5f, 0.0f, 3.0f});
    // Speed 4 over a 0.25 s frame gives steps of 1. The third step has only 0.5 left to the target
    // and is cut short there, at 2.5.
    auto& bullet = field.AddBullet({0.0f, 0.0f, 1.0f}, 4.0f);

    // The first step of the flight runs while the shooter arms the bullet.
    bullet.ShootAtEnemyToPoint(3, 0.0f, &target.GetTransform(), "Tower", 10.0f, false);
    ExpectAt(bullet, {1.0f, 0.0f, 0.0f});
    field.world.Step(kFrame);
    ExpectAt(bullet, {2.0f, 0.0f, 0.0f});
    field.world.Step(kFrame);
    ExpectAt(bullet, {2.5f, 0.0f, 0.0f});

    // Flying at depth 0, it never sits on a target at another depth: it keeps following it.
    field.world.RunFor(2.0, kFrame);
    // These 2 s are far longer than the linger time of a bullet that has arrived. It survives
    // because the target's depth of 3 counts when arrival is judged.
    ASSERT_TRUE(Ref<Object>(bullet.GetObject()));
    ExpectAt(bullet, {2.5f, 0.0f, 0.0f});
    target.GetTransform().SetPosition({2.5f, 1.0f, 3.0f});
    field.world.Step(kFrame);
    ExpectAt(bullet, {2.5f, 1.0f, 0.0f});
}

TEST(BulletScript, TakesTheArmingValuesAndItsStartPosition) {
    Battlefield field;
    Object& target = field.AddMark("Target", {5.0f, 0.0f, 0.0f});
    // Speed 0 keeps the arming step from moving the bullet. The start position keeps its depth of
    // 3, although the flight itself runs at depth 0.
    auto& bullet = field.AddBullet({1.0f, 2.0f, 3.0f}, 0.0f);
    bullet.ShootAtEnemyToPoint(7, 1.5f, &target.GetTransform(), "Enemy", 6.0f, true);
    EXPECT_EQ(bullet.BulletDamage(), 7);
    EXPECT_EQ(bullet._areaDamage, 1.5f);
    EXPECT_TRUE(bullet._shootingTransform == Ref<engine::Transform>(&target.GetTransform()));
    EXPECT_EQ(bullet._senderTag, "Enemy");
    EXPECT_EQ(bullet._shootingDistance, 6.0f);
    EXPECT_TRUE(bullet.CanHitObstacles);
    EXPECT_EQ(bullet._startPosition, Vector3(1.0f, 2.0f, 3.0f));
}

// The share of the turn made in a frame is the rate times 0.25, limited to 1: rate 8 gives 2 and
// rate 4 gives 1, both a full turn, while rate 1 gives a quarter.
TEST(BulletScript, TurnsTowardsItsTargetByItsTurningRate) {
    struct Case {
        const char* name;
        Vector3 target;
        float rotationSpeed;
        float expectedAngle;
        engine::Quaternion expectedRotation;
    };
    const Case cases[] = {
        // A rate times frame time of 1 or more reaches the goal at once: a + 90 degrees about z.
        {"straight up, at once", {0.0f, 10.0f, 0.0f}, 8.0f, 90.0f, engine::Quaternion::FromZ(180.0f)},
        {"left, at once", {-10.0f, 0.0f, 0.0f}, 4.0f, 180.0f, engine::Quaternion::FromZ(270.0f)},
        // A quarter of the way from the start rotation.
        {"straight up, eased",
         {0.0f, 10.0f, 0.0f},
         1.0f,
         90.0f,
         battle::Nlerp(engine::Quaternion::Identity(), engine::Quaternion::FromZ(180.0f), 0.25f)},
        // The turning state starts at 0 degrees, so a target straight to the right sets no new goal and
        // the bullet keeps its unturned rotation.
        {"right, no new goal", {10.0f, 0.0f, 0.0f}, 8.0f, 0.0f, engine::Quaternion::Identity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battlefield field;
        field.world.Step(kFrame);
        Object& target = field.AddMark("Target", c.target);
        auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 0.0f);
        bullet.rotationSpeed = c.rotationSpeed;
        // The arming call is the only turn made, as no frame runs after it. Speed 0 keeps the
        // bullet at the origin, so the direction to the target stays exact.
        bullet.ShootAtEnemyToPoint(1, 0.0f, &target.GetTransform(), "Tower", 20.0f, false);
        // The angle holds the direction to the target without the added 90 degrees, and holds it
        // in full even when the rotation has gone only a quarter of the way.
        EXPECT_FLOAT_EQ(bullet.angle, c.expectedAngle);
        EXPECT_NEAR(battle::AngleBetween(bullet.GetTransform().Rotation(), c.expectedRotation), 0.0f, 1e-3f);
    }
}

TEST(BulletScript, OutOfRangeInThePlaneIsDestroyedAtOnce) {
    Battlefield field;
    field.world.Step(kFrame);
    Object& target = field.AddMark("Target", {10.0f, 0.0f, 0.0f});
    // Armed at depth 5: only the distance in the plane counts against the range.
    auto& bullet = field.AddBullet({0.0f, 0.0f, 5.0f}, 4.0f);
    const Ref<Object> object(bullet.GetObject());
    bullet.ShootAtEnemyToPoint(1, 0.0f, &target.GetTransform(), "Tower", 1.5f, false);
    ASSERT_TRUE(object);
    ExpectAt(bullet, {1.0f, 0.0f, 0.0f});  // 1 from the start: within range
    field.world.Step(kFrame);              // 2 from the start: beyond it, gone at the end of this frame
    EXPECT_FALSE(object);
}

TEST(BulletScript, LingersForAThirdOfASecondWhenItsTargetIsReachedOrGone) {
    struct Case {
        const char* name;
        bool destroyTarget;
    };
    for (const Case c : {Case{"target reached without contact", false}, Case{"target vanished", true}}) {
        SCOPED_TRACE(c.name);
        Battlefield field;
        field.world.Step(kFineFrame);
        Object& target = field.AddMark("Target", {0.5f, 0.0f, 0.0f});
        // At speed 64 a fine frame covers 1 unit, so the bullet reaches the mark 0.5 away while
        // being armed. At speed 1 it covers only a 64th and is still under way when its target
        // goes.
        auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, c.destroyTarget ? 1.0f : 64.0f);
        const Ref<Object> object(bullet.GetObject());
        bullet.ShootAtEnemyToPoint(1, 0.0f, &target.GetTransform(), "Tower", 20.0f, false);
        if (c.destroyTarget) engine::Destroy(target);
        field.world.Step(kFineFrame);  // reached: the flight sees it now; gone: at the end of this frame
        field.world.Step(kFineFrame);  // gone: the flight sees it now
        const Vector3 heldAt = bullet.GetTransform().Position();

        // The two runs enclose the delay: the bullet must still exist after 0.26 s and be gone
        // 0.06 s later.
        field.world.RunFor(0.26, kFineFrame);
        ASSERT_TRUE(object);
        EXPECT_EQ(bullet.GetTransform().Position(), heldAt);  // it hangs where it is meanwhile
        field.world.RunFor(0.06, kFineFrame);
        EXPECT_FALSE(object);
    }
}

// Who a bullet hurts when it touches something, by the shooter's tag and the obstacle switch.
TEST(BulletScript, HurtsWhatItTouchesByTheShootersTag) {
    // The kind selects the component that holds the health, and the tag is what the bullet goes
    // by. They are separate so that a unit can appear as a tower, an obstacle or untagged.
    enum class Target { Enemy, Unit };
    struct Case {
        const char* name;
        const char* senderTag;  // nullptr: never armed
        bool canHitObstacles;
        const char* otherTag;
        Target kind;
        bool hurt;
    };
    const Case cases[] = {
        {"a tower's bullet hurts an enemy", "Tower", false, "Enemy", Target::Enemy, true},
        {"a tower's bullet passes other towers", "Tower", false, "Tower", Target::Unit, false},
        {"a tower's bullet passes obstacles", "Tower", false, "Obstacle", Target::Unit, false},
        {"an enemy's bullet passes other enemies", "Enemy", false, "Enemy", Target::Enemy, false},
        {"an enemy's bullet hurts a tower", "Enemy", false, "Tower", Target::Unit, true},
        {"an enemy's bullet passes obstacles", "Enemy", false, "Obstacle", Target::Unit, false},
        {"an obstacle shooter's bullet hurts obstacles", "Enemy", true, "Obstacle", Target::Unit, true},
        {"untagged things are never hit", "Tower", true, "Untagged", Target::Unit, false},
        {"a bullet never armed hits nothing", nullptr, true, "Enemy", Target::Enemy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battlefield field;
        // Enemies and units are different types, so this lambda, called on the spot, creates the
        // right one and returns a reader for its health. The reader refers to the object itself,
        // which survives the single hit of 3.
        auto health = [&]() -> std::function<int()> {
            if (c.kind == Target::Enemy) {
                auto& enemy = field.AddEnemy("Other", {0.0f, 0.0f, 0.0f}, 10);
                enemy.GetObject().SetTag(c.otherTag);
                return [&enemy] { return enemy.Health(); };
            }
            auto& unit = field.AddUnit("Other", c.otherTag, {0.0f, 0.0f, 0.0f}, 10);
            return [&unit] { return unit.Health(); };
        }();
        // The mark is 100 away and the range is 200, so a bullet at speed 0 neither arrives nor
        // runs out of range.
        Object& far = field.AddMark("Far", {100.0f, 0.0f, 0.0f});
        // The circles of 0.25 and 0.05 overlap at a distance of 0.1, so contact comes in the first
        // frame and only the rules decide about harm.
        auto& bullet = field.AddBullet({0.1f, 0.0f, 0.0f}, 0.0f);
        const Ref<Object> object(bullet.GetObject());
        if (c.senderTag != nullptr)
            bullet.ShootAtEnemyToPoint(3, 0.0f, &far.GetTransform(), c.senderTag, 200.0f, c.canHitObstacles);

        field.world.Step(kFrame);
        EXPECT_EQ(health(), c.hurt ? 7 : 10);
        EXPECT_EQ(static_cast<bool>(object), !c.hurt);  // spent on impact, flying on otherwise
    }
}

// The touched enemy takes the direct hit and, being in the circle, the area hit as well: 20 - 3 -
// 3 = 14. "Near" begins 0.65 - 0.25 = 0.4 away, inside the circle of 0.5 but clear of the bullet,
// and takes 3 once.
TEST(BulletScript, AreaHitHurtsEnemiesInTheCircleAndTheTouchedOneTwice) {
    Battlefield field;
    auto& touched = field.AddEnemy("Touched", {0.1f, 0.0f, 0.0f}, 20);
    auto& near = field.AddEnemy("Near", {0.65f, 0.0f, 0.0f}, 20);  // collider within 0.5 of the bullet
    auto& away = field.AddEnemy("Away", {2.0f, 0.0f, 0.0f}, 20);   // outside the circle
    auto& tower = field.AddUnit("Tower", "Tower", {0.0f, 0.65f, 0.0f}, 20);        // the shooter's tag
    auto& obstacle = field.AddUnit("Gate", "Obstacle", {-0.65f, 0.0f, 0.0f}, 20);  // never hurt by the area
    Object& bare = field.AddMark("Bare", {0.0f, -0.65f, 0.0f});  // tagged "Enemy" but no enemy on it
    // The tag alone lets this mark through the area's choice of targets, so the missing enemy
    // component has to be passed over without a problem being reported.
    bare.SetTag("Enemy");
    bare.AddComponent<engine::CircleCollider>().radius = 0.25f;
    Object& far = field.AddMark("Far", {100.0f, 0.0f, 0.0f});
    auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 0.0f);
    // Obstacles are allowed here, yet the gate stays at 20: the switch applies to direct contact
    // and not to the area.
    bullet.ShootAtEnemyToPoint(3, 0.5f, &far.GetTransform(), "Tower", 200.0f, true);

    field.world.Step(kFrame);
    EXPECT_EQ(touched.Health(), 14);
    EXPECT_EQ(near.Health(), 17);
    EXPECT_EQ(away.Health(), 20);
    EXPECT_EQ(tower.Health(), 20);
    EXPECT_EQ(obstacle.Health(), 20);
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(BulletScript, EnemyBulletAreaHurtsTowersButNeitherObstaclesNorEnemies) {
    Battlefield field;
    auto& gate = field.AddUnit("Gate", "Obstacle", {0.1f, 0.0f, 0.0f}, 20);  // touched: hit directly only
    auto& tower = field.AddUnit("Tower", "Tower", {0.0f, 0.65f, 0.0f}, 20);  // in the circle
    auto& other = field.AddEnemy("Other", {-0.65f, 0.0f, 0.0f}, 20);         // the shooter's own side
    Object& far = field.AddMark("Far", {100.0f, 0.0f, 0.0f});
    auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 0.0f);
    bullet.ShootAtEnemyToPoint(3, 0.5f, &far.GetTransform(), "Enemy", 200.0f, true);

    field.world.Step(kFrame);
    // The gate is in the circle as well as touched, so 17 instead of 14 shows that the area left
    // it out.
    EXPECT_EQ(gate.Health(), 17);
    EXPECT_EQ(tower.Health(), 17);
    EXPECT_EQ(other.Health(), 20);
}

TEST(BulletScript, ReportsTheImpactAndRunsItsDestroyEvents) {
    Battlefield field;
    auto& enemy = field.AddEnemy("Raider", {0.2f, 0.1f, 0.0f}, 10);
    Object& far = field.AddMark("Far", {100.0f, 0.0f, 0.0f});
    auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 0.0f);
    // The test shares ownership of this record, because the bullet owns the event and takes it
    // along when it is destroyed.
    auto runs = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> order;
    bullet._liDestroyEvents.push_back(std::make_unique<weapontest::RecordingEvent>(runs));
    std::vector<Vector3> impacts;
    bullet.OnDestroyAt.Subscribe([&](Vector3 at) {
        impacts.push_back(at);
        // Noting how many events have run at the moment of impact fixes the order: 0 means the
        // impact is reported before the destroy events.
        order.push_back("impact, events run: " + std::to_string(runs->size()));
    });
    bullet.ShootAtEnemyToPoint(3, 0.0f, &far.GetTransform(), "Tower", 200.0f, false);

    field.world.Step(kFrame);
    EXPECT_EQ(enemy.Health(), 7);
    // One contact gives one report. The size is asserted first because the next line reads the
    // first element.
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0], Vector3(0.2f, 0.1f, 0.0f));  // where the enemy stands, not the bullet
    EXPECT_EQ(*runs, std::vector<std::string>{"Bullet"});
    EXPECT_EQ(order, std::vector<std::string>{"impact, events run: 0"});
}

TEST(BulletScript, IsSpentByItsFirstHitEvenWhenItTouchesSeveralAtOnce) {
    Battlefield field;
    auto& first = field.AddEnemy("First", {0.1f, 0.0f, 0.0f}, 10);
    auto& second = field.AddEnemy("Second", {-0.1f, 0.0f, 0.0f}, 10);
    Object& far = field.AddMark("Far", {100.0f, 0.0f, 0.0f});
    auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 0.0f);
    bullet.ShootAtEnemyToPoint(3, 0.0f, &far.GetTransform(), "Tower", 200.0f, false);

    field.world.Step(kFrame);
    // Only the sum is checked, since which of the two is met first does not matter: one hit of 3
    // leaves 17 of 20, two would leave 14.
    EXPECT_EQ(first.Health() + second.Health(), 17);
}

TEST(BulletScript, HitsTheFirstSuitableThingOnItsWayRatherThanItsTarget) {
    Battlefield field;
    field.world.Step(kFrame);
    auto& target = field.AddEnemy("Target", {4.0f, 0.0f, 0.0f}, 10);
    auto& inTheWay = field.AddEnemy("In the way", {2.0f, 0.0f, 0.0f}, 10);
    auto& bullet = field.AddBullet({0.0f, 0.0f, 0.0f}, 4.0f);
    // Arming moves the bullet to x = 1 and the next frame to x = 2, right onto the enemy in
    // between, so it is spent before it gets to x = 4.
    bullet.ShootAtEnemyToPoint(3, 0.0f, &target.GetTransform(), "Tower", 20.0f, false);

    field.world.RunFor(1.0, kFrame);
    EXPECT_EQ(inTheWay.Health(), 7);
    EXPECT_EQ(target.Health(), 10);
}

}  // namespace
