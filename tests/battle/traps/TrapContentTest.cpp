/*
 * Checks trap templates in play and the layers that traps rely on. Place loads a template by name
 * from in-memory JSON, instantiates it in the field's world and moves it into position; the first
 * test then walks enemies into the traps and reads speed, health and looks. The second test opens
 * the shipped content in a world of its own and compares its layer matrix with the layer numbers
 * of the test kit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle/traps/MudTrapScript.h"
#include "battle/traps/SpikeTrapScript.h"
#include "battle/waves/EnemyScript.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider.h"
#include "engine/testing/World.h"
#include "tests/battle/traps/TrapTestKit.h"

namespace {

using engine::Object;

constexpr const char* kMud = R"({
  "name": "Mud", "layer": 12,
  "components": [
    {"type": "CircleCollider", "radius": 0.5, "isTrigger": true},
    {"type": "MudTrapScript", "_health": 2, "slowSec": 0.5, "slowPercentage": 0.5}
  ]
})";

// A threshold of 2 lets one enemy stand in the trap and fires at the second. The two children are
// the looks that are swapped on firing, so Fired starts inactive.
constexpr const char* kSpikes = R"({
  "name": "Spikes", "layer": 12,
  "components": [
    {"type": "CircleCollider", "radius": 0.5, "isTrigger": true},
    {"type": "SpikeTrapScript", "_health": 4, "_trapExecuteTreshhold": 2, "_damageAmount": 6,
     "_executionSceneObject": {"object": "Spikes/Fired"}, "_notExecutedSceneObject": {"object": "Spikes/Armed"},
     "_destroyOnUnitOnDeath": false}
  ],
  "children": [{"name": "Fired", "active": false}, {"name": "Armed"}]
})";

class TrapContent : public ::testing::Test {
protected:
    TrapContent() {
        files->Add("templates/traps/mud.json", kMud);
        files->Add("templates/traps/spikes.json", kSpikes);
    }

    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // reference, hence the EXPECT. The result refers to the instance in the world, not to the
    // template, which is local to this call.
    Object& Place(const std::string& name, engine::Vector3 at) {
        auto made = loader.LoadTemplate("traps/" + name);
        EXPECT_TRUE(made.value) << made.error;
        Object& object = field.world.GetEngine().Instantiate(*made.value);
        object.GetTransform().SetPosition(at);
        return object;
    }

    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    traptest::TrapField field;
};

TEST_F(TrapContent, TrapsLoadWithTheirDesignNamesAndPlayAsDesigned) {
    Object& mudObject = Place("mud", {0, 0, 0});
    Object& spikesObject = Place("spikes", {5, 0, 0});
    auto& mud = *mudObject.GetComponent<battle::MudTrapScript>();
    auto& spikes = *spikesObject.GetComponent<battle::SpikeTrapScript>();
    battle::EnemyScript& waded = field.AddEnemy("Waded", 10);
    battle::EnemyScript& first = field.AddEnemy("First", 10);
    battle::EnemyScript& second = field.AddEnemy("Second", 10);
    field.Step();

    field.WalkTo(waded, {0, 0, 0});
    EXPECT_FLOAT_EQ(waded._speed, waded._initialSpeed * 0.5f);
    EXPECT_EQ(mud.Health(), 1);
    // As long as the template's slowSec of 0.5, after which the full speed has to be back.
    field.RunFor(0.5);
    EXPECT_FLOAT_EQ(waded._speed, waded._initialSpeed);

    field.WalkTo(first, {5, 0, 0});
    EXPECT_FALSE(spikes.TrapIsExecuted());
    field.WalkTo(second, {5, 0, 0});
    EXPECT_TRUE(spikes.TrapIsExecuted());
    // 10 - 6 = 4: the damage from the template wounds both enemies and kills neither.
    EXPECT_EQ(first.Health(), 4);
    EXPECT_EQ(second.Health(), 4);
    EXPECT_EQ(spikes._executionSceneObject->Name(), "Fired");
    EXPECT_TRUE(spikes._executionSceneObject->ActiveSelf());
    EXPECT_FALSE(spikes._notExecutedSceneObject->ActiveSelf());
    // Longer than a fired trap lasts when it is not set to stay, so a trap still there now was
    // kept by _destroyOnUnitOnDeath being false.
    field.RunFor(3.0);
    EXPECT_FALSE(spikesObject.IsBeingDestroyed()) << "a trap set to stay keeps lying there, fired";
    EXPECT_EQ(field.world.Problems(), "");
}

TEST_F(TrapContent, TheShippedTrapLayerTouchesEnemiesOnly) {
    engine::testing::World shipped;
    std::string error;
    ASSERT_TRUE(shipped.OpenContent(engine::testing::World::ShippedContent(), error)) << error;
    auto read = shipped.Content().LoadLayerMatrix();
    ASSERT_TRUE(read) << read.error;
    const engine::LayerMatrix& layers = read.value;
    const std::optional<int> trap = layers.Find("Trap");
    ASSERT_TRUE(trap);
    EXPECT_EQ(*trap, traptest::kTrapLayer);
    // Trap is in the list itself, so two overlapping traps must not touch each other either.
    for (const char* other : {"Default", "Ignore Raycast", "Bolt", "Figure", "Popup", "Trap"})
        EXPECT_FALSE(layers.Touches(*trap, *layers.Find(other))) << other;
    EXPECT_TRUE(layers.Touches(*trap, *layers.Find("Enemy")));
    // The kit's numbers have to follow the shipped matrix, or the trap tests would run on layers
    // that mean something else in the game.
    EXPECT_EQ(*layers.Find("Enemy"), traptest::kEnemyLayer);
}

}  // namespace
