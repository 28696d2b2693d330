/*
 * Pins down which lifecycle hooks run, and in which order, while objects are adopted, created,
 * switched on and off, destroyed, or throw. Recorder components append their calls to the shared
 * Journal, the tests advance time with Step, and the resulting lines are compared with the
 * expected sequence. The journal is one static list for the whole program, so the fixture empties
 * it before each test, and tests empty it again midway to look at a single phase.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Journal.h"

namespace engine::testing {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    // The execution order is static and outlasts the engine. Left at -10, it would put
    // EarlyRecorder first in later tests too.
    void TearDown() override { ExecutionOrder::Set<EarlyRecorder>(0); }

    Engine engine;
};

TEST_F(Lifecycle, AdoptedObjectsAllWakeBeforeAnyStartsAndStartPrecedesFirstUpdate) {
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(Object::Make("a"));
    roots.back()->AddComponent<Recorder>();
    roots.push_back(Object::Make("b"));
    roots.back()->AddComponent<Recorder>();
    engine.Adopt(std::move(roots));
    // Awake and OnEnable run as a pair for each object, so b wakes only after a is enabled. Both
    // happen inside Adopt, before any frame.
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    Journal().clear();
    engine.Step(0.1);
    EXPECT_EQ(Journal(),
              (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, ExecutionOrderRunsLowerClassesFirstThenSceneOrder) {
    ExecutionOrder::Set<EarlyRecorder>(-10);
    std::vector<std::unique_ptr<Object>> roots;
    for (const char* name : {"late1", "early", "late2"}) {
        roots.push_back(Object::Make(name));
        if (std::string(name) == "early")
            roots.back()->AddComponent<EarlyRecorder>();
        else
            roots.back()->AddComponent<Recorder>();
    }
    engine.Adopt(std::move(roots));
    engine.Step(0.1);
    const Lines& j = Journal();
    // Three objects with two hooks each fill entries 0 to 5. The three Start calls follow at 6 to
    // 8, so the first Update is entry 9.
    const Lines awakes(j.begin(), j.begin() + 6);
    EXPECT_EQ(awakes, (Lines{"early.Awake", "early.OnEnable", "late1.Awake", "late1.OnEnable", "late2.Awake",
                             "late2.OnEnable"}));
    EXPECT_EQ(j[6], "early.Start");
    EXPECT_EQ(j[9], "early.Update");
}

TEST_F(Lifecycle, RuntimeAddedComponentWakesAtOnceAndStartsNextFrame) {
    Object& o = engine.CreateObject("o");
    // A frame passes before the component is added, so the object is already running and only the
    // component is new.
    engine.Step(0.1);
    o.AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable"}));
    engine.Step(0.1);
    EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationDisablesSubtreeAtOnceAndFirstActivationWakes) {
    Object& parent = engine.CreateObject("parent");
    parent.AddComponent<Recorder>();
    Object& child = engine.CreateObject("child", &parent.GetTransform());
    child.SetActive(false);
    child.AddComponent<Recorder>();  // not awake while inactive
    EXPECT_EQ(Journal(), (Lines{"parent.Awake", "parent.OnEnable"}));

    Journal().clear();
    child.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"child.Awake", "child.OnEnable"}));

    Journal().clear();
    parent.SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    engine.Step(0.1);
    // The two entries are the OnDisable calls from before the frame.
    EXPECT_TRUE(Journal().size() == 2) << "inactive objects neither start nor update";

    Journal().clear();
    // Reactivation brings OnEnable but no second Awake. Start appears only now because no frame
    // had run while the two were active.
    parent.SetActive(true);
    engine.Step(0.1);
    EXPECT_EQ(Journal(), (Lines{"parent.OnEnable", "child.OnEnable", "parent.Start", "child.Start",
                                "parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakenedButNeitherStartsNorUpdatesUntilEnabled) {
    auto root = Object::Make("o");
    // Disabled before adoption: the object is active, so Awake still runs, but OnEnable waits for
    // SetEnabled(true).
    root->AddComponent<Recorder>().SetEnabled(false);
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(std::move(root));
    engine.Adopt(std::move(roots));
    engine.Step(0.1);
    EXPECT_EQ(Journal(), (Lines{"o.Awake"}));
    // The object was moved into the engine, so the component is fetched through the scene's first
    // root.
    auto* r = engine.ActiveScene().Roots()[0]->GetComponent<Recorder>();
    r->SetEnabled(true);
    engine.Step(0.1);
    EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Object& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    engine.Step(0.1);
    Journal().clear();

    engine.Destroy(o);
    engine.Destroy(o);  // twice is harmless
    Ref<Recorder> ref(&r);
    EXPECT_TRUE(ref) << "present and callable until the end of the frame";
    engine.Step(0.1);
    // A destroyed object still gets its Update and LateUpdate in that frame. The second Destroy
    // adds no second OnDestroy.
    EXPECT_EQ(Journal(), (Lines{"o.Update", "o.LateUpdate", "o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST_F(Lifecycle, ObjectDestroyedDuringItsAwakeNeverStartsOrUpdates) {
    struct SelfDestroying : Recorder {
        void Awake() override {
            Recorder::Awake();
            Engine::Get().Destroy(GetObject());
        }
    };
    engine.CreateObject("o").AddComponent<SelfDestroying>();
    engine.Step(0.1);
    engine.Step(0.1);
    // OnEnable never ran, so no OnDisable is owed before OnDestroy. The second frame shows that
    // nothing arrives late.
    EXPECT_EQ(Journal(), (Lines{"o.Awake", "o.OnDestroy"}));
}

TEST_F(Lifecycle, RemovedComponentGetsNoFurtherCallsAndTheObjectStays) {
    Object& o = engine.CreateObject("o");
    auto& keep = o.AddComponent<EarlyRecorder>();
    auto& gone = o.AddComponent<Recorder>();
    engine.Step(0.1);
    Journal().clear();
    engine.Destroy(gone);
    engine.Step(0.1);
    engine.Step(0.1);
    // Both components write as "o", so the count tells them apart: the kept one gives two entries
    // in each of two frames, and the removed one only OnDisable and OnDestroy. Unlike an object
    // destroyed whole, it gets no Update in its last frame.
    EXPECT_EQ(Journal(),
              (Lines{"o.Update", "o.LateUpdate", "o.OnDisable", "o.OnDestroy", "o.Update", "o.LateUpdate"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), &keep) << "only the derived-class component is left";
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedWithContextAndTheFrameGoesOn) {
    struct Throwing : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine.CreateObject("bad").AddComponent<Throwing>();
    engine.CreateObject("good").AddComponent<Recorder>();
    Log::BeginCapture();
    engine.Step(0.1);
    Log::EndCapture();
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::Captured()[0].message, "Update failed: boom");
    EXPECT_EQ(Log::Captured()[0].context, "bad (Throwing)");
    // The last entry comes from a later phase of the same frame, so neither the other object nor
    // LateUpdate was skipped.
    EXPECT_EQ(Journal().back(), "good.LateUpdate");
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTimeAndOutlivesItsCaller) {
    Object& target = engine.CreateObject("target");
    Object& caller = engine.CreateObject("caller");
    Ref<Object> ref(&target);
    // Game time runs 0.25, then stands still for ten paused frames, then goes to 0.375 and 0.5,
    // where the target goes. These steps are exact in binary, so the sum meets the delay without
    // rounding.
    engine.Destroy(target, 0.5f);
    engine.Destroy(caller);
    engine.Step(0.25);
    EXPECT_TRUE(ref);
    engine.GetClock().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) engine.Step(0.25);
    EXPECT_TRUE(ref) << "frozen while the game is paused";
    engine.GetClock().timeScale = 1.0f;
    engine.Step(0.125);
    EXPECT_TRUE(ref);
    engine.Step(0.125);
    EXPECT_FALSE(ref) << "gone in the frame game time reaches the delay";
}

}  // namespace
}  // namespace engine::testing
