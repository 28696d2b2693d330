// The battle's scene utilities: impact effects that bullets leave, timed removal, varied scenery, the
// list check and the tower placement pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/towers/TowerScript.h"
#include "battle/utilities/CreateOnDeathEvent.h"
#include "battle/utilities/DestroyAfterSeconds.h"
#include "battle/utilities/ListExtensions.h"
#include "battle/utilities/RandomEnableSceneObjectsScript.h"
#include "battle/utilities/RandomSizeAdjustment.h"
#include "battle/utilities/TowerPlatform.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/CodeScenes.h"
#include "engine/ui/Button.h"
#include "tests/battle/towers/TowerTestKit.h"
#include "tests/battle/weapons/WeaponsTestKit.h"

namespace {

using battle::CreateOnDeathEvent;
using engine::LogLevel;
using engine::Object;
using engine::Ref;
using engine::Vector3;

// Sixty-fourths are exact in float and double.
constexpr double kFine = 1.0 / 64.0;

// The roots of the active scene with this name.
std::vector<Object*> RootsNamed(engine::testing::World& world, const std::string& name) {
    // The pointers do not own their objects and go stale when the world removes them. Roots
    // already marked for destruction are left out, since they can still be in the scene's list.
    std::vector<Object*> found;
    for (const auto& root : world.GetEngine().ActiveScene().Roots())
        if (root->Name() == name && !root->IsBeingDestroyed()) found.push_back(root.get());
    return found;
}

// A bullet that leaves a spark, fired from the origin at 4 units a second.
struct Shot {
    // The spark template is made outside the world, so it is no root of the scene and RootsNamed
    // counts only the copies a bullet leaves.
    Shot() {
        spark = Object::Make("Spark");
        spark->AddComponent<engine::SpriteRenderer>();
        bullet = &field.AddBullet({0.0f, 0.0f, 0.0f}, 4.0f);
        impact = &bullet->GetObject().AddComponent<CreateOnDeathEvent>();
        impact->_templateToCreate = spark.get();
    }

    // Declared before the field and so destroyed after it: the impact component keeps a plain
    // pointer to this template for as long as the world lives.
    std::unique_ptr<Object> spark;
    weapontest::Battlefield field;
    // Owned by the field's world. Both pointers are stale once the bullet has gone, so tests take
    // a Ref to the bullet before stepping.
    battle::BulletScript* bullet = nullptr;
    CreateOnDeathEvent* impact = nullptr;
};

TEST(CreateOnDeathEvent, AnImpactEffectShowsWhereTheBulletHitAndIsGoneAfterItsLifetime) {
    Shot shot;
    auto& enemy = shot.field.AddEnemy("Raider", {2.0f, 1.0f, 0.0f}, 50, 0.25f);
    // The enemy is about 2.24 units away and the bullet flies 4 units a second, so it hits after
    // little more than half a second, well within its range of 20. One damage takes 50 to 49.
    shot.bullet->ShootAtEnemyToPoint(1, 0.0f, &enemy.GetTransform(), "Tower", 20.0f, false);
    const Ref<Object> bullet(shot.bullet->GetObject());
    double elapsed = 0.0;
    // Stops in the very frame in which the bullet goes, so the effect's lifetime can be counted
    // from there. The limit of two seconds ends the loop if the bullet never hits.
    while (bullet && elapsed < 2.0) {
        shot.field.world.Step(kFine);
        elapsed += kFine;
    }
    ASSERT_FALSE(bullet) << "the bullet hit";
    ASSERT_EQ(enemy.Health(), 49);

    const std::vector<Object*> sparks = RootsNamed(shot.field.world, "Spark");
    // An assertion, not an expectation, because front() below needs an element.
    ASSERT_EQ(sparks.size(), 1u);
    const Ref<Object> spark(sparks.front());
    EXPECT_EQ(spark->GetTransform().Position(), (Vector3{2.0f, 1.0f, 0.0f})) << "at the enemy it hit";
    // With the bullet as its parent, the effect would vanish together with it.
    EXPECT_EQ(spark->Parent(), nullptr);

    // 0.4 s of game time: 25 sixty-fourths are 0.39, 26 are 0.41.
    shot.field.world.RunFor(25 * kFine, kFine);
    EXPECT_TRUE(spark) << "still shown at 0.39 s";
    // The 26th frame passes 0.4 s, so the removal is pinned down to a single frame.
    shot.field.world.Step(kFine);
    EXPECT_FALSE(spark) << "gone at 0.41 s";
    EXPECT_EQ(shot.field.world.Problems(), "");
}

TEST(CreateOnDeathEvent, ABulletThatGoesWithoutAHitLeavesNoEffect) {
    // The ways a bullet can end without hitting; each must leave the scene free of sparks.
    enum class Ending { OutOfRange, TargetGone, SceneLoad };
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {
        {"out of range", Ending::OutOfRange},
        {"its target gone", Ending::TargetGone},
        {"its scene unloaded in flight", Ending::SceneLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shot;
        engine::testing::CodeScenes scenes;
        // An empty scene at index 0. Loading it unloads the scene that holds the bullet.
        scenes.Add("next", [] { return std::vector<std::unique_ptr<Object>>{}; });
        shot.field.world.GetEngine().SetSceneSource(&scenes);
        // Eight units take two seconds at this speed, and the run below lasts about one, so the
        // bullet cannot arrive in any of the cases.
        Object& mark = shot.field.AddMark("Mark", {8.0f, 0.0f, 0.0f});
        // With a range of 1 the bullet is spent after a quarter of a second; with 20 only the
        // other two endings can stop it.
        shot.bullet->ShootAtEnemyToPoint(1, 0.0f, &mark.GetTransform(), "Tower",
                                         c.ending == Ending::OutOfRange ? 1.0f : 20.0f, false);
        const Ref<Object> bullet(shot.bullet->GetObject());
        // One frame in flight first, so that the target or the scene goes while the bullet is
        // already under way.
        shot.field.world.Step(kFine);
        if (c.ending == Ending::TargetGone) engine::Destroy(mark);
        if (c.ending == Ending::SceneLoad) shot.field.world.GetEngine().LoadScene(0);
        shot.field.world.RunFor(1.0, kFine);
        ASSERT_FALSE(bullet);
        EXPECT_TRUE(RootsNamed(shot.field.world, "Spark").empty()) << "no effect at the origin or anywhere";
        EXPECT_EQ(shot.field.world.Problems(), "");
    }
}

TEST(CreateOnDeathEvent, MissingPiecesAreReported) {
    {
        engine::testing::World world;
        // The component needs a bullet beside it to learn of a hit; on a plain object it reports
        // this at start.
        world.Create("Rock").AddComponent<CreateOnDeathEvent>();
        world.Step();
        EXPECT_TRUE(
            world.Logged(LogLevel::Error,
                         "CreateOnDeathEvent: no BulletScript on its object, so no impact effect is left"));
    }
    {
        Shot shot;
        // Cleared before the first step. The hit itself must still count, so the enemy loses its
        // one health even though no effect can be made.
        shot.impact->_templateToCreate = nullptr;
        auto& enemy = shot.field.AddEnemy("Raider", {0.5f, 0.0f, 0.0f}, 50, 0.25f);
        shot.bullet->ShootAtEnemyToPoint(1, 0.0f, &enemy.GetTransform(), "Tower", 20.0f, false);
        shot.field.world.RunFor(1.0, kFine);
        EXPECT_EQ(enemy.Health(), 49);
        EXPECT_TRUE(shot.field.world.Logged(
            LogLevel::Error, "CreateOnDeathEvent: no _templateToCreate is set, so no impact effect is left"));
    }
}

TEST(DestroyAfterSeconds, RemovesItsObjectAfterItsSecondsOfGameTime) {
    // The lifetime runs in game time while the world is stepped in real time, so each case gives
    // real times on either side of the expected removal.
    struct Case {
        const char* name;
        float seconds;
        float timeScale;
        double realBefore;  // real seconds after its start at which it is still there
        double realGone;    // and by which it is gone
    };
    // At double speed 0.4 game seconds take 0.2 real ones: after one step of 0.125 the game clock
    // shows 0.25, after two 0.5. At scale zero no amount of real time is enough, and the negative
    // realGone marks that it never goes.
    const Case cases[] = {
        {"the default 5 seconds", 5.0f, 1.0f, 4.75, 5.25},
        {"0.4 seconds at double speed", 0.4f, 2.0f, 0.125, 0.25},
        {"nothing moves while time stands still", 1.0f, 0.0f, 30.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::Time::SetTimeScale(c.timeScale);
        world.Step(0.125);
        Object& object = world.Create("Smoke");
        auto& timer = object.AddComponent<battle::DestroyAfterSeconds>();
        // The default case leaves the field alone, so it tests the component's own 5 seconds and
        // not a value written here.
        if (c.seconds != 5.0f) timer.secondsUntilDestroy = c.seconds;
        const Ref<Object> smoke(object);
        world.Step(0.125);  // it starts
        world.RunFor(c.realBefore, 0.125);
        EXPECT_TRUE(smoke);
        if (c.realGone < 0.0) continue;
        // RunFor counts from the present moment, so only the difference is run: 5.25 - 4.75 = 0.5
        // s in the first case.
        world.RunFor(c.realGone - c.realBefore, 0.125);
        EXPECT_FALSE(smoke);
    }
}

// Scenery with `count` children named "Tree 0", "Tree 1", ..., all shown.
Object& MakeGrove(engine::testing::World& world, int count) {
    // A count of 0 gives scenery without children, which the case table below uses.
    Object& grove = world.Create("Grove");
    for (int i = 0; i < count; ++i)
        world.GetEngine().CreateObject("Tree " + std::to_string(i), &grove.GetTransform());
    return grove;
}

// Returns child indices in ascending order, judged by each child's own active flag and not by
// whether its parent is shown.
std::vector<std::size_t> Shown(const Object& parent) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).ActiveSelf()) shown.push_back(i);
    return shown;
}

TEST(RandomEnableSceneObjectsScript, ShowsOneChildChosenUniformlyAndHidesTheRest) {
    // A fixed seed makes the 400 draws the same on every run, so the bounds below cannot fail now
    // and then.
    engine::testing::World world(3);
    Object& grove = MakeGrove(world, 4);
    auto& script = grove.AddComponent<battle::RandomEnableSceneObjectsScript>();
    std::map<std::size_t, int> times;
    for (int draw = 0; draw < 400; ++draw) {
        // Each draw starts from the result of the one before. If the earlier child were not hidden
        // again, two would be showing.
        script.EnableRandomChildSceneObject();
        const std::vector<std::size_t> shown = Shown(grove);
        ASSERT_EQ(shown.size(), 1u);
        ++times[shown.front()];
    }
    // A child that was never drawn has no entry in the map and would slip past the loop below.
    ASSERT_EQ(times.size(), 4u);
    for (const auto& [child, n] : times) {
        // Each of the four should come up about 100 times in 400 draws, with a standard deviation
        // near 8.7. A margin of 40 allows chance but catches a child that is clearly favoured.
        EXPECT_GT(n, 60) << "Tree " << child;
        EXPECT_LT(n, 140) << "Tree " << child;
    }

    // Without children there is nothing to choose, and the call neither fails nor reports a
    // problem.
    Object& empty = world.Create("Clearing");
    empty.AddComponent<battle::RandomEnableSceneObjectsScript>().EnableRandomChildSceneObject();
    EXPECT_EQ(world.Problems(), "");
}

TEST(RandomEnableSceneObjectsScript, ShowsSeveralDifferentChildrenAtMostAsManyAsThereAre) {
    struct Case {
        int children;
        int numToEnable;
        std::size_t shown;
    };
    // The number asked for is held between zero and the number of children: 7 of 5 shows 5, and -3
    // shows none.
    const Case cases[] = {{5, 2, 2}, {5, 1, 1}, {5, 5, 5}, {5, 7, 5}, {5, 0, 0}, {5, -3, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numToEnable) + " of " + std::to_string(c.children));
        engine::testing::World world(5);
        Object& grove = MakeGrove(world, c.children);
        auto& script = grove.AddComponent<battle::RandomEnableSceneObjectsScript>();
        std::set<std::size_t> everShown;
        // Enough draws for every child to turn up. Even with one of five shown at a time, a given
        // child is missed 50 times in a row with a chance of 0.8 to the 50th, about 0.00001.
        for (int draw = 0; draw < 50; ++draw) {
            script.EnableMultipleChildSceneObjects(c.numToEnable);
            const std::vector<std::size_t> shown = Shown(grove);
            ASSERT_EQ(shown.size(), c.shown);
            everShown.insert(shown.begin(), shown.end());
        }
        // When nothing is shown the set stays empty while there may still be five children, so the
        // comparison would not hold.
        if (c.shown > 0) {
            EXPECT_EQ(everShown.size(), static_cast<std::size_t>(c.children)) << "each can be chosen";
        }
    }
}

TEST(RandomEnableSceneObjectsScript, TheSameSeedChoosesTheSameChildren) {
    // Each call builds a world of its own, so the random sequence begins anew from the seed and
    // does not carry on from the previous call.
    auto choices = [](std::uint64_t seed) {
        engine::testing::World world(seed);
        Object& grove = MakeGrove(world, 6);
        auto& script = grove.AddComponent<battle::RandomEnableSceneObjectsScript>();
        std::vector<std::vector<std::size_t>> seen;
        for (int draw = 0; draw < 10; ++draw) {
            script.EnableMultipleChildSceneObjects(2);
            seen.push_back(Shown(grove));
        }
        return seen;
    };
    EXPECT_EQ(choices(8), choices(8));
    // Two of six trees can be chosen in 15 ways, so ten draws in a row agreeing by chance is
    // practically impossible.
    EXPECT_NE(choices(8), choices(9));
}

TEST(ListExtensions, ContainsAllWhenEveryItemIsInTheList) {
    using battle::ListExtensions;
    struct Case {
        std::vector<int> list;
        std::vector<int> items;
        bool expected;
    };
    const Case cases[] = {
        {{4}, {4}, true},  // one element against itself
        {{4}, {}, true},   // against an empty list
        {{}, {}, true},
        {{4}, {5}, false},  // a missing element
        {{}, {4}, false},
        {{1, 2, 3}, {3, 1}, true},  // in any order
        {{1, 2, 3}, {3, 9, 1}, false},
        {{2}, {2, 2}, true},  // repeats need one match each
    };
    // Only presence counts, not number: both items of {2, 2} may match the single 2 in the list.
    // An empty list of items is contained in any list, the empty one included.
    for (const Case& c : cases) EXPECT_EQ(ListExtensions::ContainsAll(c.list, c.items), c.expected);
    // The element type is spelled out because a template cannot deduce it from braces.
    EXPECT_TRUE(ListExtensions::ContainsAll<std::string>({"Arrow", "Stone"}, {"Stone"}));
    EXPECT_FALSE(ListExtensions::ContainsAll<std::string>({"Arrow", "Stone"}, {"stone"})) << "exact equality";
}

// A pad with a trigger box, its look and its particles, beside the towers of the tower tests.
struct Pad {
    // The two looks are separate material objects, and the tests compare the pointers, so the
    // names only help when reading a failure.
    Pad() {
        inUse = std::make_shared<engine::Material>();
        inUse->SetName("Pad in use");
        notInUse = std::make_shared<engine::Material>();
        notInUse->SetName("Pad free");
        Object& object = field.world.Create("Pad");
        object.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        // The pad learns of arrivals and departures through this trigger.
        object.AddComponent<engine::BoxCollider>().isTrigger = true;
        renderer = &object.AddComponent<engine::MeshRenderer>();
        Object& sparkle = field.world.GetEngine().CreateObject("Sparkle", &object.GetTransform());
        particles = &sparkle.AddComponent<engine::ParticleSystem>();
        platform = &object.AddComponent<battle::TowerPlatform>();
        platform->platformIsInUse = inUse;
        platform->platformIsNotInUse = notInUse;
        platform->placeParticleSystem = particles;
    }

    /// A tower far from the pad, not yet switched on, with a small trigger circle.
    battle::TowerScript& AddTower(const std::string& name, float x) {
        // Five units above the pad's height and well to the side, so a new tower does not touch
        // the pad until it is moved.
        battle::TowerScript& tower =
            field.AddTower(name, {x, 5.0f, 0.0f}, 1.0f, 1.0f, battle::TowerScript::SortType::Closest);
        // Switched off, so that a later true can only come from the pad.
        tower.towerIsActive = false;
        // The pad notices a tower by its collider. The small radius keeps the overlap to the
        // moments when the tower has been moved onto it.
        auto& circle = tower.GetObject().AddComponent<engine::CircleCollider>();
        circle.radius = 0.2f;
        circle.isTrigger = true;
        return tower;
    }
    // Only sets the position. The pad reacts in the next world step, so each move in the tests is
    // followed by one.
    void MoveOntoPad(const engine::Component& c) { c.GetTransform().SetPosition({10.0f, 0.0f, 0.0f}); }
    void MoveAway(const engine::Component& c) { c.GetTransform().SetPosition({10.0f, 5.0f, 0.0f}); }

    towertest::Battlefield field;
    std::shared_ptr<engine::Material> inUse;
    std::shared_ptr<engine::Material> notInUse;
    // This pointer and the two below belong to components in the field's world and are valid as
    // long as their objects exist.
    engine::MeshRenderer* renderer = nullptr;
    engine::ParticleSystem* particles = nullptr;
    battle::TowerPlatform* platform = nullptr;
};

TEST(TowerPlatform, SwitchesOnTheTowerThatArrivesAndOffWhenATowerLeaves) {
    Pad pad;
    battle::TowerScript& first = pad.AddTower("First", -3.0f);
    battle::TowerScript& second = pad.AddTower("Second", 3.0f);
    // The first step starts the pad, which puts on its free look without waiting for a tower.
    pad.field.world.Step(towertest::kFrame);
    EXPECT_EQ(pad.renderer->material, pad.notInUse) << "free at the start";

    pad.MoveOntoPad(first);
    pad.field.world.Step(towertest::kFrame);
    EXPECT_TRUE(first.towerIsActive);
    EXPECT_EQ(pad.platform->TowerOnPlatform().Get(), &first);
    EXPECT_EQ(pad.renderer->material, pad.inUse);
    // The particles play once for each tower that is taken, so this count also shows when a tower
    // was not taken.
    EXPECT_EQ(pad.particles->PlayCount(), 1u);
    EXPECT_TRUE(pad.particles->IsPlaying());

    // A second tower on an occupied pad is not taken.
    pad.MoveOntoPad(second);
    pad.field.world.Step(towertest::kFrame);
    EXPECT_FALSE(second.towerIsActive);
    EXPECT_EQ(pad.platform->TowerOnPlatform().Get(), &first);
    EXPECT_EQ(pad.particles->PlayCount(), 1u);

    // Any tower leaving frees the pad, even the one that was never its tower: the first is switched off
    // while it still stands there.
    pad.MoveAway(second);
    pad.field.world.Step(towertest::kFrame);
    EXPECT_FALSE(first.towerIsActive);
    EXPECT_FALSE(pad.platform->TowerOnPlatform());
    EXPECT_EQ(pad.renderer->material, pad.notInUse);

    // The first tower leaving a free pad changes nothing more; coming back it is taken again.
    pad.MoveAway(first);
    // This step lets the pad see the departure. Moved away and back between two steps, the tower
    // would seem never to have left.
    pad.field.world.Step(towertest::kFrame);
    pad.MoveOntoPad(first);
    pad.field.world.Step(towertest::kFrame);
    EXPECT_TRUE(first.towerIsActive);
    // Two plays for two arrivals of the first tower; the refused one added none.
    EXPECT_EQ(pad.particles->PlayCount(), 2u);
    EXPECT_EQ(pad.field.world.Problems(), "");
}

TEST(TowerPlatform, TakesOnlyObjectsTaggedTowerThatAreTowers) {
    Pad pad;
    Object& cart = pad.field.world.Create("Cart");
    cart.SetTag("Tower");  // tagged, but no tower on it
    cart.AddComponent<engine::CircleCollider>().isTrigger = true;
    battle::TowerScript& untagged = pad.AddTower("Untagged tower", 3.0f);
    // Replaces the tag the tower had from AddTower, leaving a real tower that lacks only the tag.
    untagged.GetObject().SetTag("Untagged");
    pad.field.world.Step(towertest::kFrame);
    // The cart has no tower script, so it is moved by its collider; the helper takes any
    // component.
    pad.MoveOntoPad(*cart.GetComponent<engine::CircleCollider>());
    pad.MoveOntoPad(untagged);
    // Both arrive in the same step, and each fails one of the two conditions: the cart is no
    // tower, the tower has no tag.
    pad.field.world.Step(towertest::kFrame);
    EXPECT_FALSE(pad.platform->TowerOnPlatform());
    EXPECT_FALSE(untagged.towerIsActive);
    EXPECT_EQ(pad.renderer->material, pad.notInUse);
    EXPECT_EQ(pad.particles->PlayCount(), 0u);
}

TEST(TowerPlatform, ATowerDestroyedOnThePadFreesIt) {
    Pad pad;
    battle::TowerScript& tower = pad.AddTower("Tower", -3.0f);
    pad.field.world.Step(towertest::kFrame);
    pad.MoveOntoPad(tower);
    pad.field.world.Step(towertest::kFrame);
    ASSERT_EQ(pad.renderer->material, pad.inUse);
    // The tower never moves away, so the pad has to notice the removal itself. The reference is
    // dead after the next step.
    engine::Destroy(tower.GetObject());
    pad.field.world.Step(towertest::kFrame);
    EXPECT_FALSE(pad.platform->TowerOnPlatform());
    EXPECT_EQ(pad.renderer->material, pad.notInUse);
    EXPECT_EQ(pad.field.world.Problems(), "");
}

TEST(TowerPlatform, WithoutAMeshRendererItSaysSoAndStillSwitchesTowers) {
    towertest::Battlefield field;
    Object& object = field.world.Create("Bare pad");
    object.AddComponent<engine::BoxCollider>().isTrigger = true;
    auto& platform = object.AddComponent<battle::TowerPlatform>();
    // Pad and tower both stand at the origin, so they overlap from the first step on. One step
    // therefore covers the start, the error message and the arrival.
    battle::TowerScript& tower =
        field.AddTower("Tower", {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, battle::TowerScript::SortType::Closest);
    tower.towerIsActive = false;
    tower.GetObject().AddComponent<engine::CircleCollider>().isTrigger = true;
    field.world.Step(towertest::kFrame);
    EXPECT_TRUE(field.world.Logged(LogLevel::Error, "TowerPlatform: no MeshRenderer on its object"));
    // The missing renderer costs the pad only its look; the tower is taken and switched on all the
    // same.
    EXPECT_TRUE(tower.towerIsActive);
    EXPECT_EQ(platform.TowerOnPlatform().Get(), &tower);
}

// Scenery as the level designer sets it up: the sizes and the visible children drawn when the content
// loads, a scene-wired call that draws them again, and a pad with its looks.
TEST(BattleUtilitiesContent, ScenerySettlesWhenItsContentLoadsAndStaysSoInPlay) {
    auto files = std::make_shared<engine::MemoryContent>();
    // The order in this list gives the scene numbers, so scene 0 is the field below.
    files->Add("build.json", R"({"scenes": ["scenes/field"]})");
    files->Add("assets/pads/used.json", R"({"type": "Material", "color": [1, 0.8, 0]})");
    files->Add("assets/pads/free.json", R"({"type": "Material", "color": [0.3, 0.3, 0.3]})");
    // The first three objects cover the size lists: none given, so the default applies; an empty
    // one, which leaves the scale of 2 alone; and a single value, which makes the result certain.
    // Grove draws on loading because of its flag. Meadow lacks the flag and waits for its button.
    files->Add("scenes/field.json", R"({"objects": [
      {"name": "Bush", "components": [{"type": "RandomSizeAdjustment"}]},
      {"name": "Pebble", "transform": {"scale": 2}, "components": [{"type": "RandomSizeAdjustment", "_valueLists": []}]},
      {"name": "Boulder", "components": [{"type": "RandomSizeAdjustment", "_valueLists": [3]}]},
      {"name": "Grove", "components": [{"type": "RandomEnableSceneObjectsScript", "activateOnValidate": true,
                                         "_numToEnable": 3}],
       "children": [{"name": "Oak"}, {"name": "Pine"}, {"name": "Birch"}, {"name": "Elm"}]},
      {"name": "Meadow", "components": [{"type": "RandomEnableSceneObjectsScript"},
         {"type": "Button", "onClick": [{"object": "Meadow", "component": "RandomEnableSceneObjectsScript",
                                         "method": "EnableMultipleChildSceneObjects", "argument": 2}]}],
       "children": [{"name": "Poppy"}, {"name": "Daisy"}, {"name": "Tulip"}]},
      {"name": "Pad", "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider", "isTrigger": true},
         {"type": "TowerPlatform", "platformIsInUse": {"asset": "pads/used"},
          "platformIsNotInUse": {"asset": "pads/free"}, "placeParticleSystem": {"object": "Pad/Burst"}}],
       "children": [{"name": "Burst", "components": [{"type": "ParticleSystem", "duration": 0.5}]}]},
      {"name": "Smoke", "components": [{"type": "DestroyAfterSeconds", "secondsUntilDestroy": 0.5}]}
    ]})");
    engine::ContentLoader loader(files);
    {
        // The game checks its content before its engine runs: nothing is drawn then, and nothing fails.
        engine::Log::BeginCapture();
        // An empty optional means no error was found.
        EXPECT_EQ(loader.ValidateAll(), std::nullopt);
        // The messages are read while the capture is still running.
        EXPECT_TRUE(engine::Log::Captured().empty());
        engine::Log::EndCapture();
    }
    // Made only after the check, so that the check runs without an engine. It is also declared
    // after the loader, which therefore outlives it.
    engine::testing::World world(21);
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    engine::Scene& scene = world.GetEngine().ActiveScene();

    // The sizes used when content gives no list. Which one is drawn depends on the seed, so the
    // test accepts any of them.
    const std::vector<float> sizes{0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
    const Vector3 bush = scene.Find("Bush")->GetTransform().LocalScale();
    // One size is drawn for all three axes, so the bush keeps its proportions.
    EXPECT_EQ(bush.x, bush.y);
    EXPECT_EQ(bush.x, bush.z);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), bush.x), sizes.end()) << bush.x;
    EXPECT_EQ(scene.Find("Pebble")->GetTransform().LocalScale(), (Vector3{2, 2, 2})) << "an empty list";
    EXPECT_EQ(scene.Find("Boulder")->GetTransform().LocalScale(), (Vector3{3, 3, 3}));

    Object& grove = *scene.Find("Grove");
    // Drawing on loading shows a single child. The 3 from the content is stored, as the next line
    // checks, but does not change that draw.
    EXPECT_EQ(Shown(grove).size(), 1u) << "one tree, whatever _numToEnable says";
    EXPECT_EQ(grove.GetComponent<battle::RandomEnableSceneObjectsScript>()->NumToEnable(), 3);
    // Kept so that the same tree can be compared after a second of play.
    const std::vector<std::size_t> trees = Shown(grove);
    Object& meadow = *scene.Find("Meadow");
    EXPECT_EQ(Shown(meadow).size(), 3u) << "without the flag nothing is drawn on loading";

    // Twice as long as Smoke's lifetime of 0.5 s, and enough for every component to start, which
    // must not draw the sizes or the trees again.
    world.RunFor(1.0);
    EXPECT_EQ(scene.Find("Bush")->GetTransform().LocalScale(), bush) << "no effect in play";
    EXPECT_EQ(Shown(grove), trees);
    EXPECT_EQ(scene.Find("Smoke"), nullptr);
    // The material file gives no name, so the material is called after its file.
    EXPECT_EQ(scene.Find("Pad")->GetComponent<engine::MeshRenderer>()->material->Name(), "free");

    // The click goes through the wired call with its argument of 2, so two of the three flowers
    // remain.
    meadow.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Shown(meadow).size(), 2u);
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
