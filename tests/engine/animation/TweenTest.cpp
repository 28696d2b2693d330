// Scale tweens as hints use them: easing curves, plays that restart or go back and forth, game or real
// time, completion callbacks, killing, and targets that go away.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

// A power of two adds up without rounding, which is why the tests below can compare positions with
// plain equality. A play of half a second takes two such frames.
constexpr double kFrame = 0.25;  // exact in float and double

TEST(TweenEasing, TheCurvesGoFromZeroToOneThroughTheirKnownMiddles) {
    struct Case {
        Ease ease;
        const char* name;
        float atQuarter;
        float atHalf;
    };
    // Reference values from the curves' textbook formulas; the back curves overshoot by 1.70158.
    const Case cases[] = {
        {Ease::Linear, "Linear", 0.25f, 0.5f},
        {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
        {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
        {Ease::InCubic, "InCubic", 0.015625f, 0.125f},
        {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f},
        {Ease::InBack, "InBack", -0.0641365625f, -0.0876975f},
        {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f},
        {Ease::InOutBack, "InOutBack", -0.0996818438f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start must be exactly 0, while the end is compared with a float tolerance, since a
        // curve's terms may round when they add up to 1.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        // For InBack at 0.5 the formula gives 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975, below
        // the start. OutBack mirrors it: 1 + 0.0876975 = 1.0876975, past the end.
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-6);
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << "before the start it stays at the start";
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << "after the end it stays at the end";
    }
    // The back-out curve stands about a tenth past its end at 0.6.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.6f), 1.0993517f, 1e-6);
}

// Runs tweens on a marker in a stepped world. The tween system is global, so the tests that check
// RunningCount also notice a tween left over from their earlier cases.
class Tweens : public ::testing::Test {
protected:
    /// A scale tween along x from 0 to 1 over half a second, with a record of its completions.
    TweenSystem::Id Start(Transform& target, int loops, LoopType loopType,
                          TweenClock clock = TweenClock::Game) {
        // Y and z are 1 at both ends, so x alone tells how far the tween has come. The callback
        // captures the fixture and adds to its counter, which is shared by all tweens started
        // here.
        return TweenSystem::Get().Scale(target, ScaleTween{.from = {0, 1, 1},
                                                           .to = {1, 1, 1},
                                                           .duration = 0.5f,
                                                           .loops = loops,
                                                           .loopType = loopType,
                                                           .clock = clock,
                                                           .onComplete = [this] { ++completions; }});
    }
    // Steps first and samples after, so the first value is the position after one frame and not
    // the start.
    std::vector<float> Run(const Transform& target, int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            xs.push_back(target.LocalScale().x);
        }
        return xs;
    }

    World world;
    // Initialised from the world, which therefore has to be declared before it. The reference is
    // good for as long as the marker exists.
    Transform& target = world.Create("Marker").GetTransform();
    int completions = 0;
};

TEST_F(Tweens, ATweenSetsItsStartAtOnceAndMovesFromTheNextFrameUntilItsPlaysAreDone) {
    struct Case {
        const char* what;
        int loops;
        LoopType loopType;
        std::vector<float> xs;  // after each frame
        int completedAfter;     // frames
    };
    // Each list has one frame more than the plays need, to show that the target then rests. With
    // Yoyo an even number of plays ends back at the start value and an odd number at the end
    // value.
    const Case cases[] = {
        {"one play", 1, LoopType::Restart, {0.5f, 1.0f, 1.0f}, 2},
        {"two plays from the start", 2, LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f}, 4},
        {"there and back", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 4},
        {"there, back and there", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        // A scale that the tween never produces, so the check right after Start proves that the
        // start value is applied before any frame runs.
        target.SetLocalScale({7, 7, 7});
        const TweenSystem::Id id = Start(target, c.loops, c.loopType);
        EXPECT_EQ(target.LocalScale(), (Vector3{0, 1, 1}));
        const std::vector<float> xs = Run(target, static_cast<int>(c.xs.size()));
        EXPECT_EQ(xs, c.xs);
        // Once per tween, not once per play: the case with three plays also counts 1.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(TweenSystem::Get().IsRunning(id));
    }
    EXPECT_EQ(TweenSystem::Get().RunningCount(), 0u);
}

TEST_F(Tweens, EndlessPlaysRunUntilKilledWhichLeavesTheTargetWhereItStandsWithoutTheCallback) {
    const TweenSystem::Id id = Start(target, -1, LoopType::Yoyo);
    // There and back takes 4 frames, so 40 frames are ten full rounds ending at 0, and the 41st
    // leaves x half way, at 0.5. A loop count of -1 never runs out.
    Run(target, 41);
    EXPECT_TRUE(TweenSystem::Get().IsRunning(id));
    EXPECT_EQ(target.LocalScale().x, 0.5f);
    TweenSystem::Get().Kill(id);
    TweenSystem::Get().Kill(id);  // twice is harmless
    // Two more frames after the kill would have moved a living tween to 1 and back to 0.5.
    EXPECT_EQ(Run(target, 2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, GameTimeTweensFollowTheTimeScaleAndRealTimeTweensGoOnWhilePaused) {
    struct Case {
        float scale;
        TweenClock clock;
        std::vector<float> xs;
    };
    // At scale 2 a frame of 0.25 s is 0.5 s of game time, the whole play, so the game tween is
    // done after one frame. At scale 0 it never leaves its start, while a real-time tween moves by
    // 0.5 per frame at either scale.
    const Case cases[] = {
        {0.0f, TweenClock::Game, {0.0f, 0.0f, 0.0f}},
        {0.0f, TweenClock::Real, {0.5f, 1.0f, 1.0f}},
        {2.0f, TweenClock::Game, {1.0f, 1.0f, 1.0f}},
        {2.0f, TweenClock::Real, {0.5f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clock == TweenClock::Game ? "game" : "real") + " time at scale " +
                     std::to_string(c.scale));
        // The scale is set and one frame run before the tween exists, so all of the tween's own
        // frames pass at the scale under test.
        Time::SetTimeScale(c.scale);
        world.Step(kFrame);
        Transform& marker = world.Create("Marker").GetTransform();
        Start(marker, 1, LoopType::Restart, c.clock);
        EXPECT_EQ(Run(marker, 3), c.xs);
    }
}

TEST_F(Tweens, ATweenWhoseTargetIsDestroyedEndsSilently) {
    Object& other = world.Create("Other");
    Start(target, 1, LoopType::Restart);
    Start(other.GetTransform(), 1, LoopType::Restart);
    world.GetEngine().Destroy(target.GetObject());  // gone at the end of the next frame, half way
    // The positions are read from the surviving object, because the marker no longer exists after
    // the first of these frames. Both tweens have the same length and share one counter, so a
    // count of 1 means that just one of them completed.
    Run(other.GetTransform(), 3);
    EXPECT_EQ(completions, 1) << "only the tween of the object that is still there completes";
    EXPECT_EQ(TweenSystem::Get().RunningCount(), 0u);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Tweens, ACallbackMayStartATweenThatWaitsForTheNextFrameAndAFailingOneEndsOnlyItself) {
    Transform& second = world.Create("Second").GetTransform();
    Transform& third = world.Create("Third").GetTransform();
    TweenSystem& tweens = TweenSystem::Get();
    // Lasts exactly one frame, so its callback runs inside the first step, while the system is
    // still working through its tweens. The callback both starts a tween and throws, and the tween
    // it started must survive the exception.
    tweens.Scale(target, ScaleTween{.from = {0, 1, 1}, .to = {1, 1, 1}, .duration = 0.25f, .onComplete = [&] {
                                        tweens.Scale(second, ScaleTween{.from = {0, 1, 1}, .duration = 0.5f});
                                        throw std::runtime_error("the marker's owner is gone");
                                    }});
    // Started after the failing tween, to show that an exception in one callback does not keep
    // later tweens from moving in that frame.
    Start(third, 1, LoopType::Restart);
    world.Step(kFrame);
    EXPECT_EQ(second.LocalScale().x, 0.0f) << "started, not yet moved";
    EXPECT_EQ(third.LocalScale().x, 0.5f) << "the tweens after the failing callback moved as well";
    EXPECT_TRUE(world.Logged(LogLevel::Error, "tween completion failed: the marker's owner is gone"));
    world.Step(kFrame);
    // One frame of 0.25 s out of 0.5 s puts it half way, so its time began with this frame and not
    // with the one that started it.
    EXPECT_EQ(second.LocalScale().x, 0.5f);
    // Counts the third tween alone: the first has a callback of its own that does not touch the
    // counter, and the second has none.
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, APlayOfNoLengthEndsInItsFirstFrameAtItsEnd) {
    // With no duration, all three plays pass in a single frame and the callback still runs once.
    // The odd number matters: two plays with Yoyo would end at the start value instead.
    TweenSystem::Get().Scale(target, ScaleTween{.from = {0, 1, 1},
                                                .to = {2, 2, 2},
                                                .duration = 0.0f,
                                                .loops = 3,
                                                .loopType = LoopType::Yoyo,
                                                .onComplete = [this] { ++completions; }});
    world.Step(kFrame);
    EXPECT_EQ(target.LocalScale(), (Vector3{2, 2, 2})) << "three plays there, back and there";
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine::testing
