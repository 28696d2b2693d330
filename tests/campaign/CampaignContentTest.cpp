/*
 * Checks that the campaign map's star economy and soldier pick can be built from content by their
 * exact field names. The fixture fills a memory store with value keys, a progression element, a
 * soldier and a card template; a test then builds a scene from JSON on top of them and reads the
 * resulting components. One test follows a misspelled field in an asset up to the scene's load
 * error. The last test leaves the memory store and opens the shipped content to check which star
 * accounts are saved between runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "campaign/ButtonDragAndDrop.h"
#include "campaign/ChooseSoldierUI.h"
#include "campaign/GetNonLevelStarsEvent.h"
#include "campaign/LevelAchievemntsUnlock.h"
#include "campaign/ProgressionElementData.h"
#include "campaign/ProgressionManager.h"
#include "campaign/SoldierChooseForLevelObject.h"
#include "campaign/SoldierPurchaseObject.h"
#include "campaign/UnlockProgressionElement.h"
#include "engine/content/ContentLoader.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace campaigntest {
namespace {

// Supplies the assets that the scenes below refer to. The file store and the helpers that build a
// scene and fetch a component from it come from the base class.
class CampaignContent : public engine::testing::MemoryLoader {
protected:
    // Only adds text to the store; nothing is read until a test builds a scene, so the order of
    // the files here does not matter.
    void SetUp() override {
        // The one star key without saveInPrefs; the other two set it, and so does the ballista's
        // purchase flag.
        files->Add("assets/values/CollectedStars.json", R"({"type": "IntegerValueData"})");
        files->Add("assets/values/NonLevelStars.json",
                   R"({"type": "IntegerValueData", "saveInPrefs": true})");
        files->Add("assets/values/InvestedStars.json",
                   R"({"type": "IntegerValueData", "saveInPrefs": true})");
        files->Add("assets/values/BallistaUnlocked.json",
                   R"({"type": "BooleanValueData", "saveInPrefs": true})");
        files->Add("assets/sprites/ballista.json", R"({"type": "Sprite"})");
        // Needs 6 stars to unlock but costs 4; the two numbers differ so that a mix-up of the two
        // fields would be noticed.
        files->Add("assets/progression/ballista.json", R"({"type": "ProgressionElementData",
            "m_bUnlockNameId": "UNLOCK_BALLISTA", "m_spriteUnlockImage": {"asset": "sprites/ballista"},
            "m_iStarsToUnlock": 6, "m_iStarsCost": 4, "m_dataValueUnlock": {"asset": "values/BallistaUnlocked"},
            "m_boolUnlockedAtStart": false})");
        files->Add("assets/soldiers/archer.json",
                   R"({"type": "SoldierTypeObject", "DisplayName": "Archer", "NeededStars": 2,
                       "NotInPurchaseMenu": true})");
        // Paths inside a template start at its own root, Card, and not at the scene. The handle's
        // _movementTransform names the root's RectTransform rather than its own, so the reference
        // covers the whole card.
        files->Add("templates/cards/pick.json", R"({"name": "Card", "components": [
            {"type": "RectTransform", "sizeDelta": [100, 150]},
            {"type": "SoldierPurchaseObject", "_soldierName": {"object": "Card/Name", "component": "Text"},
             "_onlyVisibleDuringDrag": {"object": "Card/DragOnly"}, "_notUnlockedSceneObject": {"object": "Card/Lock"},
             "_neededStars": {"object": "Card/Lock", "component": "Text"}}],
            "children": [
                {"name": "Name", "components": [{"type": "Text"}]},
                {"name": "DragOnly"},
                {"name": "Lock", "active": false, "components": [{"type": "Text"}]},
                {"name": "Handle", "components": [
                    {"type": "RectTransform"}, {"type": "Button"},
                    {"type": "ButtonDragAndDrop", "_movementTransform": {"object": "Card", "component": "RectTransform"},
                     "returnSpeed": 8, "_cannotBeUsedInLevelSceneObject": {"object": "Card/Handle/NotHere"}}],
                 "children": [{"name": "NotHere", "active": false}]}
            ]})");
    }
};

TEST_F(CampaignContent, TheEconomyAndThePickLoadByTheirFieldNames) {
    // Progression comes first yet refers to objects under Canvas, so references can only be
    // resolved once the whole tree exists. Several targets lie under Panel, which is inactive, and
    // they must be found all the same. The Buy button carries two calls, one with an argument and
    // one without, and the event list holds a null on purpose.
    Build(R"({"objects": [
        {"name": "Progression", "components": [{"type": "ProgressionManager",
            "_collectedStars": {"asset": "values/CollectedStars"},
            "_nonLevelStars": {"asset": "values/NonLevelStars"},
            "m_iValueInvestedStars": {"asset": "values/InvestedStars"},
            "_collectedStarsText": {"object": "Canvas/Stars", "component": "Text"},
            "_minSoldiers": 2,
            "_proceedButton": {"object": "Canvas/Panel/Proceed", "component": "Button"},
            "_chooseSoldierUI": {"object": "Canvas/Panel/Pick", "component": "ChooseSoldierUI"},
            "_soldierMinMaxText": {"object": "Canvas/Panel/Count", "component": "Text"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Stars", "components": [{"type": "Text"}]},
            {"name": "Ballista", "components": [{"type": "UnlockProgressionElement",
                "_unlockButton": {"object": "Canvas/Ballista/Buy", "component": "Button"},
                "_starsText": [{"object": "Canvas/Ballista/Price", "component": "Text"}],
                "_progressionUnlockedEvents": [{"type": "GetNonLevelStarsEvent", "m_iAddedStars": 2}, null],
                "m_progressionElementData": {"asset": "progression/ballista"},
                "m_liLockedSceneObject": [{"object": "Canvas/Ballista/Chains"}]}],
             "children": [
                {"name": "Buy", "components": [{"type": "Button", "onClick": [
                    {"object": "Progression", "component": "ProgressionManager", "method": "AddNonLevelStars",
                     "argument": 3},
                    {"object": "Canvas/Ballista", "component": "UnlockProgressionElement",
                     "method": "OnPurchaseElement"}]}]},
                {"name": "Price", "components": [{"type": "Text"}]},
                {"name": "Chains"}]},
            {"name": "Badge", "components": [{"type": "LevelAchievemntsUnlock",
                "m_liNormalModeStars": [{"object": "Canvas/Badge/Star"}], "m_goHardMode": {"object": "Canvas/Badge/Hard"}}],
             "children": [{"name": "Star"}, {"name": "Hard"}]},
            {"name": "Panel", "active": false, "children": [
                {"name": "Pick", "components": [{"type": "ChooseSoldierUI",
                    "_list": [{"asset": "soldiers/archer"}],
                    "_soldierPurchaseObject": {"template": "cards/pick", "component": "SoldierPurchaseObject"},
                    "_parentTransform": {"object": "Canvas/Panel/Pick/Home", "component": "Transform"},
                    "_parentPlacementTransform": {"object": "Canvas/Panel/Pick/Placement", "component": "Transform"},
                    "_placementCanvas": {"object": "Canvas", "component": "Canvas"}}],
                 "children": [
                    {"name": "Home", "components": [{"type": "RectTransform"},
                        {"type": "LayoutGroup", "spacing": [10, 0]}]},
                    {"name": "Placement", "components": [{"type": "RectTransform"}, {"type": "LayoutGroup"}]}]},
                {"name": "Proceed", "components": [{"type": "Button"}]},
                {"name": "Count", "components": [{"type": "Text"}]},
                {"name": "Row", "components": [{"type": "SoldierChooseForLevelObject",
                    "_name": {"object": "Canvas/Panel/Count", "component": "Text"}}]}]}
        ]}
    ]})");
    const auto& manager = Get<campaign::ProgressionManager>("Progression");
    EXPECT_EQ(manager._collectedStars->Name(), "CollectedStars");
    EXPECT_TRUE(manager.NonLevelStars()->saveInPrefs);
    EXPECT_EQ(manager.ValueInvestedStars()->Name(), "InvestedStars");
    // Written in the scene, unlike the two values after it, which are left out there and so show
    // the defaults.
    EXPECT_EQ(manager._minSoldiers, 2);
    EXPECT_EQ(manager._maxSoldiers, 4) << "the default until a level is clicked";
    EXPECT_EQ(manager._curSoldiers, 0);
    // Compares addresses: the reference leads to the component that sits in the inactive panel,
    // not to a copy.
    EXPECT_EQ(manager._chooseSoldierUI.Get(), &Get<campaign::ChooseSoldierUI>("Canvas/Panel/Pick"));

    const auto& card = Get<campaign::UnlockProgressionElement>("Canvas/Ballista");
    // The card holds a link to the progression asset, so the prices and the unlock key live in
    // that file and not in the scene.
    const campaign::ProgressionElementData& ballista = *card.m_progressionElementData;
    EXPECT_EQ(ballista.StringId(), "UNLOCK_BALLISTA");
    EXPECT_EQ(ballista.StarsToUnlock(), 6);
    EXPECT_EQ(ballista.StarsToPurchase(), 4);
    EXPECT_EQ(ballista.DataValueUnlock()->Name(), "BallistaUnlocked");
    EXPECT_EQ(ballista.SpriteUnlockImage()->Name(), "ballista");
    EXPECT_FALSE(ballista.UnlockedAtStart());
    // Both slots are kept, including the null one, so code that walks this list has to test each
    // entry before running it.
    ASSERT_EQ(card._progressionUnlockedEvents.size(), 2u);
    // The list stores events by their base type, and the type name in the JSON picks the class;
    // the cast shows that the right one was made. It gives null for any other class, hence the
    // assertion that follows.
    const auto* grant =
        dynamic_cast<const campaign::GetNonLevelStarsEvent*>(card._progressionUnlockedEvents[0].get());
    ASSERT_NE(grant, nullptr);
    EXPECT_EQ(grant->m_iAddedStars, 2);
    EXPECT_EQ(card._progressionUnlockedEvents[1], nullptr) << "an empty slot stays one";
    // Counts the calls without pressing the button, so this shows that both entries were read and
    // not what they do.
    EXPECT_EQ(Get<engine::Button>("Canvas/Ballista/Buy").onClick.Size(), 2u);

    const auto& badge = Get<campaign::LevelAchievemntsUnlock>("Canvas/Badge");
    // The list and the hard mode object are set on the same badge under differently styled field
    // names, and both must be filled.
    EXPECT_EQ(badge.liNormalModeStars().size(), 1u);
    EXPECT_TRUE(badge.GoHardMode());

    const auto& pick = Get<campaign::ChooseSoldierUI>("Canvas/Panel/Pick");
    ASSERT_EQ(pick._list.size(), 1u);
    // Read through the scene's link to the archer file, which shows that the list holds loaded
    // soldiers and not bare paths.
    EXPECT_EQ(pick._list[0]->NeededStars(), 2);
    EXPECT_EQ(pick.bottomPadding, 200);
    // The field names a template, and Get returns the component on the template itself; no card
    // has been placed in the scene.
    const campaign::SoldierPurchaseObject* cardTemplate = pick._soldierPurchaseObject.Get();
    ASSERT_NE(cardTemplate, nullptr);
    // The drag component sits on the child object Handle, so the search starts at the card and
    // goes down.
    const auto* handle = cardTemplate->GetObject().GetComponentInChildren<campaign::ButtonDragAndDrop>();
    ASSERT_NE(handle, nullptr);
    // Given in the template as 8, while the two flags after it are defaults.
    EXPECT_EQ(handle->returnSpeed, 8.0f);
    EXPECT_TRUE(handle->IsInteractable);
    EXPECT_FALSE(handle->isAtStart);
    // The reference stays inside the template: it is the RectTransform of the same card that the
    // handle was found under.
    EXPECT_EQ(handle->_movementTransform.Get(), cardTemplate->GetComponent<engine::RectTransform>());
    EXPECT_EQ(Get<campaign::SoldierChooseForLevelObject>("Canvas/Panel/Row").Name(),
              &Get<engine::Text>("Canvas/Panel/Count"));
}

TEST_F(CampaignContent, AMisspelledFieldOfAnElementIsALoadErrorNamingTheFileAndThePlace) {
    // The field is one letter short of m_iStarsCost, an easy slip that would otherwise leave the
    // cost at its default.
    files->Add("assets/progression/broken.json", R"({"type": "ProgressionElementData", "m_iStarCost": 4})");
    // The scene itself is well formed and the fault lies in the asset it links to, so the asset's
    // error has to travel up and fail the whole build.
    const std::string error = BuildError(R"({"objects": [{"name": "Card", "components": [
        {"type": "UnlockProgressionElement", "m_progressionElementData": {"asset": "progression/broken"}}]}]})");
    // The message names the asset's file, which is where the correction belongs, and not just the
    // scene that asked for it.
    EXPECT_NE(error.find("progression/broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("m_iStarCost"), std::string::npos) << error;
}

TEST(ShippedStarKeys, TheNonLevelAndInvestedStarsAreKeptForTheNextRunAndTheCollectedOnesAreNot) {
    // Uses the real content in place of the memory store, so a change to the shipped value files
    // can fail this test.
    engine::testing::World world;
    std::string error;
    // Without open content none of the loads below could work, so the test ends here and prints
    // the reason.
    ASSERT_TRUE(world.OpenContent(engine::testing::World::ShippedContent(), error)) << error;
    struct Case {
        const char* path;
        bool saved;
    };
    for (const Case c : {Case{"values/CollectedStars", false}, Case{"values/NonLevelStars", true},
                         Case{"values/InvestedStars", true}}) {
        // Adds the path to every failure message in this round, as the checks below do not name
        // the key themselves.
        SCOPED_TRACE(c.path);
        auto key = world.Content().LoadAsset<VeskValueSystem::IntegerValueData>(c.path);
        // An assertion leaves the whole test and not just the round, so keys after a failed one
        // are not checked.
        ASSERT_TRUE(key) << key.error;
        ASSERT_NE(key.value, nullptr);
        // Checked in both directions: a missing flag would lose earned or invested stars when the
        // game closes, and a stray one would keep a total that is meant to be worked out again.
        EXPECT_EQ(key.value->saveInPrefs, c.saved);
    }
}

}  // namespace
}  // namespace campaigntest
