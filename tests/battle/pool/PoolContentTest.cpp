// The pool, its slots, hint markers and barracks as designers write them: every field by its design name,
// and a level made of them plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/barracks/BaseBuilding.h"
#include "battle/hints/HighlightComponent.h"
#include "battle/hints/HighlightManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"

namespace {

// A whole level as one template. Objects are referenced by their path from the root, such as
// Level/Pool/Slot 0, and assets by their path under assets/ without the ending, so renaming an
// object means changing the paths that lead to it. Slot 1 names just its type while Slot 0 sets
// the drawing fields too, and _highlightComponent shows that a reference may be null.
constexpr const char* kLevel = R"({
  "name": "Level",
  "children": [
    {"name": "Spawner", "components": [{"type": "SpawnManager", "_levelData": {"asset": "levels/field"},
                                         "m_bTriggerStartSpawnExternal": true}]},
    {"name": "Hints", "components": [{"type": "HighlightManager", "m_highlightablePool": {"object": "Level/Hints/Pool marker", "component": "HighlightComponent"},
                                      "m_listHighlightablesEmptyFields": [{"object": "Level/Hints/Buy marker", "component": "HighlightComponent"}]}],
     "children": [{"name": "Pool marker", "components": [{"type": "HighlightComponent", "m_iStopHighlightAfterSeconds": 3}]},
                  {"name": "Buy marker", "components": [{"type": "HighlightComponent"}]}]},
    {"name": "Pool", "components": [
       {"type": "PoolScript", "_spawnEverySeconds": 2.0, "_untrainedSoldier": {"asset": "soldiers/villager"},
        "_disabledSoldier": {"asset": "soldiers/empty"}, "m_highlightManager": {"object": "Level/Hints", "component": "HighlightManager"},
        "_poolSoldiers": [{"object": "Level/Pool/Slot 0", "component": "PoolSoldier"}, {"object": "Level/Pool/Slot 1", "component": "PoolSoldier"}]}],
     "children": [
       {"name": "Slot 0", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteRenderer"},
          {"type": "PoolSoldier", "_assignedSoldierTypeObject": {"asset": "soldiers/empty"},
           "_activatedImage": {"object": "Level/Pool/Slot 0", "component": "SpriteRenderer"}, "useObjectTexture": true, "useUiImages": false}]},
       {"name": "Slot 1", "components": [{"type": "PoolSoldier", "_assignedSoldierTypeObject": {"asset": "soldiers/empty"}}]}]},
    {"name": "Barracks", "components": [{"type": "Buildings"}], "children": [
       {"name": "Barracks 0", "tag": "BuildingSlot", "components": [
          {"type": "SpriteRenderer"}, {"type": "Image"},
          {"type": "BaseBuilding", "trainingStatus": "OPEN_FOR_TRAINING", "progressBar": {"object": "Level/Barracks/Barracks 0", "component": "Image"},
           "_rendererBaracksImage": {"object": "Level/Barracks/Barracks 0", "component": "SpriteRenderer"},
           "_kinds": [{"SceneObject": {"object": "Level/Barracks/Barracks 0/Tower sign"}, "Kind": "Range"}],
           "_backgroundImages": [{"m_barrackSprite": {"asset": "sprites/tower-house"}, "m_kind": "Range"}],
           "_highlightComponent": null, "_canBeAssigned": {"object": "Level/Barracks/Barracks 0/Drop here"}}],
        "children": [{"name": "Tower sign", "active": false}, {"name": "Drop here"}]}]}
  ]
})";

// Holds the content in memory, a loader over it and a world for the loaded objects. files is
// declared before loader, which is built from it. The two share one store, so a test can still add
// templates after the fixture is set up.
class PoolContent : public ::testing::Test {
protected:
    PoolContent() {
        files->Add("assets/sprites/tower-house.json", R"({"type": "Sprite"})");
        files->Add("assets/soldiers/villager.json",
                   R"({"type": "SoldierTypeObject", "DisplayName": "Villager", "SoldierType": "Untrained"})");
        files->Add("assets/soldiers/empty.json",
                   R"({"type": "SoldierTypeObject", "DisplayName": "Empty", "SoldierType": "Disabled"})");
        // The training time is short enough to end within the 1.25 s that the test gives it.
        files->Add(
            "assets/soldiers/crossbow.json",
            R"({"type": "SoldierTypeObject", "DisplayName": "Crossbow", "SoldierType": "Crossbow", "TrainingTime": 1})");
        // The level's single pick. The barracks at index 0 is bound to it.
        files->Add("assets/levels/field.json",
                   R"({"type": "LevelData", "_pickedSoldiers": [{"asset": "soldiers/crossbow"}]})");
        files->Add("templates/level.json", kLevel);
    }

    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(PoolContent, ALevelsPoolAndBarracksLoadByTheirDesignNamesAndTrainAVillager) {
    auto level = loader.LoadTemplate("level");
    ASSERT_TRUE(level.value) << level.error;
    // Instantiating wakes the objects, so the binding and the looks that follow from it can be
    // checked before a frame has run.
    engine::Object& made = world.GetEngine().Instantiate(*level.value);
    auto* pool = made.GetComponentInChildren<battle::PoolScript>();
    auto* barracks = made.GetComponentInChildren<battle::BaseBuilding>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(barracks, nullptr);
    ASSERT_EQ(pool->_poolSoldiers.size(), 2u);
    ASSERT_TRUE(barracks->TrainedSoldierType()) << "bound to the level's pick when it woke";
    EXPECT_EQ(barracks->TrainedSoldierType()->DisplayName(), "Crossbow");
    // The background list and the sign list both name the kind Range, so the crossbow has to count
    // as that kind for the sprite to be set and the sign to switch on.
    EXPECT_EQ(barracks->_rendererBaracksImage->sprite->Name(), "tower-house");
    // Child 3 of the level is Barracks, its child 0 is Barracks 0, and that one's child 0 is Tower
    // sign, which the template starts inactive. Reordering the children in kLevel breaks this
    // chain.
    EXPECT_TRUE(made.GetTransform().GetChild(3).GetChild(0).GetChild(0).GetObject().ActiveSelf())
        << "tower sign";

    // The interval of 2 s is eight frames of 0.25 s, and the villager comes in the ninth, at 2.25
    // s.
    world.RunFor(2.25, 0.25);
    EXPECT_EQ(pool->_poolSoldiers[0]->ActiveSoldier()->DisplayName(), "Villager");
    // The click starts the training, and 1.25 s later the crossbow stands in the first slot. The
    // clock is then at 3.5 s, before the timer's next villager at 4.25 s, so that one can't
    // disturb the result.
    barracks->OnMouseDown();
    world.RunFor(1.25, 0.25);
    EXPECT_EQ(pool->_poolSoldiers[0]->ActiveSoldier()->DisplayName(), "Crossbow");
    EXPECT_EQ(world.Problems(), "");
}

// A template that can't be read yields no value and an error text. The text has to carry both the
// offending word and the template's name, so that a designer can find the place.
TEST_F(PoolContent, AMisspeltPoolFieldIsNamedWithItsFile) {
    files->Add("templates/bad.json",
               R"({"name": "Bad", "components": [{"type": "PoolScript", "_spawnEverySecond": 2.0}]})");
    auto bad = loader.LoadTemplate("bad");
    EXPECT_FALSE(bad.value);
    EXPECT_NE(bad.error.find("_spawnEverySecond"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("bad"), std::string::npos) << bad.error;

    // An unknown status word is refused like an unknown field: the template yields nothing instead
    // of falling back to some default status.
    files->Add("templates/bad-status.json",
               R"({"name": "Bad", "components": [{"type": "BaseBuilding", "trainingStatus": "TRAINING"}]})");
    auto badStatus = loader.LoadTemplate("bad-status");
    EXPECT_FALSE(badStatus.value);
    EXPECT_NE(badStatus.error.find("TRAINING"), std::string::npos) << badStatus.error;
}

}  // namespace
