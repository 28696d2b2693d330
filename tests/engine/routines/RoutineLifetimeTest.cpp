/*
 * Starts small coroutines on short-lived objects and checks when they stop and when their
 * coroutine frames are freed: after a stop, deactivation, destruction, an uncaught exception or a
 * scene load. Routines write to the shared Journal as they step, and a Sentinel adds a freed line
 * when the frame goes, so comparing against an exact list checks order and frame number together.
 * The journal and the captured log outlive a single case, so the table-driven tests clear what
 * they check, and many build a local Engine so that frame numbers start over. StartRoutine runs
 * the first step at once; later steps need Step or Run.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/engine/routines/RoutineKit.h"

namespace engine::testing {
namespace {

using RoutineLifetime = RoutineTest;

// Both kinds of destruction must give the same journal. Destroy is called between frames 1 and 2,
// so the routine still ticks in frame 2 and is freed later in that same frame. The neighbour's
// tick in frame 3 shows that another owner's routine is left alone.
TEST_F(RoutineLifetime, DestroyStopsTheOwnersRoutinesAtTheEndOfTheFrame) {
    const struct {
        const char* name;
        bool wholeObject;
    } cases[] = {{"object destroyed", true}, {"owner component removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left behind, including lines noted while its engine was
        // torn down.
        Journal().clear();
        Engine local;
        Host& host = local.CreateObject("o").AddComponent<Host>();
        Host& neighbour = local.CreateObject("n").AddComponent<Host>();
        // Ticker's first step builds its Sentinel and then waits, so nothing is noted at frame 0.
        const RoutineHandle handle = StartRoutine(host, Ticker("o"));
        StartRoutine(neighbour, Ticker("n"));
        local.Step(0.25);
        if (c.wholeObject)
            local.Destroy(host.GetObject());
        else
            local.Destroy(host);
        local.Step(0.25);  // it still runs this frame; the destruction phase frees its frame
        EXPECT_FALSE(handle.IsRunning());
        local.Step(0.25);
        EXPECT_EQ(Journal(), (Lines{"o@1", "n@1", "o@2", "n@2", "o freed@2", "n@3"}));
        EXPECT_EQ(local.GetService<RoutineScheduler>().RunningCount(), 1U);
    }
}

// What counts is whether the object is active, not whether the component is enabled. No frame runs
// between Run(1) and SetActive(false), so the freed lines carry frame 1, the parent's before the
// child's, while the disabled component's routine goes on to tick in frames 2 and 3.
TEST_F(RoutineLifetime, DeactivationStopsTheSubtreesRoutinesAndDisablingTheComponentDoesNot) {
    Host& parent = MakeHost("parent");
    Host& child = MakeHost("child", &parent.GetObject());
    Host& disabled = MakeHost("disabled");
    const RoutineHandle onParent = StartRoutine(parent, Ticker("parent"));
    const RoutineHandle onChild = StartRoutine(child, Ticker("child"));
    const RoutineHandle onDisabled = StartRoutine(disabled, Ticker("disabled"));
    Run(1);
    Journal().clear();

    disabled.SetEnabled(false);
    parent.GetObject().SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"parent freed@1", "child freed@1"})) << "stopped inside SetActive";
    EXPECT_FALSE(onParent.IsRunning());
    EXPECT_FALSE(onChild.IsRunning());

    Run(1);
    parent.GetObject().SetActive(true);
    Run(1);
    EXPECT_EQ(Journal(), (Lines{"parent freed@1", "child freed@1", "disabled@2", "disabled@3"}))
        << "reactivating does not bring stopped routines back";
    EXPECT_TRUE(onDisabled.IsRunning());
    EXPECT_EQ(Scheduler().RunningCount(parent), 0U);
}

/// Starts a routine on another object's component, the way a button shakes the camera.
class ShakeButton : public Component {
public:
    // The owner is the component passed in, not the one making the call. This dereferences camera,
    // so the field must be set before the first frame runs Start.
    void Start() override { shake = StartRoutine(*camera, Ticker("shake")); }

    Ref<Host> camera;
    RoutineHandle shake;
};

TEST_F(RoutineLifetime, RoutineStartedOnAnotherComponentBelongsToThatOne) {
    Host& camera = MakeHost("camera");
    Object& buttonObject = engine.CreateObject("button");
    ShakeButton& button = buttonObject.AddComponent<ShakeButton>();
    button.camera = &camera;
    Run(1);  // the button's Start runs the shake's first step; its first wait ends next frame
    const RoutineHandle shake = button.shake;
    EXPECT_EQ(Scheduler().RunningCount(camera), 1U);
    EXPECT_EQ(Scheduler().RunningCount(button), 0U);

    engine.Destroy(buttonObject);
    Run(2);
    EXPECT_TRUE(shake.IsRunning()) << "the button's end does not touch the camera's routine";

    // Run(2) ended in frame 3, so the routine is freed at frame 3, before the next Run moves on to
    // frame 4. A missing shake@4 shows that it got no further step.
    camera.GetObject().SetActive(false);
    Run(1);
    EXPECT_EQ(Journal(), (Lines{"shake@2", "shake@3", "shake freed@3"}));
    EXPECT_FALSE(shake.IsRunning());
}

/// Owns the failing routines, so the log context names a kind of its own.
class Thrower : public Component {};

// Returns bool only to fit the predicate signature; control leaves by the exception.
bool ThrowBoom() {
    throw std::runtime_error("boom");
}

// Waits once before throwing, so the exception comes out of a later resume by the scheduler and
// not out of the parent's first step.
Routine FailingChild() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

enum class Failure { LaterStep, FirstStep, Predicate, NestedUncaught, AfterDestroyingItsObject };

// Takes a different path to an exception in each branch. FirstStep throws at frame 0, inside
// StartRoutine; the other four throw in frame 1. The Sentinel shows that the coroutine frame is
// freed on each path.
Routine Failing(Failure failure, Component& owner) {
    const Sentinel sentinel("failing");
    switch (failure) {
        case Failure::LaterStep:
            co_await NextFrame();
            throw std::runtime_error("boom");
        case Failure::FirstStep:
            throw std::runtime_error("boom");
        // The braces give the local its own scope; without them the later case labels would jump
        // past its initialisation, which does not compile.
        case Failure::Predicate: {
            const std::function<bool()> predicate = ThrowBoom;
            co_await WaitUntil(predicate);
            break;
        }
        case Failure::NestedUncaught:
            co_await FailingChild();
            break;
        case Failure::AfterDestroyingItsObject:
            co_await NextFrame();
            // The owner is gone after this call, so the branch must not touch it again. The
            // routine's own frame has to outlive the call, because it is still executing, and the
            // log entry must still name the owner.
            Engine::Get().DestroyImmediate(owner.GetObject());
            throw std::runtime_error("boom");
    }
    // Reached only if a wait or the nested routine returns normally, which would mean the
    // exception was lost.
    Note("went on after the throw");
}

// The bystander shows that the failure stays contained: its routine ticks and its LateUpdate runs
// in frame 2, after the throw. The error text and context are the same for all five paths, even
// when the owner no longer exists at the throw.
TEST_F(RoutineLifetime, AnExceptionEndsOnlyThatRoutineAndIsLoggedWithItsOwner) {
    const struct {
        const char* name;
        Failure failure;
    } cases[] = {{"in a later step", Failure::LaterStep},
                 {"in the first step", Failure::FirstStep},
                 {"from a WaitUntil predicate", Failure::Predicate},
                 {"in a nested routine nobody catches", Failure::NestedUncaught},
                 {"after destroying its own object", Failure::AfterDestroyingItsObject}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Log::ClearCaptured();
        Engine local;
        Thrower& thrower = local.CreateObject("Tower").AddComponent<Thrower>();
        Object& bystander = local.CreateObject("bystander");
        bystander.AddComponent<Recorder>();
        StartRoutine(*bystander.GetComponent<Recorder>(), Ticker("ticks"));

        RoutineHandle handle;
        // In the first-step case the exception is raised during this very call and must not reach
        // the caller.
        EXPECT_NO_THROW(handle = StartRoutine(thrower, Failing(c.failure, thrower)));
        local.Step(0.25);
        local.Step(0.25);

        EXPECT_FALSE(handle.IsRunning());
        const std::vector<LogEntry> errors = Errors();
        // ASSERT and not EXPECT, because the next lines index errors[0].
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0].message, "Routine failed: boom");
        EXPECT_EQ(errors[0].context, "Tower (Thrower)");
        const Lines& j = Journal();
        // The sum allows either frame, since the first-step case is freed at 0 and the rest at 1,
        // yet still demands exactly one release.
        EXPECT_EQ(std::count(j.begin(), j.end(), "failing freed@0") +
                      std::count(j.begin(), j.end(), "failing freed@1"),
                  1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "went on after the throw@1"), 0);
        EXPECT_EQ(j.back(), "bystander.LateUpdate@2") << "the frame goes on";
        EXPECT_EQ(std::count(j.begin(), j.end(), "ticks@2"), 1);
    }
}

Routine CatchesItsChild() {
    try {
        co_await FailingChild();
    } catch (const std::exception& e) {
        Note(std::string("caught ") + e.what());
    }
    // A catch handler may not contain co_await, so the wait has to come after it.
    co_await NextFrame();
    Note("parent goes on");
}

// The child throws in frame 1 and the parent handles it in that same frame, then waits for frame
// 2. A caught exception must leave no error in the log.
TEST_F(RoutineLifetime, ParentCatchesWhatItsNestedRoutineThrowsLikeOrdinaryCode) {
    Host& host = MakeHost("host");
    StartRoutine(host, CatchesItsChild());
    Run(2);
    EXPECT_EQ(Journal(), (Lines{"caught boom@1", "parent goes on@2"}));
    EXPECT_TRUE(Errors().empty());
}

enum class Ending { StopRoutine, StopAllRoutines, Deactivate, DestroyImmediate, Destroy };

// Takes self by reference because the handle does not exist yet when the coroutine is created: the
// caller assigns it once StartRoutine returns. The first step therefore only waits, and self is
// first read in frame 1. A copy would stay empty.
Routine EndsItself(Host& host, Ending ending, const RoutineHandle& self) {
    const Sentinel sentinel("frame");
    co_await NextFrame();
    Note("ending");
    switch (ending) {
        case Ending::StopRoutine:
            StopRoutine(self);
            break;
        case Ending::StopAllRoutines:
            StopAllRoutines(host);
            break;
        case Ending::Deactivate:
            host.GetObject().SetActive(false);
            break;
        case Ending::DestroyImmediate:
            Engine::Get().DestroyImmediate(host.GetObject());
            break;
        case Ending::Destroy:
            Destroy(host.GetObject());
            break;
    }
    // Reads only self, since host may already be destroyed here.
    Note(self.IsRunning() ? "still running" : "stopped");
    // A stopped routine gives up control here for the last time, so the line after it must not
    // appear in the journal.
    co_await NextFrame();
    Note("resumed after ending");
}

// Stopping takes effect at once on the handle, but the coroutine frame is freed only after the
// running step has reached its next wait. The deferred Destroy differs in one point: the handle
// still reports running during the step, and the frame is freed at the end of frame 1.
TEST_F(RoutineLifetime, RoutineThatEndsItselfFinishesItsStepAndIsThenTornDown) {
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {{"StopRoutine on its own handle", Ending::StopRoutine},
                 {"StopAllRoutines on its owner", Ending::StopAllRoutines},
                 {"deactivating its object", Ending::Deactivate},
                 {"destroying its object at once", Ending::DestroyImmediate},
                 {"destroying its object at the end of the frame", Ending::Destroy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Engine local;
        Host& host = local.CreateObject("host").AddComponent<Host>();
        RoutineHandle self;
        self = StartRoutine(host, EndsItself(host, c.ending, self));
        local.Step(0.25);
        local.Step(0.25);
        const bool deferred = c.ending == Ending::Destroy;
        EXPECT_EQ(Journal(),
                  (Lines{"ending@1", deferred ? "still running@1" : "stopped@1", "frame freed@1"}));
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(local.GetService<RoutineScheduler>().RunningCount(), 0U);
    }
}

// Holds the predicate by value, so its captured state lives in the coroutine frame and dies with
// it.
Routine Gated(std::function<bool()> gate) {
    const Sentinel sentinel("gated");
    co_await WaitUntil(gate);
    Note("through");
}

// The predicate stops the routine whose frame holds the predicate itself. Freeing that frame
// inside StopAllRoutines would destroy word before it is noted. Though the predicate returns true,
// "through" is not noted, because the routine was stopped first.
TEST_F(RoutineLifetime, PredicateThatStopsItsOwnRoutineIsTornDownAfterItReturns) {
    Host& host = MakeHost("host");
    const std::string word = "asked";
    const std::function<bool()> stopsItsRoutine = [&host, word] {
        StopAllRoutines(host);
        Note(word);  // the predicate's own state must still be there
        return true;
    };
    const RoutineHandle handle = StartRoutine(host, Gated(stopsItsRoutine));
    Run(2);
    EXPECT_EQ(Journal(), (Lines{"asked@1", "gated freed@1"}));
    EXPECT_FALSE(handle.IsRunning());
}

/// Starts a routine on itself while it is being destroyed.
class FarewellOnDestroy : public Component {
public:
    void OnDestroy() override { farewell = StartRoutine(*this, Ticker("farewell")); }

    RoutineHandle farewell;
};

// The owner lives through frame 1 and is destroyed in frame 2. Ticker's first step only creates
// the Sentinel, so the journal holds the freed line and no tick.
TEST_F(RoutineLifetime, RoutineStartedInItsOwnersOnDestroyRunsOnlyItsFirstStep) {
    const struct {
        const char* name;
        bool wholeObject;
    } cases[] = {{"object destroyed", true}, {"component removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Engine local;
        Object& object = local.CreateObject("leaving");
        FarewellOnDestroy& leaving = object.AddComponent<FarewellOnDestroy>();
        local.Step(0.25);
        if (c.wholeObject)
            local.Destroy(object);
        else
            local.Destroy(leaving);
        local.Step(0.25);
        EXPECT_EQ(Journal(), (Lines{"farewell freed@2"})) << "freed while its owner is still there";
        EXPECT_EQ(local.GetService<RoutineScheduler>().RunningCount(), 0U);
        // A routine that had survived its owner would tick in this frame and make the journal
        // longer.
        local.Step(0.25);
        EXPECT_EQ(Journal().size(), 1U);
    }
}

// The body does not run when Marks() is called, only once the routine is started, so a refused
// start leaves no "ran" line. The co_return is what makes it a coroutine.
Routine Marks() {
    Note("ran");
    co_return;
}

// In the second case the host itself was never deactivated, yet the message and context name the
// host and not its parent. The refusal yields an empty handle and one error, not an exception.
TEST_F(RoutineLifetime, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    const struct {
        const char* name;
        bool parentInactive;
    } cases[] = {{"inactive itself", false}, {"under an inactive parent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        Host& parent = MakeHost(std::string("parent ") + c.name);
        Host& host = MakeHost(std::string("host ") + c.name, &parent.GetObject());
        (c.parentInactive ? parent : host).GetObject().SetActive(false);
        const RoutineHandle handle = StartRoutine(host, Marks());
        EXPECT_TRUE(handle.IsEmpty());
        EXPECT_FALSE(handle.IsRunning());
        const std::vector<LogEntry> errors = Errors();
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0].message, "StartRoutine: host " + std::string(c.name) +
                                         " is inactive, so the routine was not started");
        EXPECT_EQ(errors[0].context, "host " + std::string(c.name) + " (Host)");
    }
    // The journal is not cleared between the cases, so this covers both.
    EXPECT_TRUE(Journal().empty()) << "a refused routine never runs";
}

/// A build list of empty scenes.
class EmptyScenes final : public SceneSource {
public:
    // Makes build indices 0 and 1 valid: the test loads 0 first and then 1.
    [[nodiscard]] int SceneCount() const override { return 2; }
    [[nodiscard]] std::string SceneName(int buildIndex) const override {
        return "scene " + std::to_string(buildIndex);
    }
    bool BuildScene(int /*buildIndex*/, Scene& /*scene*/, std::string& /*error*/) override { return true; }
};

// The first load gives the objects a scene to belong to before one of them is marked as kept.
// LoadScene(1) is only a request: local still ticks in frame 2 and is freed in that frame, while
// keeper goes on in frame 3.
TEST_F(RoutineLifetime, RoutinesOfKeptObjectsSurviveASceneLoad) {
    EmptyScenes scenes;
    engine.SetSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    Host& keeper = MakeHost("keeper");
    engine.DontDestroyOnLoad(keeper.GetObject());
    Host& local = MakeHost("local");
    StartRoutine(keeper, Ticker("keeper"));
    StartRoutine(local, Ticker("local"));

    Run(1);
    engine.LoadScene(1);
    Run(2);
    EXPECT_EQ(Journal(), (Lines{"keeper@1", "local@1", "keeper@2", "local@2", "local freed@2", "keeper@3"}));
    EXPECT_EQ(Scheduler().RunningCount(keeper), 1U);
}

}  // namespace
}  // namespace engine::testing
