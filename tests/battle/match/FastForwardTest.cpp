/*
 * Checks how the fast-forward switch drives the engine's time scale: switching on jumps to 2 for
 * one frame, then the speed eases up again from 1, and switching off returns to originalTimeScale
 * at once. The menu writes the same scale, 0 on a pause and 1 on a resume, so several tests
 * interleave the two and check which one holds. The tests drive a Level from the kit, except one
 * that builds a bare FastForward with a toggle to control the update order within a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/match/FastForward.h"
#include "engine/content/Reflect.h"
#include "engine/ui/Toggle.h"
#include "tests/battle/match/MatchTestKit.h"

namespace matchtest {

/// Clicks a toggle from inside its own Update, as a press arriving during a frame does.
class ToggleClicker final : public engine::Component {
public:
    void Update() override {
        if (clickNow && toggle) toggle->Click();
        // One request gives one click: the flag drops in the same Update, even when no toggle is
        // set.
        clickNow = false;
    }
    engine::Ref<engine::Toggle> toggle;
    bool clickNow = false;
};

namespace {

constexpr double kFrame = 0.02;

float Scale() {
    return engine::Time::TimeScale();
}

/// A level under way from its first frame.
class FastForwardUnderWay : public ::testing::Test {
protected:
    FastForwardUnderWay() { world.Step(kFrame); }

    // Declared before the level, because Level keeps a reference to the world and its destructor
    // still calls into the engine; members are destroyed in reverse order.
    engine::testing::World world;
    Level level{world, StartingAtOnce()};
};

TEST_F(FastForwardUnderWay, SwitchedOnRunsOneFrameAtDoubleSpeedThenEasesFromTheOldScale) {
    EXPECT_EQ(level.fastForward->originalTimeScale, 1.0f);

    level.fastForward->OnToggleValueChanged(true);
    EXPECT_EQ(Scale(), 2.0f) << "at once";
    double before = engine::Time::GameTime();
    world.Step(kFrame);
    EXPECT_NEAR(engine::Time::GameTime() - before, 2 * kFrame, 1e-6) << "the first frame runs at 2";
    EXPECT_FLOAT_EQ(Scale(), 1.2f) << "then 1 + (2 - 1) x 5 x the frame's 0.04 s of game time";
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(Scale(), 1.296f) << "1.2 + 0.8 x 5 x 0.024";
    // Close to 2, a frame lasts nearly 0.04 s of game time and closes about 5 x 0.04 = a fifth of
    // the gap, so the scale nears 2 from below without passing it.
    world.RunFor(3.0, kFrame);
    EXPECT_GT(Scale(), 1.999f);
    EXPECT_LE(Scale(), 2.0f);

    level.fastForward->OnToggleValueChanged(false);
    EXPECT_EQ(Scale(), 1.0f);
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST(FastForwardSpeed, ATogglePressedDuringAFrameStillGivesOneFrameAtDoubleSpeed) {
    engine::testing::World world;
    ToggleClicker& clicker = world.Create("Input").AddComponent<ToggleClicker>();  // updates first
    battle::FastForward& fastForward = world.Create("Pool").AddComponent<battle::FastForward>();
    engine::Toggle& toggle = world.Create("Fast forward toggle").AddComponent<engine::Toggle>();
    // Set to off before the listener is added, so the later click is a switch to on.
    toggle.SetIsOnWithoutNotify(false);
    toggle.AddListener(&fastForward, &battle::FastForward::OnToggleValueChanged);
    clicker.toggle = &toggle;
    world.Step(kFrame);

    // The click runs in the clicker's Update, ahead of FastForward's in the same frame. Easing in
    // that frame too would bring the scale to 1 + 1 x 5 x 0.02 = 1.1 before a single frame had run
    // at 2.
    clicker.clickNow = true;
    world.Step(kFrame);  // pressed before the easing's turn in this frame
    ASSERT_TRUE(fastForward.isFastForwarding);
    EXPECT_EQ(Scale(), 2.0f) << "the jump is not eased away within the frame of the press";
    double before = engine::Time::GameTime();
    world.Step(kFrame);
    EXPECT_NEAR(engine::Time::GameTime() - before, 2 * kFrame, 1e-6);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
}

TEST(FastForwardSpeed, SwitchedWhilePausedNothingRunsBehindThePanelAndResumingEasesUp) {
    struct Case {
        const char* what;
        bool startPanel;
        std::function<void(Level&)> pause;
        std::function<void(Level&)> resume;
    };
    // The start panel already holds the level after the first frame, so its pause step does
    // nothing.
    const Case cases[] = {
        {"start panel", true, [](Level&) {}, [](Level& level) { level.start->Click(); }},
        {"pause menu", false, [](Level& level) { level.pause->Click(); },
         [](Level& level) { level.resume->Click(); }},
        {"pause event", false, [](Level& level) { level.menu->PauseGame(); },
         [](Level& level) { level.menu->LeavePause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        LevelOptions options;
        options.startPanel = c.startPanel;
        Level level(world, options);
        world.Step(kFrame);
        c.pause(level);
        ASSERT_TRUE(level.menu->IsPaused());
        const double stoppedAt = engine::Time::GameTime();

        level.fastForward->OnToggleValueChanged(true);
        EXPECT_EQ(Scale(), 0.0f) << "the game does not run behind the panel";
        world.RunFor(1.0, kFrame);
        level.fastForward->OnToggleValueChanged(false);
        EXPECT_EQ(Scale(), 0.0f);
        // Left on, so that fast forward has something to take over after the resume.
        level.fastForward->OnToggleValueChanged(true);
        world.RunFor(1.0, kFrame);
        EXPECT_EQ(engine::Time::GameTime(), stoppedAt);

        c.resume(level);
        EXPECT_EQ(Scale(), 1.0f);
        world.RunFor(2.0, kFrame);
        EXPECT_GT(Scale(), 1.99f) << "fast forward takes over once the game runs";

        // The switch went on at scale 0; had that been remembered as the scale to return to, the
        // game would freeze here.
        level.fastForward->OnToggleValueChanged(false);
        EXPECT_EQ(Scale(), 1.0f) << "never the 0 of the pause";
        world.RunFor(0.5, kFrame);
        EXPECT_EQ(Scale(), 1.0f);
    }
}

TEST_F(FastForwardUnderWay, SwitchedOnAndOffWhilePausedLeavesNormalSpeedAfterResuming) {
    level.menu->Pause();
    level.fastForward->OnToggleValueChanged(true);
    level.fastForward->OnToggleValueChanged(false);
    level.menu->Resume();
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST(FastForwardSpeed, TheEndOfAMatchRestoresNormalSpeedWhicheverStartsFirst) {
    // The order decides whether FastForward starts while time still runs or after the start panel
    // has stopped it.
    for (bool fastForwardFirst : {true, false}) {
        for (bool lost : {false, true}) {
            SCOPED_TRACE(
                std::string(fastForwardFirst ? "fast forward starts first" : "the start panel first") +
                (lost ? ", lost" : ", won"));
            engine::testing::World world;
            LevelOptions options;
            options.fastForwardFirst = fastForwardFirst;
            Level level(world, options);
            world.Step(kFrame);
            ASSERT_EQ(Scale(), 0.0f) << "the start panel holds the level";
            // Switching off goes back to this value, so a 0 picked up from the panel would stop
            // the game at the match's end.
            EXPECT_EQ(level.fastForward->originalTimeScale, 1.0f);
            level.start->Click();
            world.RunFor(1.0, kFrame);

            if (lost)
                level.match->GameLost();
            else
                level.spawner->GameWonAction.Raise();
            EXPECT_FALSE(level.fastForward->isFastForwarding) << "the pool switched fast forward off";
            EXPECT_EQ(Scale(), 1.0f) << "the game runs on behind the end panel";
            world.RunFor(1.0, kFrame);
            EXPECT_EQ(Scale(), 1.0f);
        }
    }
}

TEST_F(FastForwardUnderWay, AResumeWhileOnSetsOneAndTheEasingTakesOverFromItsOwnSpeed) {
    level.fastForward->OnToggleValueChanged(true);
    // After the five frames the scale has been 1.2, 1.296, 1.387, 1.472 and about 1.550, which
    // lies inside the bounds below.
    world.RunFor(0.1, kFrame);
    const float eased = level.fastForward->currentSpeed;
    ASSERT_GT(eased, 1.5f);
    ASSERT_LT(eased, 2.0f);

    level.menu->Pause();
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(Scale(), 0.0f) << "the easing holds while paused";
    EXPECT_EQ(level.fastForward->currentSpeed, eased);

    level.menu->Resume();
    EXPECT_EQ(Scale(), 1.0f);
    // This frame runs at 1 and lasts 0.02 s. From 1.55 the easing reaches 1.55 + 0.45 x 0.1 =
    // 1.595; from 1 it would reach 1.1.
    world.Step(kFrame);
    EXPECT_GE(Scale(), eased) << "from the eased speed, not from 1";
}

TEST_F(FastForwardUnderWay, SwitchingOnTwiceKeepsTheScaleToReturnTo) {
    level.fastForward->OnToggleValueChanged(true);
    world.RunFor(2.0, kFrame);
    // The scale is about 2 by now; taking it as the one to return to would leave the game fast
    // after the switch goes off.
    level.fastForward->OnToggleValueChanged(true);
    level.fastForward->OnToggleValueChanged(false);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(FastForwardUnderWay, StopFastForwardRestoresTheScaleButLeavesTheSwitchOn) {
    level.fastForward->OnToggleValueChanged(true);
    world.RunFor(2.0, kFrame);
    level.fastForward->StopFastForward();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(level.fastForward->isFastForwarding);
    world.Step(kFrame);
    EXPECT_GT(Scale(), 1.0f) << "still on, so the easing starts again";
}

}  // namespace
}  // namespace matchtest
