/*
 * Drives a level's menu inside a simulated engine world and checks what a player would notice:
 * visible panels, title, buttons, music, time scale and the pause flag. The tests build a world,
 * put a level in it and step one frame so that the menu sets itself up, then act through clicks,
 * keys or direct calls. Button clicks are checked straight away, while key presses, scene loads
 * and component removal need a further step. Tests that don't concern the start panel use levels
 * that start at once, mostly through a shared fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/match/MenuManager.h"
#include "engine/input/Input.h"
#include "tests/battle/match/MatchTestKit.h"

namespace matchtest {
namespace {

using engine::Key;
using engine::LogLevel;

// A quarter of a second is exact in binary, so adding it to a clock built from such frames brings
// no rounding error and game times can be compared with plain equality.
constexpr double kFrame = 0.25;

TEST(StartPanel, HoldsTheLevelStillUntilSomethingResumesIt) {
    struct Case {
        const char* what;
        // Takes both world and level because Escape arrives through the world's input, while the
        // button and the direct call go through the level.
        std::function<void(engine::testing::World&, Level&)> resume;
    };
    const Case cases[] = {
        {"the start button", [](engine::testing::World&, Level& level) { level.start->Click(); }},
        {"Escape", [](engine::testing::World& world, Level&) { world.PressKey(Key::Escape); }},
        {"a barracks tap", [](engine::testing::World&, Level& level) { level.menu->Resume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        Level level(world);
        world.Step(kFrame);  // everything starts; the menu opens the start panel
        EXPECT_TRUE(level.StartPanelShown());
        EXPECT_FALSE(level.PanelShown());
        EXPECT_TRUE(level.menu->IsPaused());
        const double stoppedAt = engine::Time::GameTime();
        // Twenty frames of 0.25 pass here, so a clock that leaked even one frame while paused
        // would show.
        world.RunFor(5.0, kFrame);
        EXPECT_EQ(engine::Time::GameTime(), stoppedAt) << "time stands still";

        c.resume(world, level);
        world.Step(kFrame);
        EXPECT_FALSE(level.StartPanelShown());
        EXPECT_FALSE(level.PanelShown());
        EXPECT_FALSE(level.menu->IsPaused());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(level.start->ListenerCount(), 0u) << "the start button lets go of Resume";
        // Read again after the resuming frame, so the test does not depend on whether that frame
        // itself moved the clock; only the next one must add exactly 0.25.
        const double resumedAt = engine::Time::GameTime();
        world.Step(kFrame);
        EXPECT_EQ(engine::Time::GameTime(), resumedAt + kFrame);
    }
}

TEST(StartPanel, ALevelThatStartsAtOnceShowsNoStartPanel) {
    engine::testing::World world;
    Level level(world, StartingAtOnce());
    world.Step(kFrame);
    EXPECT_FALSE(level.StartPanelShown());
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(level.Music(), std::vector<std::string>{"level music (loop)"});
    EXPECT_EQ(world.Problems(), "");
}

TEST(StartPanel, WithoutItsPanelTheLevelStartsAtOnceAndSaysWhy) {
    engine::testing::World world;
    Level level(world);
    // Must be cleared before the first step, because the menu looks for its start panel during
    // that step.
    level.menu->_startUiSceneObject = nullptr;
    world.Step(kFrame);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "MenuManager/SetupStartUI: no _startUiSceneObject"));
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "nothing on screen could start it again";
}

// A fixture for a level already running without a start panel, with its first frame done before
// the test body begins.
class LevelMenu : public ::testing::Test {
protected:
    LevelMenu() { world.Step(kFrame); }
    // The step between press and release lets the menu see the key down. Releasing it afterwards
    // makes the next call a fresh press instead of a key still held.
    void Escape() {
        world.PressKey(Key::Escape);
        world.Step(kFrame);
        world.ReleaseKey(Key::Escape);
    }

    // Declared before the level, which is constructed from it. Members are built in this order and
    // destroyed in reverse, so the world exists for the level's whole life.
    engine::testing::World world;
    Level level{world, StartingAtOnce()};
};

TEST_F(LevelMenu, EscapePausesAndResumesWithTheMusic) {
    world.RunFor(1.0, kFrame);  // the level music has faded in
    // Drops the entry for the music's first start, so the list checked at the end holds only what
    // starts after the pause.
    engine::AudioSystem::Get().ClearHistory();
    Escape();
    EXPECT_TRUE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(level.PanelShown());
    EXPECT_EQ(level.Title(), "PAUSE_GAME");
    EXPECT_EQ(level.Buttons(), "resume restart map");
    EXPECT_FALSE(level.ChooserShown()) << "the soldier chooser closes under the menu";
    // Game time is at scale 0 here, so a fade counted in game time would never finish. Both music
    // sources are then checked, since fading uses the two of them.
    world.RunFor(2.0, kFrame);  // the music fades out on real time
    EXPECT_FALSE(level.audio->_mainMusicAudioSource->IsPlaying() ||
                 level.audio->_mainMusicAudioSourceForFading->IsPlaying());

    Escape();
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.PanelShown());
    EXPECT_EQ(level.Music(), std::vector<std::string>{"level music (loop)"}) << "faded in again";
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(LevelMenu, ThePauseButtonAndTheResumeButtonAreWired) {
    level.pause->Click();
    EXPECT_TRUE(level.menu->IsPaused());
    EXPECT_EQ(level.Title(), "PAUSE_GAME");
    level.resume->Click();
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_FALSE(level.PanelShown());
}

TEST(MenuPanel, OnceTheMatchHasEndedEscapeAndPauseLeaveTheEndPanel) {
    struct Case {
        State state;
        const char* title;
        const char* buttons;
    };
    for (const Case c :
         {Case{State::GAME_WON, "GAME_WON", "map"}, Case{State::GAME_OVER, "GAME_OVER", "restart map"}}) {
        SCOPED_TRACE(c.title);
        engine::testing::World world;
        Level level(world, StartingAtOnce());
        world.Step(kFrame);
        // Opens the end panel directly, without playing a match. Both ways into the pause menu,
        // the key and the button, are then tried against it.
        level.menu->SetupMenuType(c.state, 2);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the end panel leaves the game running";

        world.PressKey(Key::Escape);
        world.Step(kFrame);
        world.ReleaseKey(Key::Escape);
        level.pause->Click();
        world.Step(kFrame);

        EXPECT_TRUE(level.PanelShown());
        EXPECT_EQ(level.Title(), c.title);
        EXPECT_EQ(level.Buttons(), c.buttons) << "no Resume that would hide the end panel for good";
        EXPECT_FALSE(level.menu->IsPaused());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST(MenuPanel, ShowsEachStateItListsAndThePauseMenuForOneItDoesNot) {
    struct Case {
        State state;
        // False builds a level whose menu has no entries for won and lost; those two states must
        // then fall back to the title and buttons of the pause menu, without stars or end music.
        bool listed;
        const char* title;
        const char* buttons;
        std::vector<int> stars;
        std::vector<std::string> music;
    };
    const Case cases[] = {
        {State::PAUSE_GAME, true, "PAUSE_GAME", "resume restart map", {}, {}},
        {State::GAME_WON, true, "GAME_WON", "map", {3}, {"won music"}},
        {State::GAME_OVER, true, "GAME_OVER", "restart map", {}, {"lost music"}},
        {State::GAME_WON, false, "PAUSE_GAME", "resume restart map", {}, {}},
        {State::GAME_OVER, false, "PAUSE_GAME", "resume restart map", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.listed ? "" : " (state not listed)"));
        engine::testing::World world;
        LevelOptions options = StartingAtOnce();
        options.listWonAndLost = c.listed;
        Level level(world, options);
        world.RunFor(1.0, kFrame);  // the level music has faded in
        engine::AudioSystem::Get().ClearHistory();
        // The 3 is the star count: it comes back as {3} for a listed win and is ignored in the
        // other rows.
        level.menu->SetupMenuType(c.state, 3);
        EXPECT_TRUE(level.PanelShown());
        EXPECT_EQ(level.Title(), c.title);
        EXPECT_EQ(level.Buttons(), c.buttons);
        EXPECT_EQ(level.StarsShown(), c.stars);
        EXPECT_EQ(level.Music(), c.music) << "end music plays once";
        EXPECT_EQ(level.modeImage->sprite, level.mode->m_imageMode) << "the picture of the mode being played";
        // Holds for the PAUSE_GAME row too: filling the panel does not stop time, which is a
        // separate step.
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(level.menu->IsPaused());
    }
}

// Stopping time and showing the menu are separate operations; this pair leaves the panel closed
// throughout, and the soldier chooser is on screen afterwards.
TEST_F(LevelMenu, PauseGameAndLeavePauseTouchOnlyTimeAndTheFlag) {
    level.menu->PauseGame();
    EXPECT_TRUE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(level.PanelShown());
    level.menu->LeavePause();
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.PanelShown());
    EXPECT_TRUE(level.ChooserShown());
}

TEST_F(LevelMenu, RestartReloadsTheLevelsSceneAtScaleOne) {
    // Brings the scale to 0 first, so that the check for 1 after the click proves that restarting
    // resets it.
    level.menu->Pause();
    level.restart->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_TRUE(world.GetEngine().IsSceneLoadPending()) << "after this frame";
    // Taken before the step that swaps scenes, because the reference turns empty once the menu it
    // points to is destroyed.
    const engine::Ref<MenuManager> old = level.menu;
    world.Step(kFrame);
    EXPECT_EQ(world.GetEngine().ActiveScene().Name(), "level-3");
    EXPECT_EQ(world.GetEngine().ActiveScene().BuildIndex(), 3);
    EXPECT_FALSE(old) << "the old level is gone";
}

TEST_F(LevelMenu, TheMapButtonLoadsTheMapAtScaleOne) {
    level.menu->SetupMenuType(State::GAME_OVER, 0);
    // The end panel leaves time running, so it is stopped by hand to give the map button something
    // to restore.
    level.menu->PauseGame();
    level.map->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.menu->IsPaused());
    world.Step(kFrame);
    EXPECT_EQ(world.GetEngine().ActiveScene().BuildIndex(), 0);
    EXPECT_EQ(world.GetEngine().ActiveScene().Name(), "map");
}

TEST_F(LevelMenu, ASecondMenuRemovesOnlyItsComponent) {
    Object& other = world.Create("Other canvas");
    other.AddComponent<MenuManager>();
    // The extra menu removes itself during this frame; its object must survive, as it may carry
    // other components.
    world.Step(kFrame);
    EXPECT_EQ(MenuManager::Instance, level.menu);
    EXPECT_EQ(other.GetComponent<MenuManager>(), nullptr);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_NE(world.GetEngine().ActiveScene().Find("Other canvas"), nullptr);
}

TEST_F(LevelMenu, ItsButtonsLetGoOfItWhenItGoes) {
    // Confirms that a listener was attached at first, otherwise the zero counts at the end would
    // prove nothing.
    ASSERT_EQ(level.pause->ListenerCount(), 1u);
    engine::Destroy(*level.menu);
    world.Step(kFrame);
    for (engine::Button* button : {level.pause, level.resume, level.restart, level.map})
        EXPECT_EQ(button->ListenerCount(), 0u) << button->Name();
}

}  // namespace
}  // namespace matchtest
