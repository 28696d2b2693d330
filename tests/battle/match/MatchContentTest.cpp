/*
 * Checks that a level written as JSON yields a match controller, menu and speed switch with their
 * fields, references and wired calls in place. Build creates the scene apart from the running
 * world, where Get reads the loaded values; Play then hands the objects to the world, and Live
 * finds them there for the clicks. The order matters: Play empties the scene, so lookups through
 * it belong before that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/match/FastForward.h"
#include "battle/match/GameManager.h"
#include "battle/match/MenuManager.h"
#include "battle/units/BaseUnit.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace matchtest {
namespace {

using battle::MenuManager;
using State = battle::MenuManager::GameStateEnum;

// The numbers differ from those the levels built in code run with: 3 lives against 10, a target
// speed of 3 against 2, an interpolation speed of 4 against 5. A field that failed to load would
// therefore show. The canvas names its children before they appear in the text, so references have
// to be resolved after the objects are built. With m_bPauseGameAtStart true, the start panel does
// not hold the level.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Gate", "components": [{"type": "BaseUnit", "_health": 20}]},
    {"name": "Match", "components": [{"type": "GameManager", "livesLeft": 3,
        "_bossBaseUnit": {"object": "Gate", "component": "BaseUnit"}, "m_liGameWonEvents": [null]}]},
    {"name": "Pool", "components": [{"type": "FastForward", "targetSpeed": 3, "interpolationSpeed": 4}]},
    {"name": "Canvas", "components": [{"type": "MenuManager",
        "_pauseMenuUI": {"object": "Canvas/Panel"},
        "_pauseButton": {"object": "Canvas/Pause", "component": "Button"},
        "_resumeButton": {"object": "Canvas/Panel/Resume", "component": "Button"},
        "_backToMap": {"object": "Canvas/Panel/Map", "component": "Button"},
        "_rewindButton": {"object": "Canvas/Panel/Restart", "component": "Button"},
        "_uiText": {"object": "Canvas/Panel/Title", "component": "LocalizedTextLabel"},
        "_startUiSceneObject": {"object": "Canvas/Start panel"},
        "_purchaseSoldierStartButton": {"object": "Canvas/Start panel/Start", "component": "Button"},
        "m_bPauseGameAtStart": true,
        "_gameStateList": [{"GameStateEnum": "PAUSE_GAME"}, {"GameStateEnum": "GAME_OVER"}],
        "_animStarsCount": {"object": "Canvas/Panel/Stars", "component": "Animator"},
        "m_imageMode": {"object": "Canvas/Panel/Mode", "component": "Image"}}],
     "children": [
        {"name": "Panel", "children": [
            {"name": "Title", "components": [{"type": "Text"}, {"type": "LocalizedTextLabel"}]},
            {"name": "Resume", "components": [{"type": "Button"}]},
            {"name": "Map", "components": [{"type": "Button"}]},
            {"name": "Restart", "components": [{"type": "Button"}]},
            {"name": "Stars", "components": [{"type": "Animator"}]},
            {"name": "Mode", "components": [{"type": "Image"}]}]},
        {"name": "Pause", "components": [{"type": "Button"}]},
        {"name": "Hold", "components": [{"type": "Button", "onClick": [
            {"object": "Canvas", "component": "MenuManager", "method": "PauseGame"}]}]},
        {"name": "Fast forward", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
            {"object": "Pool", "component": "FastForward", "method": "OnToggleValueChanged"}]}]},
        {"name": "Start panel", "active": false, "children": [
            {"name": "Start", "components": [{"type": "Button"}]}]}]}
]})";

class MatchContent : public engine::testing::MemoryLoader {
protected:
    /// Moves the built scene into the running world, waking it as a scene load does.
    void Play() {
        // The roots are collected first so that the engine adopts the scene as one group.
        // ReleaseRoot takes an object out of the scene, which is what ends the loop, and taking
        // the front one keeps their order.
        std::vector<std::unique_ptr<engine::Object>> roots;
        while (!scene.Roots().empty()) roots.push_back(scene.ReleaseRoot(*scene.Roots().front()));
        world.GetEngine().Adopt(std::move(roots));
    }
    /// The first T on the object at `path` of the running scene.
    template <class T>
    T& Live(std::string_view path) {
        // A wrong path throws with its name, which ends the test there. The object must also carry
        // a T, because the result is dereferenced at once.
        engine::Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *object->GetComponent<T>();
    }

    engine::testing::World world;
};

TEST_F(MatchContent, TheMatchMenusAndSpeedLoadByTheirFieldNamesAndTheirCallsResolve) {
    Build(kLevel);
    const auto& match = Get<battle::GameManager>("Match");
    EXPECT_EQ(match.livesLeft, 3);
    EXPECT_EQ(match._bossBaseUnit.Get(), &Get<battle::BaseUnit>("Gate"));
    // An ASSERT, because the next check indexes the list; the same holds for the game states
    // below.
    ASSERT_EQ(match.m_liGameWonEvents.size(), 1u);
    EXPECT_EQ(match.m_liGameWonEvents[0], nullptr) << "an empty slot stays one";
    const auto& menu = Get<MenuManager>("Canvas");
    EXPECT_TRUE(menu.m_bPauseGameAtStart);
    ASSERT_EQ(menu._gameStateList.size(), 2u);
    EXPECT_EQ(menu._gameStateList[1].GameStateEnum, State::GAME_OVER);
    // Compares addresses: the path in the JSON has to lead to this very object.
    EXPECT_EQ(menu._pauseMenuUI.Get(), scene.Find("Canvas/Panel"));
    EXPECT_TRUE(menu._uiText && menu._animStarsCount && menu.m_imageMode && menu._purchaseSoldierStartButton);
    const auto& fastForward = Get<battle::FastForward>("Pool");
    EXPECT_EQ(fastForward.targetSpeed, 3.0f);
    EXPECT_EQ(fastForward.interpolationSpeed, 4.0f);

    Play();
    // One frame lets the components start before the clicks.
    world.Step(0.25);
    // The toggle loads as off, so one click turns it on, and the speed jumps to the loaded target
    // of 3 without waiting for a frame.
    Live<engine::Toggle>("Canvas/Fast forward").Click();
    EXPECT_EQ(engine::Time::TimeScale(), 3.0f) << "the toggle's wired call reaches the switch";
    // The pause takes the scale to 0 although fast forward is still on.
    Live<engine::Button>("Canvas/Hold").Click();
    EXPECT_TRUE(MenuManager::Instance->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(MatchContent, AControllerWithoutAMainBaseIsReportedWhenTheLevelLoads) {
    // The report comes from building the scene: nothing is played and no frame is stepped.
    Build(R"({"objects": [{"name": "Match", "components": [{"type": "GameManager"}]}]})");
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error,
                             "GameManager/OnValidate: no _bossBaseUnit (the level's main base) is set"))
        << world.Problems();
}

}  // namespace
}  // namespace matchtest
