/*
 * Writes a small level as JSON, loads it through the content loader and plays it with a simulated
 * pointer, to show that the popup works when it is wired by object, component and method names.
 * The fixture keeps the build list, scene, soldier assets and unit templates in memory. The test
 * then loads scene 0, taps the figure, picks a soldier and holds the remove button. The paths in
 * the scene text, the assets and the test have to agree, since a renamed object breaks a link at
 * run time, not at compile time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/figures/InputSoldierManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/popup/ChooseButtonScript.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Object;
using engine::Vector2;

// Four of these frames make exactly the 1.0 s of _holdDuration in the scene below, so changing
// either one also means changing the hold loop in the test.
constexpr double kFrame = 0.25;

// A level's soldier side as a designer writes it: the pool with two slots, the chooser popup with its
// remove button's press and release and its choose buttons' clicks wired by name, a figure on its own
// layer, the tap input and the range-circle manager.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Popup", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 60]},
      {"type": "ChooseBetweenPoolSoldiersScript",
       "_removeButton": {"object": "Canvas/Popup/Remove", "component": "Button"},
       "_removeHoldFillImage": {"object": "Canvas/Popup/Remove/Fill", "component": "Image"},
       "_holdDuration": 1.0,
       "_goLevel1": {"object": "Canvas/Popup/Level 1"}, "_goLevel2": {"object": "Canvas/Popup/Level 2"},
       "_goLevel3": {"object": "Canvas/Popup/Level 3"},
       "m_colorUnlocked": [1, 0.8, 0, 1], "m_notUnlocked": [0.3, 0.3, 0.3, 1],
       "_soldierChoosers": [
         {"ChooseButton": {"object": "Canvas/Popup/Choose 0", "component": "Button"},
          "clickAblePoolSoldier": {"object": "Canvas/Popup/Choose 0", "component": "ClickAblePoolSoldier"}},
         {"ChooseButton": {"object": "Canvas/Popup/Choose 1", "component": "Button"},
          "clickAblePoolSoldier": {"object": "Canvas/Popup/Choose 1", "component": "ClickAblePoolSoldier"}}],
       "checkForClick": false}],
     "children": [
      {"name": "Remove", "components": [
        {"type": "RectTransform", "anchoredPosition": [-120, 0], "sizeDelta": [50, 50]},
        {"type": "Button"},
        {"type": "PointerTrigger",
         "onPointerDown": [{"object": "Canvas/Popup", "component": "ChooseBetweenPoolSoldiersScript",
                            "method": "OnRemovePointerDown"}],
         "onPointerUp": [{"object": "Canvas/Popup", "component": "ChooseBetweenPoolSoldiersScript",
                          "method": "OnRemovePointerUp"}]}],
       "children": [{"name": "Fill", "components": [{"type": "Image", "fillAmount": 0.5}]}]},
      {"name": "Level 1", "components": [{"type": "Image"}]},
      {"name": "Level 2", "components": [{"type": "Image"}]},
      {"name": "Level 3", "components": [{"type": "Image"}]},
      {"name": "Choose 0", "components": [
        {"type": "RectTransform", "anchoredPosition": [-40, 0], "sizeDelta": [50, 50]},
        {"type": "Button", "onClick": [{"object": "Canvas/Popup/Choose 0", "component": "ChooseButtonScript",
                                        "method": "AssignSoldier"}]},
        {"type": "ChooseButtonScript",
         "ChooseBetweenPoolSoldiersScript": {"object": "Canvas/Popup",
                                             "component": "ChooseBetweenPoolSoldiersScript"}},
        {"type": "Image"},
        {"type": "ClickAblePoolSoldier", "_activatedUiImage": {"object": "Canvas/Popup/Choose 0",
                                                               "component": "Image"}}]},
      {"name": "Choose 1", "components": [
        {"type": "RectTransform", "anchoredPosition": [20, 0], "sizeDelta": [50, 50]},
        {"type": "Button", "onClick": [{"object": "Canvas/Popup/Choose 1", "component": "ChooseButtonScript",
                                        "method": "AssignSoldier"}]},
        {"type": "ChooseButtonScript",
         "ChooseBetweenPoolSoldiersScript": {"object": "Canvas/Popup",
                                             "component": "ChooseBetweenPoolSoldiersScript"}},
        {"type": "Image"},
        {"type": "ClickAblePoolSoldier", "_activatedUiImage": {"object": "Canvas/Popup/Choose 1",
                                                               "component": "Image"}}]}]}]},
  {"name": "Pool", "components": [
    {"type": "PoolScript", "_spawnEverySeconds": 1000,
     "_poolSoldiers": [{"object": "Pool/Slot 0", "component": "PoolSoldier"},
                       {"object": "Pool/Slot 1", "component": "PoolSoldier"}],
     "_untrainedSoldier": {"asset": "soldiers/villager"}, "_disabledSoldier": {"asset": "soldiers/empty"},
     "_chooseBetweenPoolSoldiersScript": {"object": "Canvas/Popup",
                                          "component": "ChooseBetweenPoolSoldiersScript"}}],
   "children": [
    {"name": "Slot 0", "components": [{"type": "PoolSoldier",
                                       "_assignedSoldierTypeObject": {"asset": "soldiers/xbow-1"}}]},
    {"name": "Slot 1", "components": [{"type": "PoolSoldier",
                                       "_assignedSoldierTypeObject": {"asset": "soldiers/spear"}}]}]},
  {"name": "UI", "components": [{"type": "UIManager"}]},
  {"name": "Input", "components": [{"type": "InputSoldierManager", "_layerMask": 256}]},
  {"name": "Figure", "layer": 8, "transform": {"position": [1, 0, 0]},
   "components": [
     {"type": "CircleCollider", "radius": 0.5},
     {"type": "CanBeSelectedScript"},
     {"type": "ActivateWithPoolFigureScript",
      "_poolSoldier": {"object": "Figure/Picture", "component": "PoolSoldier"},
      "_startBroken": true, "_uiTransform": {"object": "Figure/Popup point"},
      "_soldierTypeObjectList": [{"asset": "soldiers/xbow-1"}, {"asset": "soldiers/spear"}],
      "_replaceSoldierObject": false, "_debug": false, "_isDisabled": false,
      "_onCanBeAssignedBoolEvents": [], "_onAssignedSoldierEvents": [], "_onAssignedEvents": [null]}],
   "children": [
     {"name": "Picture", "components": [{"type": "SpriteRenderer"}, {"type": "PoolSoldier",
       "_assignedSoldierTypeObject": {"asset": "soldiers/empty"}}]},
     {"name": "Popup point", "transform": {"position": [0, 1.5, 0]}}]}
]})";

// References in the JSON leave out the top folder and the extension: the asset soldiers/spear is
// the file assets/soldiers/spear.json, and the template units/xbow is templates/units/xbow.json. A
// new soldier type needs a file under such a path and the same short name wherever it is used.
class PopupContent : public ::testing::Test {
protected:
    PopupContent() {
        // With an orthographic size of 5 the camera sees 10 units from bottom to top, so 1000
        // pixels give 100 to a unit, and the figure at x 1 lies at 600, 500 on the screen.
        engine::Input::SetScreenSize(1000, 1000);
        files->Add("build.json", R"({"scenes": ["scenes/level"]})");
        files->Add("scenes/level.json", kScene);
        // The fields are pasted in after the shared ones and before the closing brace, so they
        // must be JSON members without a leading or trailing comma.
        auto soldier = [this](const std::string& path, const std::string& fields) {
            files->Add("assets/soldiers/" + path + ".json",
                       R"({"type": "SoldierTypeObject", "Kind": "None", "Health": 5, )" + fields + "}");
        };
        soldier("empty", R"("SoldierType": "Disabled", "MaxLevel": 1)");
        soldier("villager", R"("SoldierType": "Untrained", "MaxLevel": 1)");
        // The two crossbow levels name each other, one as the next upgrade and the other as the
        // base, so the loader has to cope with a cycle. Both use the same unit template.
        soldier("xbow-1", R"("SoldierType": "Crossbow", "MaxLevel": 3, "Template": {"template": "units/xbow"},
                             "NextUpgradeSoldier": {"asset": "soldiers/xbow-2"})");
        soldier("xbow-2", R"("SoldierType": "Crossbow", "Level": 2, "MaxLevel": 3,
                             "Template": {"template": "units/xbow"},
                             "BaseUpgradeSoldier": {"asset": "soldiers/xbow-1"})");
        soldier("spear",
                R"("SoldierType": "Spearman", "MaxLevel": 1, "Template": {"template": "units/spear"})");
        files->Add("templates/units/xbow.json",
                   R"({"name": "Crossbow", "components": [{"type": "BaseUnit"}]})");
        files->Add("templates/units/spear.json",
                   R"({"name": "Spearman", "components": [{"type": "BaseUnit"}]})");
    }
    ~PopupContent() override {
        // The engine lets go of the loader before the members are destroyed. Input is static
        // state, and the test ends with the remove button still pressed, so without the reset the
        // press and the screen size could reach the next test.
        world.GetEngine().SetSceneSource(nullptr);
        engine::Input::Reset();
    }

    // Takes a path of names joined by slashes and finds hidden objects too, which the checks for a
    // closed popup rely on. The path must exist in the scene, because the result is dereferenced
    // unchecked.
    Object& Find(const char* path) { return *world.GetEngine().ActiveScene().Find(path); }
    static Vector2 Screen(engine::Vector3 at) { return engine::Camera::Main()->WorldToScreenPoint(at); }
    void Tap(Vector2 at) {
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }
    Vector2 Centre(const char* path) {
        return Find(path).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    // The loader is built from files, so it has to be declared after it. The world comes last and
    // is therefore destroyed first, while the loader still exists.
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(PopupContent, ALevelWiredByNameStationsAChosenSoldierAndRemovesItOnAHold) {
    ASSERT_FALSE(loader.LoadBuildList());
    // The build list is read first because it gives index 0 its meaning, and the engine needs the
    // loader as its source before it can load that scene.
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step(kFrame);

    auto& figure = *Find("Figure").GetComponent<battle::ActivateWithPoolFigureScript>();
    // 256 is 1 << 8, the bit for layer 8, where the scene puts the figure; a mask without that bit
    // would not cover it.
    EXPECT_EQ(Find("Input").GetComponent<battle::InputSoldierManager>()->_layerMask, 256u);
    // The scene file gives this fill 0.5 and does not mark the buttons as hidden, so these three
    // checks show that the popup puts itself into the closed state at the start.
    EXPECT_EQ(Find("Canvas/Popup/Remove/Fill").GetComponent<engine::Image>()->FillAmount(), 0.0f)
        << "the popup starts closed";
    EXPECT_FALSE(Find("Canvas/Popup/Remove").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Popup/Choose 0").ActiveSelf());

    Tap(Screen({1, 0, 0}));
    ASSERT_TRUE(Find("Canvas/Popup/Choose 1").ActiveSelf()) << "a crossbow and a spearman wait";
    // The spearman waits in slot 1 and so is on the second button, whose click reaches
    // AssignSoldier by name. The spawn interval of 1000 s keeps new soldiers from arriving while
    // the test runs.
    Tap(Centre("Canvas/Popup/Choose 1"));
    ASSERT_NE(figure.BaseUnit(), nullptr);
    EXPECT_EQ(figure.BaseUnit()->GetObject().Name(), "Spearman");
    EXPECT_EQ(Find("Pool/Slot 1").GetComponent<battle::PoolSoldier>()->ActiveSoldier()->Name(), "empty");

    Tap(Screen({1, 0, 0}));
    ASSERT_TRUE(Find("Canvas/Popup/Remove").ActiveSelf());
    engine::Ref<battle::BaseUnit> unit(figure.BaseUnit());
    // The press reaches the popup through the PointerTrigger's named method. Four frames of 0.25 s
    // fill the 1 s hold, and the checks come with the pointer still down, so the soldier goes when
    // the time is up and not on the release.
    world.PointerDown(Centre("Canvas/Popup/Remove"));
    for (int frame = 0; frame < 4; ++frame) world.Step(kFrame);
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->UnitIsDead());
    EXPECT_FALSE(figure.TowerIsEquipped());
    EXPECT_FALSE(Find("Canvas/Popup/Remove").ActiveSelf());
}

}  // namespace
