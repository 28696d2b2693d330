// Every emitter and battle event named in a scene file with its fields, as designers write them, loaded
// by the content loader and played.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VeskEngine/Events/OnChangeImageFillAmountEmiter.h"
#include "VeskEngine/Events/OnEnableDisableEventEmitter.h"
#include "battle/events/NextWaveEmitter.h"
#include "battle/match/MenuManager.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "frontend/CameraControls.h"

namespace {

// The scene is kept as text because its spelling is what gets tested: type and field names such as
// BlockComaeraMovementEvent or _liLastWaveEvents must match what the loader accepts, odd spellings
// included. Null references, empty event lists and null slots stand beside filled ones, so loading
// has to accept all three.
std::shared_ptr<engine::MemoryContent> LevelContent() {
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/level"]})");
    // References are written as a scene path plus a component type, such as "Canvas/Free camera"
    // with Toggle, and the test looks objects up by the same paths. Renaming or moving an object
    // means changing its references and the Find calls together.
    files->Add("scenes/level.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera"}, {"type": "CameraControls"}]},
      {"name": "Menus", "components": [{"type": "MenuManager", "m_bPauseGameAtStart": true}]},
      {"name": "Spawner", "components": [{"type": "SpawnManager", "m_bTriggerStartSpawnExternal": true}]},
      {"name": "Intro", "components": [{"type": "OnStartEventEmitter", "_events": [
         {"type": "BlockComaeraMovementEvent", "m_bBlockMovment": true}, {"type": "PauseStartEvent"}]}]},
      {"name": "Waves", "components": [{"type": "NextWaveEmitter", "_bNotEmitOnFirst": true,
         "_events": [{"type": "OnHighlightBuyAndTime"}], "_liLastWaveEvents": [{"type": "GameLostEvent"}, null]}]},
      {"name": "Trained", "components": [{"type": "OnSoldierTrainedEmitter", "_baseBuilding": null,
         "_neededSoldierType": null, "_events": [{"type": "OnHighlightBuilding", "m_baseBuilding": null}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Start", "components": [{"type": "RectTransform", "raycastTarget": true}, {"type": "Button"},
           {"type": "OnButtonClickEventEmitter", "_buttonList": [], "_events": [
             {"type": "PauseEndEvent"}, {"type": "OnSpawnStartEvent"}, {"type": "OnHighlightBuyEvent"}]},
           {"type": "OnHoverEnterEventEmitter", "_events": []}, {"type": "OnHoverExitEventEmitter", "_events": []}]},
        {"name": "Free camera", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": true},
           {"type": "ToggleEventEmitter", "m_uiToggle": {"object": "Canvas/Free camera", "component": "Toggle"},
            "_events": [{"type": "BlockComaeraMovementEvent"}]}]},
        {"name": "Health bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 1},
           {"type": "OnChangeImageFillAmountEmiter",
            "_targetImage": {"object": "Canvas/Health bar", "component": "Image"}, "_events": []}]}]},
      {"name": "Gate", "components": [{"type": "CircleCollider", "isTrigger": true, "radius": 1},
         {"type": "TriggerEnterEventEmitter", "_events": []}, {"type": "TriggerExitEventEmitter", "_events": []},
         {"type": "MouseInteractionEvents", "_enterHoverEvents": [], "_exitHoverEvents": [null],
          "_clickedEvents": [{"type": "GameLostEvent"}]},
         {"type": "OnEnableDisableEventEmitter", "_invertBool": true, "_events": []},
         {"type": "OnDestroyEventEmitter", "_events": []}]}
    ]})");
    return files;
}

// Loading proves that the names resolve; the steps after it prove that the events reach their
// targets. The start events, the toggle and the start button are played, while Gate's click events
// are only loaded, since nothing here clicks on it.
TEST(EventsContent, EveryEmitterAndBattleEventLoadsByItsNamesAndPlays) {
    auto files = LevelContent();
    engine::ContentLoader loader(files);
    engine::testing::World world;
    engine::Input::SetScreenSize(800, 600);
    // A false result means success here, the reverse of LoadScene below. The list holds one scene,
    // which is the one opened by index 0.
    ASSERT_FALSE(loader.LoadBuildList());
    // The engine receives the address of a local loader, so the pointer is taken back at the end
    // of the test, while both objects are still alive.
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    engine::Scene& scene = world.GetEngine().ActiveScene();
    auto* waves = scene.Find("Waves")->GetComponent<battle::NextWaveEmitter>();
    EXPECT_TRUE(waves->_bNotEmitOnFirst);
    // One GameLostEvent and one null make two entries. A loader that dropped nulls would give 1
    // and shift the entries that follow them.
    EXPECT_EQ(waves->_liLastWaveEvents.size(), 2u) << "the empty slot stays one";
    EXPECT_TRUE(
        scene.Find("Gate")->GetComponent<VeskEngine::Events::OnEnableDisableEventEmitter>()->_invertBool);

    // One frame is enough for the Intro object's start events to run; the checks below depend on
    // it.
    world.Step();
    EXPECT_TRUE(frontend::CameraControls::Instance->blockCameraMovement) << "the intro blocked the camera";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "and paused the game";
    EXPECT_TRUE(battle::MenuManager::Instance->IsPaused());
    // The emitter has taken over the fill amount of 1 that the scene gives its target image, which
    // also shows that the _targetImage path was resolved.
    EXPECT_FLOAT_EQ(
        scene.Find("Canvas/Health bar")->GetComponent<OnChangeImageFillAmountEmiter>()->lastFillAmount, 1.0f);

    // Switching the toggle off frees the camera with the value it passes; the start button resumes.
    scene.Find("Canvas/Free camera")->GetComponent<engine::Toggle>()->SetIsOn(false);
    // The toggle's event sets no m_bBlockMovment of its own. The toggle starts on and goes off, so
    // false arrives as the argument and undoes the true set by the intro.
    EXPECT_FALSE(frontend::CameraControls::Instance->blockCameraMovement);
    // The click runs three events in list order. PauseEndEvent accounts for the two checks below,
    // and the other two leave their traces in the problem log compared at the end.
    scene.Find("Canvas/Start")->GetComponent<engine::Button>()->Click();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(battle::MenuManager::Instance->IsPaused());
    // The scene has no level asset and no pool: the spawner and the click's other two events say so, and
    // nothing else went wrong.
    EXPECT_EQ(world.Problems(),
              "error: SpawnManager/OnValidate: no _levelData (the level asset) is set [Spawner]\n"
              "error: SpawnManager/TriggerSpawnStart: no _levelData (the level asset) is set [Spawner "
              "(SpawnManager)]\n"
              "error: OnHighlightBuyEvent: no PoolScript, so the time bar and buy tips were not highlighted "
              "[Start (Transform)]\n");
    world.GetEngine().SetSceneSource(nullptr);
}

}  // namespace
