/*
 * Pins down the frame in which each kind of wait lets a routine go on: next frame, game time, real
 * time, predicate, nested routine and another routine's handle. Small coroutines write to the
 * shared Journal or to a counter passed by reference, and the tests step an engine by 0.25 s at a
 * time and compare the results. The common rule is that a routine's first step runs inside
 * StartRoutine, and a wait ends in a later frame at the earliest, even if its condition already
 * holds. Nested routines are the exception, since they can finish within the step that awaits
 * them.
 */
#include <cstdint>
#include <functional>
#include <string>

#include "tests/engine/routines/RoutineKit.h"

namespace engine::testing {
namespace {

using Routines = RoutineTest;

Routine ThreeSteps() {
    Note("first");
    co_await NextFrame();
    Note("second");
    co_await NextFrame();
    Note("third");
}

// Has no wait, so co_return is needed to make it a coroutine.
Routine NoWaits() {
    Note("whole");
    co_return;
}

// One frame runs first, so the expected numbers start at 1 and show that the first step belongs to
// the frame of the call. The remaining two steps take one frame each.
TEST_F(Routines, FirstStepRunsInsideStartRoutineUpToItsFirstWait) {
    Host& host = MakeHost("host");
    Run(1);
    const RoutineHandle handle = StartRoutine(host, ThreeSteps());
    EXPECT_EQ(Journal(), (Lines{"first@1"}));
    EXPECT_TRUE(handle.IsRunning());

    Run(2);
    EXPECT_EQ(Journal(), (Lines{"first@1", "second@2", "third@3"}));
    EXPECT_FALSE(handle.IsRunning());

    const RoutineHandle whole = StartRoutine(host, NoWaits());
    EXPECT_EQ(Journal().back(), "whole@3") << "a routine without waits ends inside the call";
    EXPECT_FALSE(whole.IsRunning());
    EXPECT_EQ(Scheduler().RunningCount(), 0U);
}

/// The way game components write timed behaviour: a member routine started from Start.
class WaveSpawner : public Component {
public:
    void Start() override { StartRoutine(*this, SpawnRoutine()); }

    // Pauses after the last wave too, so done turns true one pause after the third spawn. The
    // coroutine reads pause and spawned through this, so the component must outlive it.
    Routine SpawnRoutine() {
        for (int wave = 0; wave < 3; ++wave) {
            ++spawned;
            co_await WaitGameSeconds(pause);
        }
        done = true;
    }

    float pause = 0.5f;
    int spawned = 0;
    bool done = false;
};

// With a pause of 0.25 s, one wave comes per frame: Start spawns the first in frame 1, frames 2
// and 3 bring the others, and the last pause ends in frame 4.
TEST_F(Routines, MemberRoutineStartedFromStartReadsItsComponentsFields) {
    WaveSpawner& spawner = engine.CreateObject("spawner").AddComponent<WaveSpawner>();
    // Set before the first frame, because Start and with it the routine's first read of pause
    // happen there.
    spawner.pause = 0.25f;
    Run(1);
    EXPECT_EQ(spawner.spawned, 1);
    Run(2);
    EXPECT_EQ(spawner.spawned, 3);
    EXPECT_FALSE(spawner.done);
    Run(1);
    EXPECT_TRUE(spawner.done);
    EXPECT_EQ(Scheduler().RunningCount(), 0U);
}

// Routines are started on b first and then on a, the reverse of the order of creation, so the
// journal can tell start order from object order.
TEST_F(Routines, ResumeAfterUpdateAndBeforeLateUpdateInTheOrderTheyWereStarted) {
    Object& a = engine.CreateObject("a");
    a.AddComponent<Recorder>();
    Object& b = engine.CreateObject("b");
    b.AddComponent<Recorder>();
    StartRoutine(*b.GetComponent<Recorder>(), Ticker("routine on b"));
    StartRoutine(*a.GetComponent<Recorder>(), Ticker("routine on a"));

    Run(1);
    EXPECT_EQ(Journal(), (Lines{"a.Update@1", "b.Update@1", "routine on b@1", "routine on a@1",
                                "a.LateUpdate@1", "b.LateUpdate@1"}));
}

// Writes through a reference, so the caller's variable must live until the routine has finished.
Routine NoteFrameAfterGameSeconds(float seconds, std::uint64_t& resumedAt) {
    co_await WaitGameSeconds(seconds);
    resumedAt = Time::FrameCount();
}

TEST_F(Routines, GameTimeWaitResumesInTheFirstLaterFrameThatReachesItsDeadline) {
    // Steps of 0.25 s keep every sum exact.
    struct Case {
        const char* name;
        float seconds;
        float timeScale;
        int startAfterFrames;
        std::uint64_t resumedAt;
    };
    // Started after 3 frames, game time is 0.75, so a wait of 0.5 ends at 1.25, in frame 5. At
    // scale 0.5 a frame adds 0.125, so 1.0 takes 8 frames. A wait of 0.3 is not reached at 0.25
    // and ends at 0.5, in frame 2.
    const Case cases[] = {
        {"one step", 0.25f, 1.0f, 0, 1},
        {"four steps", 1.0f, 1.0f, 0, 4},
        {"a little over one step", 0.3f, 1.0f, 0, 2},
        {"started later", 0.5f, 1.0f, 3, 5},
        {"zero is next frame", 0.0f, 1.0f, 2, 3},
        {"negative is next frame", -2.0f, 1.0f, 0, 1},
        {"twice as fast at scale 2", 1.0f, 2.0f, 0, 2},
        {"half as fast at scale 0.5", 1.0f, 0.5f, 0, 8},
        {"zero is next frame even while paused", 0.0f, 0.0f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Host& host = local.CreateObject("host").AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.startAfterFrames; ++i) local.Step(0.25);
        // Stays 0 if the routine never resumes, a value that no case expects.
        std::uint64_t resumedAt = 0;
        StartRoutine(host, NoteFrameAfterGameSeconds(c.seconds, resumedAt));
        for (int i = 0; i < 12; ++i) local.Step(0.25);
        EXPECT_EQ(resumedAt, c.resumedAt);
    }
}

Routine NoteAfterRealSeconds(float seconds) {
    co_await WaitRealSeconds(seconds);
    Note("real");
}

Routine NoteAfterGameSeconds(float seconds) {
    co_await WaitGameSeconds(seconds);
    Note("game");
}

// Both waits last 1 second from frame 0. Real time gets there in frame 4 despite the pause. Game
// time stops at 0.5 after frame 2, stands still through frame 12, and then needs frames 13 and 14
// for the other half second.
TEST_F(Routines, GameTimeWaitFreezesWhilePausedAndRealTimeWaitGoesOn) {
    Host& host = MakeHost("host");
    StartRoutine(host, NoteAfterGameSeconds(1.0f));
    StartRoutine(host, NoteAfterRealSeconds(1.0f));
    Run(2);  // game time 0.5
    Time::SetTimeScale(0.0f);
    Run(10);
    EXPECT_EQ(Journal(), (Lines{"real@4"}));

    Time::SetTimeScale(1.0f);
    Run(1);
    EXPECT_EQ(Journal().size(), 1U) << "game time 0.75 is short of the deadline";
    Run(1);
    EXPECT_EQ(Journal(), (Lines{"real@4", "game@14"}));
}

bool AlwaysTrue() {
    return true;
}

enum class Wait { NextFrame, ZeroGameSeconds, NegativeRealSeconds, PredicateAlreadyTrue };

// Loops without end, so a wait that finished on the spot would keep StartRoutine from returning.
// Counting before the wait makes the count one more than the number of resumes.
Routine CountEveryResume(Wait wait, int& count) {
    const std::function<bool()> always = AlwaysTrue;
    for (;;) {
        ++count;
        switch (wait) {
            case Wait::NextFrame:
                co_await NextFrame();
                break;
            case Wait::ZeroGameSeconds:
                co_await WaitGameSeconds(0.0f);
                break;
            case Wait::NegativeRealSeconds:
                co_await WaitRealSeconds(-1.0f);
                break;
            case Wait::PredicateAlreadyTrue:
                co_await WaitUntil(always);
                break;
        }
    }
}

TEST_F(Routines, AWaitThatIsAlreadyOverStillResumesOnlyOncePerFrame) {
    const struct {
        const char* name;
        Wait wait;
    } cases[] = {{"next frame", Wait::NextFrame},
                 {"zero game seconds", Wait::ZeroGameSeconds},
                 {"negative real seconds", Wait::NegativeRealSeconds},
                 {"predicate already true", Wait::PredicateAlreadyTrue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Host& host = local.CreateObject("host").AddComponent<Host>();
        int count = 0;
        StartRoutine(host, CountEveryResume(c.wait, count));
        EXPECT_EQ(count, 1);
        for (int i = 0; i < 5; ++i) local.Step(0.25);
        // One from the first step plus one for each of the five frames.
        EXPECT_EQ(count, 6);
    }
}

Routine PassGate(std::function<bool()> gate) {
    co_await WaitUntil(gate);
    Note("through");
}

TEST_F(Routines, WaitUntilAsksOncePerFrameFromTheNextFrameOn) {
    Host& host = MakeHost("host");
    bool open = false;
    int asked = 0;
    // Captures by reference, so the copy kept by the routine shares open and asked with the test.
    const std::function<bool()> gate = [&] {
        ++asked;
        return open;
    };
    StartRoutine(host, PassGate(gate));
    EXPECT_EQ(asked, 0) << "not asked in the frame the wait began";
    Run(2);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Journal().empty());

    open = true;
    // The predicate is asked in frame 3, returns true and is not asked again in frames 4 and 5.
    Run(3);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Journal(), (Lines{"through@3"}));
}

Routine Child() {
    Note("child begins");
    co_await WaitGameSeconds(0.5f);
    Note("child ends");
}

Routine Parent() {
    Note("parent begins");
    co_await Child();
    Note("parent goes on");
    co_await NextFrame();
    Note("parent ends");
}

// The child's wait of 0.5 s ends in frame 2, and the parent continues in that same frame without
// losing one. Its own NextFrame then leads to frame 3.
TEST_F(Routines, NestedRoutineRunsAtOnceAndItsParentGoesOnInTheFrameItEnds) {
    Host& host = MakeHost("host");
    const RoutineHandle handle = StartRoutine(host, Parent());
    EXPECT_EQ(Journal(), (Lines{"parent begins@0", "child begins@0"}));
    Run(3);
    EXPECT_EQ(Journal(), (Lines{"parent begins@0", "child begins@0", "child ends@2", "parent goes on@2",
                                "parent ends@3"}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine Empty(int& runs) {
    ++runs;
    co_return;
}

Routine ManyInstantChildren(int count, int& runs) {
    for (int i = 0; i < count; ++i) co_await Empty(runs);
    Note("all done");
}

// Resuming each parent from inside its child would add stack for every one of the 200000 children.
// All of them finish before StartRoutine returns, still at frame 0.
TEST_F(Routines, ALongRunOfNestedRoutinesThatEndAtOnceStaysInOneStep) {
    // Each child hands back to its parent through the scheduler, not by resuming it on top of the stack.
    Host& host = MakeHost("host");
    int runs = 0;
    StartRoutine(host, ManyInstantChildren(200000, runs));
    EXPECT_EQ(runs, 200000);
    EXPECT_EQ(Journal(), (Lines{"all done@0"}));
}

Routine Target(float seconds) {
    co_await WaitGameSeconds(seconds);
    Note("target ends");
}

Routine AwaitHandle(RoutineHandle target) {
    co_await target;
    Note("waiter goes on");
}

// Starts the target from within its own first step, which puts the waiter ahead of the target in
// start order.
Routine StartAndAwait(Host& host) {
    const RoutineHandle target = StartRoutine(host, Target(0.5f));
    co_await target;
    Note("waiter goes on");
}

TEST_F(Routines, AwaitingAHandleResumesInTheFrameTheOtherRoutineEnds) {
    // The waiter comes first in start order, so its turn in frame 2 is over before the target ends.
    Host& host = MakeHost("host");
    StartRoutine(host, StartAndAwait(host));
    Run(3);
    EXPECT_EQ(Journal(), (Lines{"target ends@2", "waiter goes on@2"}));
}

// The wait begins in frame 1 in all three cases and ends in frame 2, however the target came to be
// over. Being stopped counts as an end for the waiter too.
TEST_F(Routines, AwaitingAHandleThatIsOverResumesNextFrame) {
    const struct {
        const char* name;
        int how;  // 0 stopped while waited for, 1 ended before the wait, 2 refused at start
    } cases[] = {{"stopped", 0}, {"ended already", 1}, {"refused", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Engine local;
        Host& host = local.CreateObject("host").AddComponent<Host>();
        Host& sleeper = local.CreateObject("sleeper").AddComponent<Host>();
        RoutineHandle target;
        if (c.how == 0) target = StartRoutine(host, Target(100.0f));
        if (c.how == 1) target = StartRoutine(host, Target(0.0f));
        if (c.how == 2) {
            sleeper.GetObject().SetActive(false);
            target = StartRoutine(sleeper, Target(0.0f));
        }
        local.Step(0.25);
        StartRoutine(host, AwaitHandle(target));
        // Comes after the waiter has started, so the target is stopped while something is already
        // waiting for it.
        if (c.how == 0) StopRoutine(target);
        local.Step(0.25);
        local.Step(0.25);
        EXPECT_EQ(Journal().back(), "waiter goes on@2");
        EXPECT_EQ(local.GetService<RoutineScheduler>().RunningCount(), 0U);
    }
}

Routine Spawned() {
    Note("spawned begins");
    co_await WaitGameSeconds(0.0f);
    Note("spawned resumes");
}

Routine Spawner(Host& host) {
    co_await NextFrame();
    Note("spawner");
    StartRoutine(host, Spawned());
    Note("spawner goes on");
}

// The inner routine's first step runs in the middle of the spawner's step, hence its line between
// the spawner's two. Although its wait is for zero seconds, it is not resumed in frame 1, where it
// was started.
TEST_F(Routines, RoutineStartedByAStepRunsAtOnceAndWaitsFromTheNextFrame) {
    Host& host = MakeHost("host");
    StartRoutine(host, Spawner(host));
    Run(1);
    EXPECT_EQ(Journal(), (Lines{"spawner@1", "spawned begins@1", "spawner goes on@1"}));
    Run(1);
    EXPECT_EQ(Journal().back(), "spawned resumes@2");
}

}  // namespace
}  // namespace engine::testing
