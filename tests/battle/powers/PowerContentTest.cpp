/*
 * Checks that gate powers written as JSON turn into working objects. The fixture puts a small set
 * of files in memory, and a ContentLoader reads them either as a single power asset or as a whole
 * scene whose button points at that same asset. The scene route needs its calls in order: read the
 * build list, give the engine the loader as its scene source, load scene 0, then step a frame
 * before looking at the button. The last test leaves the fixture aside and loads the shipped value
 * definitions, to check which of them are marked for saving.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateEvents.h"
#include "battle/powers/GateManager.h"
#include "battle/units/GateUnit.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"
#include "frontend/CameraShakeData.h"

namespace {

using battle::GateEffectData;
using battle::GateEvents;
using battle::GateManager;
using Action = battle::GateManager::GateAction;

// Keys match the C++ field names, and the action is given by its enumerator name rather than a
// number. An "asset" path is looked up under assets/ and a "template" path under templates/, both
// without the .json ending. Both effect fields name the same template, which the first test relies
// on when it compares their pointers.
constexpr const char* kPower = R"({
  "type": "GateEffectData", "name": "Fire",
  "_gateAction": "FireOnEnemies", "_points": 40, "_pointsModifier": {"asset": "values/fire-cost"},
  "_gateCooldownDuration": 8, "_gateEffectAmount": 50, "_needsOneAliveGate": true, "_needsOneDeadGate": false,
  "_radius": 2.5, "_amount": 10, "_valueModifier": {"asset": "values/fire-amount"}, "_pushBackForce": 0,
  "_effectOnTarget": {"template": "effects/flame"}, "_effectTime": 5,
  "_unlockedModifierData": {"asset": "values/fire-unlocked"},
  "_gateDisplayName": "FIRE_POWER", "_gateLetterName": "F",
  "m_liSoundGatePower": [{"asset": "audio/roar"}], "m_cameraShakeData": {"asset": "shakes/fire"},
  "_effectColor": [1, 0.5, 0, 1], "_gateParticleEffect": {"template": "effects/flame"}
})";

// The button's own stored fields contradict the power asset: HealGates against FireOnEnemies, a
// cooldown of 5 against 8, 0 points and no living gate. The scene test can therefore tell values
// worked out at run time from values merely read back. The null entry in OnButtonReactivated must
// also load without failing the scene.
constexpr const char* kScene = R"({"objects": [
  {"name": "GlobalSettings", "components": [{"type": "GlobalSettings", "InitValues": [
    {"type": "BooleanValue", "Index": {"asset": "values/fire-unlocked"}, "Value": true},
    {"type": "IntegerValue", "Index": {"asset": "values/fire-cost"}, "Value": -10},
    {"type": "IntegerValue", "Index": {"asset": "values/fire-amount"}, "Value": 0}]}]},
  {"name": "Gate", "tag": "Obstacle", "components": [{"type": "GateUnit", "_health": 20}]},
  {"name": "Gate Manager", "components": [{"type": "GateManager",
    "_gateButtonContainer": {"object": "Canvas/Powers"}, "_gates": [{"object": "Gate", "component": "GateUnit"}],
    "m_bShieldEffectActive": {"asset": "values/shield"}}]},
  {"name": "Canvas", "children": [{"name": "Powers", "children": [
    {"name": "Fire", "components": [
      {"type": "Button", "interactable": false},
      {"type": "GateEvents", "button": {"object": "Canvas/Powers/Fire", "component": "Button"},
       "_gateEffectData": {"asset": "powers/fire"},
       "_pointsText": {"object": "Canvas/Powers/Fire/Cost", "component": "Text"},
       "_displayNameText": {"object": "Canvas/Powers/Fire/Name", "component": "LocalizedTextLabel"},
       "_displayLetterText": {"object": "Canvas/Powers/Fire/Letter", "component": "Text"},
       "_cooldownImage": {"object": "Canvas/Powers/Fire/Cooldown", "component": "Image"},
       "OnButtonClicked": [], "OnButtonReactivated": [null],
       "_actionType": "HealGates", "_gateCooldownDuration": 5, "_cooldownTimeRemaining": 0,
       "_isCooldownActive": false, "_points": 0, "_atLeastOneGateIsAlive": false, "_atLeastOneGateIsDead": false}],
     "children": [
       {"name": "Cost", "components": [{"type": "Text"}]},
       {"name": "Name", "components": [{"type": "Text"}, {"type": "LocalizedTextLabel"}]},
       {"name": "Letter", "components": [{"type": "Text"}]},
       {"name": "Cooldown", "components": [{"type": "Image"}]}]}]}]}
]})";

class PowerContent : public ::testing::Test {
protected:
    // Each path that kPower and kScene refer to needs an entry here, so a new reference in either
    // text needs a new file too. The clip has no "name" key, yet the first test expects it to be
    // called "roar", after its file.
    PowerContent() {
        files->Add("build.json", R"({"scenes": ["scenes/level"]})");
        files->Add("scenes/level.json", kScene);
        files->Add("assets/powers/fire.json", kPower);
        files->Add("assets/values/fire-cost.json", R"({"type": "IntegerValueData", "saveInPrefs": true})");
        files->Add("assets/values/fire-amount.json", R"({"type": "IntegerValueData", "saveInPrefs": true})");
        files->Add("assets/values/fire-unlocked.json",
                   R"({"type": "BooleanValueData", "saveInPrefs": true})");
        files->Add("assets/values/shield.json", R"({"type": "BooleanValueData", "saveInPrefs": false})");
        files->Add("assets/audio/roar.json", R"({"type": "AudioClip", "length": 1})");
        files->Add("assets/shakes/fire.json", R"({"type": "CameraShakeData", "m_fDuration": 0.5})");
        files->Add("templates/effects/flame.json", R"({"name": "Flame"})");
    }

    // Declaration order matters: the loader is constructed from `files`, so `files` must come
    // first. Destruction runs in reverse, so the world goes before the loader its engine may still
    // point to, even when a failed ASSERT leaves a test early.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(PowerContent, APowerAssetLoadsWithItsDesignNamesAndItsActionByName) {
    auto loaded = loader.LoadAsset<GateEffectData>("powers/fire");
    ASSERT_TRUE(loaded.value) << loaded.error;
    const GateEffectData& fire = *loaded.value;
    EXPECT_EQ(fire.GateAction(), Action::FireOnEnemies);
    EXPECT_EQ(fire.GateCooldownDuration(), 8.0f);
    EXPECT_TRUE(fire.NeedsOneAliveGate());
    EXPECT_FALSE(fire.NeedsOneDeadGate());
    EXPECT_EQ(fire.Radius(), 2.5f);
    EXPECT_EQ(fire.EffectTime(), 5.0f);
    EXPECT_EQ(fire.GateDisplayName(), "FIRE_POWER");
    EXPECT_EQ(fire.GateLetterName(), "F");
    ASSERT_EQ(fire.SoundGatePower().size(), 1u);
    EXPECT_EQ(fire.SoundGatePower()[0]->Name(), "roar");
    ASSERT_TRUE(fire.CameraShakeData());
    EXPECT_EQ(fire.CameraShakeData()->Duration(), 0.5f);
    EXPECT_EQ(fire.EffectColor(), (engine::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ASSERT_TRUE(fire.EffectOnTarget());
    EXPECT_EQ(fire.EffectOnTarget()->Name(), "Flame");
    // Compares addresses, not contents: two references to one template path must give the same
    // object.
    EXPECT_EQ(fire.GateParticleEffect().Get(), fire.EffectOnTarget().Get());

    // Added after the loader was built, so the loader has to see later additions to the shared
    // content. An unknown action must yield no value, and the error must name both the field and
    // the asset so the faulty file can be found.
    files->Add("assets/powers/bad.json", R"({"type": "GateEffectData", "_gateAction": "Explode"})");
    auto bad = loader.LoadAsset<GateEffectData>("powers/bad");
    EXPECT_FALSE(bad.value);
    EXPECT_NE(bad.error.find("_gateAction"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("powers/bad"), std::string::npos) << bad.error;
}

TEST_F(PowerContent, ALevelWithAPowerButtonLoadsAndTheButtonShowsThePowerAsTheStoreHasIt) {
    // A false result means success here, the opposite of LoadScene below.
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step(0.25);

    auto& events = *world.GetEngine().FindObjectOfType<GateEvents>();
    EXPECT_EQ(events._actionType, Action::FireOnEnemies);
    // The asset's 40 points plus the -10 that GlobalSettings holds for values/fire-cost gives 30;
    // the 0 stored in the scene is replaced.
    EXPECT_EQ(events.Points(), 30);
    EXPECT_EQ(events._gateCooldownDuration, 8.0f);
    // The scene lists one gate with 20 health, so this flag turns true and the manager counts 1.
    EXPECT_TRUE(events._atLeastOneGateIsAlive);
    EXPECT_EQ(GateManager::Instance->GetAliveGates(), 1);
    // No wallet in this scene: the button says so and stays off.
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "no PointScript"));
    EXPECT_FALSE(events.button->interactable);
    world.GetEngine().SetSceneSource(nullptr);
}

TEST(ShippedPowerValues, TheShieldIsNeverSavedAndThePowersUnlocksAndModifiersAre) {
    engine::testing::World world;
    std::string error;
    ASSERT_TRUE(world.OpenContent(engine::testing::World::ShippedContent(), error)) << error;
    // The shield flag describes a passing battle effect, so it must stay out of the saved
    // preferences, unlike the unlocks and modifiers below, which have to last.
    auto shield = world.Content().LoadAsset<VeskValueSystem::BooleanValueData>("values/ShieldEffectActive");
    ASSERT_TRUE(shield.value) << shield.error;
    EXPECT_FALSE(shield.value->saveInPrefs);

    // Paths are built from the power's name, as in "values/HealGatesUnlocked" and
    // "values/HealGatesPointsModifier", so renaming an asset breaks this check. A missing asset
    // ends the whole test at its ASSERT, and the trace tells which power it was.
    for (const char* power : {"HealGates", "PushBackEnemies", "DamageEnemies", "ReviveGate", "WeakenEnemies",
                              "FireOnEnemies", "DefenceTowers"}) {
        SCOPED_TRACE(power);
        auto unlock = world.Content().LoadAsset<VeskValueSystem::BooleanValueData>(std::string("values/") +
                                                                                   power + "Unlocked");
        ASSERT_TRUE(unlock.value) << unlock.error;
        EXPECT_TRUE(unlock.value->saveInPrefs);
        auto cost = world.Content().LoadAsset<VeskValueSystem::IntegerValueData>(std::string("values/") +
                                                                                 power + "PointsModifier");
        ASSERT_TRUE(cost.value) << cost.error;
        EXPECT_TRUE(cost.value->saveInPrefs);
    }
    // Only these four are checked for an amount modifier; the push-back, revive and shield powers
    // are left out of this list.
    for (const char* power : {"HealGates", "DamageEnemies", "WeakenEnemies", "FireOnEnemies"}) {
        SCOPED_TRACE(power);
        auto amount = world.Content().LoadAsset<VeskValueSystem::IntegerValueData>(std::string("values/") +
                                                                                   power + "AmountModifier");
        ASSERT_TRUE(amount.value) << amount.error;
        EXPECT_TRUE(amount.value->saveInPrefs);
    }
}

}  // namespace
