/*
 * Checks where references point after loading and after copying. Scenes are built from the fixture
 * data folder, and pointers are compared by identity, so an equal but separate object would fail.
 * Three kinds of target behave differently: objects and components belong to one scene or copy,
 * while templates and assets are held once by the loader and shared. The later tests copy a tree
 * through the engine and check that references inside it move to the copy while those leading out
 * of it stay.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::testing {
namespace {

class ContentReferences : public ::testing::Test {
protected:
    // The build list has to be loaded first, because scenes are asked for by their index in it. An
    // empty result means that no error occurred.
    void SetUp() override { ASSERT_EQ(loader.LoadBuildList(), std::nullopt); }

    /// Builds scene `index` of the fixture build list into `scene`.
    void BuildInto(int index, Scene& scene) {
        std::string error;
        ASSERT_TRUE(loader.BuildScene(index, scene, error)) << error;
    }

    // The test framework creates a new fixture for each test, so assets cached or changed in one
    // test do not show up in the next.
    ContentLoader loader{kDataFolder};
};

TEST_F(ContentReferences, ObjectAndComponentReferencesResolveWithinTheSceneIncludingLaterObjects) {
    Scene level("level-1", 1);
    BuildInto(1, level);
    const Spawner& spawner = *level.Find("Spawner")->GetComponent<Spawner>();

    // The size is asserted before indexing, so a list that failed to load ends the test here.
    ASSERT_EQ(spawner.lanes.size(), 2u);
    EXPECT_EQ(spawner.lanes[0].Get(), level.Find("Lanes/Lane 1")->GetComponent<Lane>())
        << "found by the field's class";
    EXPECT_EQ(spawner.lanes[1].Get(), level.Find("Lanes/Lane 2")->GetComponent<Lane>())
        << "named by \"component\"";
    EXPECT_EQ(spawner.gate.Get(), level.Find("Gate")->GetComponent<GateUnit>())
        << "a derived class matches its base";

    const Lane& lane = *spawner.lanes[0];
    ASSERT_EQ(lane.points.size(), 2u);
    // The field refers to a Transform, so the comparison is with the address of the object's own
    // transform, not with the object.
    EXPECT_EQ(lane.points[0].Get(), &level.Find("Lanes/Lane 1/A")->GetTransform());
    EXPECT_EQ(lane.points[1]->LocalPosition(), (Vector3{4, 0, 0}));

    // Template references point at the loader's own template, which is in no scene.
    ASSERT_TRUE(spawner.enemyTemplate);
    EXPECT_EQ(spawner.enemyTemplate->Name(), "Raider");
    EXPECT_EQ(spawner.enemyTemplate->GetScene(), nullptr);
    EXPECT_EQ(spawner.enemyOnTemplate.Get(), spawner.enemyTemplate->GetComponent<Enemy>());
    // Asking for the same path again gives the same object, so the pointers compare equal.
    EXPECT_EQ(spawner.enemyTemplate, loader.LoadTemplate("enemies/raider").value) << "one template per path";

    const GateUnit& gate = *level.Find("Gate")->GetComponent<GateUnit>();
    EXPECT_EQ(gate.health, 50) << "the base's fields load through the derived class";
    EXPECT_EQ(gate.healthBonus, 5);

    const Object& menu = *level.Find("Canvas/Menu");
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_FALSE(menu.GetComponent<Menu>()->IsEnabled());
}

// Two scenes are kept alive side by side, and both are built by the same loader, which is what
// makes the sharing visible.
TEST_F(ContentReferences, AnAssetIsOneInstanceForTheWholeRunWhicheverSceneAsks) {
    Scene map("map", 0);
    Scene level("level-1", 1);
    BuildInto(0, map);
    BuildInto(1, level);
    // These are references to the fields inside the two components, so both scenes must outlive
    // them.
    const auto& fromMap = map.Find("LevelButton")->GetComponent<Spawner>()->level;
    const auto& fromLevel = level.Find("Spawner")->GetComponent<Spawner>()->level;
    ASSERT_TRUE(fromMap);
    EXPECT_EQ(fromMap, fromLevel);
    EXPECT_EQ(fromMap, loader.LoadAsset<Level>("levels/level-1").value);

    // Run-time writes live on that one instance.
    fromMap->title = "changed on the map";
    EXPECT_EQ(fromLevel->title, "changed on the map");

    EXPECT_EQ(fromMap->Name(), "level-1") << "named after its file";
    EXPECT_EQ(fromMap->Path(), "levels/level-1");
    ASSERT_TRUE(fromMap->next);
    EXPECT_EQ(fromMap->next->Name(), "Second Dawn") << "or by its \"name\"";
    // Level-1 leads to "Second Dawn", whose next leads back to the very same level-1 instance and
    // not to a second load of it.
    EXPECT_EQ(fromMap->next->next, fromMap) << "assets may refer to each other in a cycle";

    const Enemy& onTemplate = *loader.LoadTemplate("enemies/raider").value->GetComponent<Enemy>();
    EXPECT_EQ(fromMap->mode, onTemplate.mode) << "templates and assets share the same instances";
    ASSERT_EQ(fromMap->waves.size(), 1u);
    ASSERT_EQ(fromMap->waves[0].entries.size(), 1u);
    // The wave names the enemy template, so it reaches the same root object that carries the Enemy
    // above.
    EXPECT_EQ(fromMap->waves[0].entries[0].enemy.Get(), &onTemplate.GetObject());
}

TEST_F(ContentReferences, InstantiatingATemplateRemapsItsInnerReferencesAndSharesAssets) {
    Engine engine;
    const Ref<Object> raider = loader.LoadTemplate("enemies/raider").value;
    ASSERT_TRUE(raider);
    const Enemy& original = *raider->GetComponent<Enemy>();

    // The source is a template that belongs to no scene; the copy is made by the engine.
    Object& copy = engine.Instantiate(*raider);
    const Enemy& enemy = *copy.GetComponent<Enemy>();
    // The template's children are told apart by position: 0 is the muzzle and 1 is the bar.
    Object& bar = copy.Child(1);

    EXPECT_FLOAT_EQ(enemy.speed, 2.5f);
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 8);
    EXPECT_EQ(enemy.muzzle.Get(), &copy.Child(0).GetTransform());
    EXPECT_EQ(enemy.bar.Get(), bar.GetComponent<HealthBar>());
    EXPECT_FLOAT_EQ(enemy.bar->fill, 0.75f);
    EXPECT_EQ(enemy.self.Get(), &enemy) << "a reference to the template's own root goes to the copy";
    EXPECT_EQ(enemy.mode, original.mode) << "assets are shared, never copied";

    // Event objects are cloned, empty slots stay empty, and their references are remapped too.
    ASSERT_EQ(enemy.onDeath.size(), 3u);
    // The empty slot in the middle keeps the LogEvent at index 2, as in the template.
    EXPECT_EQ(enemy.onDeath[1], nullptr);
    auto* activate = dynamic_cast<ActivateEvent*>(enemy.onDeath[0].get());
    ASSERT_NE(activate, nullptr);
    // Different addresses prove that the copy has an event object of its own; shared events would
    // let one copy change another.
    EXPECT_NE(activate, original.onDeath[0].get());
    EXPECT_EQ(activate->target.Get(), &bar);
    EXPECT_TRUE(activate->invert);
    EXPECT_EQ(activate->mode, original.mode);
    EXPECT_EQ(dynamic_cast<LogEvent&>(*enemy.onDeath[2]).text, "gone");

    // Scene-wired calls follow the copy.
    ASSERT_EQ(enemy.onHit.Size(), 1u);
    // The counter rises on the copy's bar and stays 0 on the template's, so the call's target was
    // remapped along with the fields.
    enemy.onHit.Invoke();
    EXPECT_EQ(bar.GetComponent<HealthBar>()->flashes, 1);
    EXPECT_EQ(raider->Child(1).GetComponent<HealthBar>()->flashes, 0);

    // The template itself is untouched.
    EXPECT_EQ(original.muzzle.Get(), &raider->Child(0).GetTransform());
    auto* templateActivate = dynamic_cast<ActivateEvent*>(original.onDeath[0].get());
    // Had the remapping been done on a shared event, the template's target would now be the copy's
    // bar.
    EXPECT_EQ(templateActivate->target.Get(), &raider->Child(1));
}

TEST_F(ContentReferences, InstantiateKeepsReferencesThatPointOutsideTheCopiedTree) {
    Engine engine;
    // The engine takes its scenes from this source, so it must be set before one is loaded.
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(1, error)) << error;
    Object& original = *engine.ActiveScene().Find("Spawner");
    const Spawner& source = *original.GetComponent<Spawner>();
    EXPECT_TRUE(source.IsAwake()) << "the engine wakes what the loader built";

    // This time the source is a live object in a scene. Its lanes and gate are not below it in the
    // tree, so they have no counterpart in the copy.
    Object& copy = engine.Instantiate(original);
    const Spawner& spawner = *copy.GetComponent<Spawner>();
    EXPECT_NE(&spawner, &source);
    // Both spawners refer to the same Lane; remapping applies to targets within the copied tree.
    EXPECT_EQ(spawner.lanes[0], source.lanes[0]);
    EXPECT_EQ(spawner.gate, source.gate);
    EXPECT_EQ(spawner.enemyTemplate, source.enemyTemplate);
    EXPECT_EQ(spawner.level, source.level);
}

}  // namespace
}  // namespace engine::testing
