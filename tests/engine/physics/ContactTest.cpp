/*
 * Checks when trigger contacts begin and end, who is told, and in what order. Probes on the
 * colliding objects write lines such as "gate.Enter(raider)" to the list behind Heard(), and the
 * tests compare that list after each engine step. A frame runs the contact pass first, then
 * Update, then the destruction of objects queued by Destroy. Heard() is shared by all engines in
 * the process, so it must be cleared before each stretch that a test wants to look at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/CodeScenes.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

/// Notes its own Update, to show where in the frame contacts arrive.
class UpdateMark : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        Heard().push_back(Name() + ".Update");
        // The line is noted first, so whatever the callback does comes after it in the list. The
        // test guards the call, since calling an empty std::function throws.
        if (onUpdate) onUpdate();
    }
};

class PhysicsContacts : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }

    /// Runs one frame and returns what was heard in it.
    Lines Frame(double seconds = kFrame) {
        // Cleared first, so that the result holds nothing from earlier frames or from callbacks
        // that ran between frames.
        Heard().clear();
        engine.Step(seconds);
        return Heard();
    }

    Engine engine;
};

TEST_F(PhysicsContacts, EnterArrivesOnceBeforeUpdateAndExitWhenTheOverlapEnds) {
    Object& mark = engine.CreateObject("mark");
    mark.AddComponent<UpdateMark>();
    MakeCircle(engine, "gate", {0, 0}, 1.0f, true);
    // The radii add up to 2 and the centres are 1.5 apart, so the circles overlap from the start.
    // Moving the raider to x = 3 below parts them.
    Object& raider = MakeCircle(engine, "raider", {1.5f, 0}, 1.0f);

    EXPECT_EQ(Frame(), (Lines{"gate.Enter(raider)", "raider.Enter(gate)", "mark.Update"}))
        << "objects made overlapping meet in the next pass, which comes before Update";
    EXPECT_EQ(Frame(), (Lines{"mark.Update"})) << "an overlap that goes on is not entered again";

    raider.GetTransform().SetPosition({3.0f, 0});
    EXPECT_EQ(Frame(), (Lines{"gate.Exit(raider)", "raider.Exit(gate)", "mark.Update"}));
    EXPECT_EQ(Frame(), (Lines{"mark.Update"}));
    EXPECT_EQ(engine.GetService<PhysicsWorld>().ContactCount(), 0u);
}

TEST_F(PhysicsContacts, AMoveDuringUpdateIsSeenByTheNextFramesPass) {
    MakeCircle(engine, "trap", {0, 0}, 0.5f, true);
    Object& raider = MakeCircle(engine, "raider", {5.0f, 0}, 0.5f);
    auto& mover = raider.AddComponent<UpdateMark>();
    // This runs after the frame's contact pass. The first frame still measures a distance of 5
    // against a reach of 1, and the second finds the raider 0.2 away.
    mover.onUpdate = [&] { raider.GetTransform().SetPosition({0.2f, 0}); };

    EXPECT_EQ(Frame(), (Lines{"raider.Update"}));
    EXPECT_EQ(Frame(), (Lines{"trap.Enter(raider)", "raider.Enter(trap)", "raider.Update"}));
}

TEST_F(PhysicsContacts, OnlyPairsWithATriggerMeet) {
    struct Case {
        bool firstIsTrigger;
        bool secondIsTrigger;
        bool meet;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, true}}) {
        // A fresh engine for each case keeps the circles of one case from meeting those of the
        // next. The fixture's Frame() steps the other engine, so the list is cleared and the step
        // made by hand.
        Engine local;
        Heard().clear();
        MakeCircle(local, "first", {0, 0}, 1.0f, c.firstIsTrigger);
        MakeCircle(local, "second", {1.0f, 0}, 1.0f, c.secondIsTrigger);
        local.Step(kFrame);
        const Lines expected = c.meet ? Lines{"first.Enter(second)", "second.Enter(first)"} : Lines{};
        EXPECT_EQ(Heard(), expected) << "triggers: " << c.firstIsTrigger << ", " << c.secondIsTrigger;
    }
}

TEST_F(PhysicsContacts, NoContactChangesInAPausedFrame) {
    MakeCircle(engine, "trap", {0, 0}, 1.0f, true);
    Object& raider = MakeCircle(engine, "raider", {5.0f, 0}, 0.5f);
    Object& passer = MakeCircle(engine, "passer", {0, 0}, 0.5f);
    EXPECT_EQ(Frame(), (Lines{"trap.Enter(passer)", "passer.Enter(trap)"}));

    Time::SetTimeScale(0.0f);
    // At 0.5 the raider is well within the reach of 1 + 0.5, but it is moved out again before a
    // pass runs, so its visit is never noticed. Contacts compare one pass with the next, not the
    // path in between.
    raider.GetTransform().SetPosition({0.5f, 0});
    EXPECT_EQ(Frame(), Lines{}) << "no pass while the time scale is 0";
    raider.GetTransform().SetPosition({5.0f, 0});
    passer.GetTransform().SetPosition({5.0f, 5.0f});
    EXPECT_EQ(Frame(), Lines{});

    Time::SetTimeScale(1.0f);
    // The time scale is back at 1 here, but a step of zero seconds also skips the pass. The
    // passer's exit therefore waits for the frame after it.
    EXPECT_EQ(Frame(0.0), Lines{}) << "nor in a frame of no real time";
    EXPECT_EQ(Frame(), (Lines{"trap.Exit(passer)", "passer.Exit(trap)"}))
        << "the pause hid the raider's whole visit, and the passer's exit waited for it to end";
}

TEST_F(PhysicsContacts, ExitsComeBeforeEntersAndPairsGoByCreationOrder) {
    MakeCircle(engine, "tower", {0, 0}, 2.0f, true);
    // Made in this order but placed right to left, so a spatial order would differ.
    Object& p = MakeCircle(engine, "p", {1.5f, 0}, 0.5f);
    MakeCircle(engine, "q", {0, 0}, 0.5f);
    Object& r = MakeCircle(engine, "r", {-1.5f, 0}, 0.5f);
    Object& s = MakeCircle(engine, "s", {-9.0f, 0}, 0.5f);
    // They also join the world in the reverse order of their making.
    Object& q = *engine.ActiveScene().Find("q");
    for (Object* o : {&p, &q, &r}) o->SetActive(false);
    // Joining in the order r, q, p must not show: the expected enters still go p, q, r, as the
    // objects were made.
    for (Object* o : {&r, &q, &p}) o->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"tower.Enter(p)", "p.Enter(tower)", "tower.Enter(q)", "q.Enter(tower)",
                              "tower.Enter(r)", "r.Enter(tower)"}));

    // One pass now has two exits and one enter to report. The tower's reach is 2 + 0.5, so s at a
    // distance of 1 comes in while p and r at 9 go out. The circle q has not moved and is heard
    // neither way.
    s.GetTransform().SetPosition({0, 1.0f});
    r.GetTransform().SetPosition({-9.0f, 0});
    p.GetTransform().SetPosition({9.0f, 0});
    EXPECT_EQ(Frame(), (Lines{"tower.Exit(p)", "p.Exit(tower)", "tower.Exit(r)", "r.Exit(tower)",
                              "tower.Enter(s)", "s.Enter(tower)"}));
}

TEST_F(PhysicsContacts, EveryLiveComponentOfBothObjectsHearsWhateverItsEnabledFlag) {
    Log::BeginCapture();
    Object& gate = MakeCircle(engine, "gate", {0, 0}, 1.0f, true);
    // The label takes the place of the object's name in the lines heard, which lets several probes
    // on one object be told apart.
    gate.GetComponent<Probe>()->label = "first";
    auto& disabled = gate.AddComponent<Probe>();
    disabled.label = "disabled";
    disabled.SetEnabled(false);
    auto& thrower = gate.AddComponent<Probe>();
    thrower.label = "thrower";
    // The probe notes its line before it calls this, so "thrower.Enter" is still heard. The
    // exception must be caught for each component alone, or "last" and the raider would hear
    // nothing.
    thrower.onEnter = [](Collider&) { throw std::runtime_error("boom"); };
    auto& leaving = gate.AddComponent<Probe>();
    leaving.label = "leaving";
    // Destroy leaves the component in place for now, but delivery must already pass over it: no
    // "leaving" line is expected.
    engine.Destroy(leaving);  // removal pending until the end of the frame
    auto& last = gate.AddComponent<Probe>();
    last.label = "last";
    MakeCircle(engine, "raider", {0.5f, 0}, 0.5f);
    // A trigger too, so only its distance of 9 keeps it out of the contacts.
    MakeCircle(engine, "bystander", {9.0f, 0}, 0.5f, true);

    EXPECT_EQ(Frame(), (Lines{"first.Enter(raider)", "disabled.Enter(raider)", "thrower.Enter(raider)",
                              "last.Enter(raider)", "raider.Enter(gate)"}));
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].message, "OnTriggerEnter failed: boom");
    // The log names the object and the component's type, not the probe's label.
    EXPECT_EQ(Log::Captured()[0].context, "gate (Probe)");
    Log::EndCapture();
}

TEST_F(PhysicsContacts, CollidersOfOneObjectIgnoreEachOtherButAChildIsAnotherObject) {
    Object& tower = MakeCircle(engine, "tower", {0, 0}, 1.0f, true);
    tower.AddComponent<BoxCollider>();  // the tap area, inside the reach circle
    EXPECT_EQ(Frame(), Lines{});

    // The child is made without a position of its own and so sits on the tower. Being parent and
    // child does not make them one object for contacts.
    Object& child = engine.CreateObject("range", &tower.GetTransform());
    child.AddComponent<Probe>();
    // A trigger on this side is enough for both pairs, whatever the flags of the tower's two
    // colliders. Contacts count pairs of colliders and not of objects, so each side hears the same
    // enter twice.
    child.AddComponent<CircleCollider>().isTrigger = true;
    EXPECT_EQ(Frame(),
              (Lines{"tower.Enter(range)", "range.Enter(tower)", "tower.Enter(range)", "range.Enter(tower)"}))
        << "the child's trigger meets both of the tower's colliders";
}

TEST_F(PhysicsContacts, ChangesToRadiusAndTriggerFlagCountInTheNextPass) {
    Object& tower = MakeCircle(engine, "tower", {0, 0}, 0.5f, true);
    MakeCircle(engine, "raider", {2.0f, 0}, 0.5f);
    EXPECT_EQ(Frame(), Lines{});

    // The centres are 2 apart. Radii of 0.5 and 0.5 fall short of that, while 1.6 + 0.5 = 2.1
    // reaches, with neither object moved.
    tower.GetComponent<CircleCollider>()->radius = 1.6f;
    EXPECT_EQ(Frame(), (Lines{"tower.Enter(raider)", "raider.Enter(tower)"}));

    // The circles still overlap, but a pair of two solid colliders has no contact, so losing the
    // flag ends it just as moving away would.
    tower.GetComponent<CircleCollider>()->isTrigger = false;
    EXPECT_EQ(Frame(), (Lines{"tower.Exit(raider)", "raider.Exit(tower)"}));
    tower.GetComponent<CircleCollider>()->isTrigger = true;
    EXPECT_EQ(Frame(), (Lines{"tower.Enter(raider)", "raider.Enter(tower)"}));
}

// The ways a side can leave: the other side hears its exit when it leaves, the side that left hears nothing.
TEST_F(PhysicsContacts, ASideThatLeavesTheWorldEndsItsContactsAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object&)> leave;
        bool deferred;  // the exit comes in the frame's destruction phase
        // Null where the leaver or its collider is destroyed, since there is nothing left to bring
        // back.
        std::function<void(Object&)> comeBack;
    };
    const Case cases[] = {
        {"deactivated", [](Engine&, Object& o) { o.SetActive(false); }, false,
         [](Object& o) { o.SetActive(true); }},
        {"parent deactivated", [](Engine&, Object& o) { o.Parent()->SetActive(false); }, false,
         [](Object& o) { o.Parent()->SetActive(true); }},
        {"collider disabled", [](Engine&, Object& o) { o.GetComponent<Collider>()->SetEnabled(false); },
         false, [](Object& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
        {"destroyed", [](Engine& e, Object& o) { e.Destroy(o); }, true, nullptr},
        {"destroyed at once", [](Engine& e, Object& o) { e.DestroyImmediate(o); }, false, nullptr},
        {"parent destroyed", [](Engine& e, Object& o) { e.Destroy(*o.Parent()); }, true, nullptr},
        {"collider removed", [](Engine& e, Object& o) { e.Destroy(*o.GetComponent<Collider>()); }, true,
         nullptr},
    };
    for (const Case& c : cases) {
        for (const bool triggerLeaves : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (triggerLeaves ? ", trigger side" : ", solid side"));
            Engine local;
            Heard().clear();
            // Each side sits under a holder, so that "parent" cases have a parent to act on.
            Object& trapHolder = local.CreateObject("trapHolder");
            Object& raiderHolder = local.CreateObject("raiderHolder");
            Object& trap = MakeCircle(local, "trap", {0, 0}, 1.0f, true);
            trap.GetTransform().SetParent(&trapHolder.GetTransform());
            Object& raider = MakeCircle(local, "raider", {0.5f, 0}, 1.0f);
            raider.GetTransform().SetParent(&raiderHolder.GetTransform());
            local.Step(kFrame);
            // Both enters must have been heard, or the exits below would have no contact to end.
            ASSERT_EQ(Heard().size(), 2u);

            Object& leaver = triggerLeaves ? trap : raider;
            const std::string stayer = triggerLeaves ? "raider" : "trap";
            // Built before the leaver goes, because its name cannot be read once it has been
            // destroyed.
            const Lines exit{stayer + ".Exit(" + leaver.Name() + ")"};
            Heard().clear();
            c.leave(local, leaver);
            // Leaving at once tells the stayer inside the call itself, with no step needed. A
            // deferred destroy says nothing yet.
            EXPECT_EQ(Heard(), c.deferred ? Lines{} : exit);
            // The list is deliberately not cleared before this step. A deferred exit arrives
            // during it, and an exit already heard must not be reported a second time by the pass.
            local.Step(kFrame);
            EXPECT_EQ(Heard(), exit) << "exactly one exit, to the side that stayed";
            EXPECT_EQ(local.GetService<PhysicsWorld>().ContactCount(), 0u);

            if (c.comeBack) {
                // The expected order is trap first in both rounds, whichever side left, because
                // pairs keep to the order of creation and not of joining.
                Heard().clear();
                c.comeBack(leaver);
                local.Step(kFrame);
                EXPECT_EQ(Heard(), (Lines{"trap.Enter(raider)", "raider.Enter(trap)"}))
                    << "coming back enters again";
            }
        }
    }
}

TEST_F(PhysicsContacts, ASubtreeLeavingTogetherTellsOnlyTheSidesOutsideIt) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object&)> leave;
    };
    const Case cases[] = {
        {"deactivated", [](Engine&, Object& o) { o.SetActive(false); }},
        {"destroyed", [](Engine& e, Object& o) { e.Destroy(o); }},
        {"destroyed at once", [](Engine& e, Object& o) { e.DestroyImmediate(o); }},
    };
    for (const Case& c : cases) {
        Engine local;
        Object& squad = local.CreateObject("squad");
        // Both are triggers in the same place, so they are in contact with each other as well as
        // with the watcher. As they leave together, neither may be told about the other.
        for (const char* name : {"spear", "shield"}) {
            Object& member = MakeCircle(local, name, {0, 0}, 1.0f, true);
            member.GetTransform().SetParent(&squad.GetTransform());
        }
        MakeCircle(local, "watcher", {0.5f, 0}, 1.0f);
        local.Step(kFrame);
        // Cleared before the squad leaves and not again before the step, so the list catches the
        // exits both when they come at once and when they wait for the destruction phase.
        Heard().clear();
        c.leave(local, squad);
        local.Step(kFrame);
        EXPECT_EQ(Heard(), (Lines{"watcher.Exit(spear)", "watcher.Exit(shield)"})) << c.name;
    }
}

TEST_F(PhysicsContacts, CallbacksMayDestroyOrDeactivateAnythingDuringDelivery) {
    MakeCircle(engine, "tower", {0, 0}, 2.0f, true);
    Object& first = MakeCircle(engine, "first", {0.5f, 0}, 0.5f);
    Object& second = MakeCircle(engine, "second", {-0.5f, 0}, 0.5f);
    MakeCircle(engine, "third", {0, 0.5f}, 0.5f);
    // This runs while the pass still has the pair of tower and second ahead of it. That pair must
    // be dropped without touching the freed object, and the third must still get its turn.
    first.GetComponent<Probe>()->onEnter = [&](Collider&) { engine.DestroyImmediate(second); };
    EXPECT_EQ(Frame(),
              (Lines{"tower.Enter(first)", "first.Enter(tower)", "tower.Enter(third)", "third.Enter(tower)"}))
        << "the destroyed raider never entered, so nobody is told it left";

    // The tower deactivating itself on an exit: the rest of its contacts end with it, told only to the
    // others.
    Object& tower = *engine.ActiveScene().Find("tower");
    // Runs inside the delivery of the first's exit. Deactivating the tower ends its other contacts
    // there and then, so the third hears an exit although it never moved, and the tower hears
    // nothing more.
    tower.GetComponent<Probe>()->onExit = [&](Collider&) { tower.SetActive(false); };
    first.GetTransform().SetPosition({9.0f, 0});
    EXPECT_EQ(Frame(), (Lines{"tower.Exit(first)", "first.Exit(tower)", "third.Exit(tower)"}))
        << "the others hear their exits at once, in creation order, and the pass does not repeat them";
}

TEST_F(PhysicsContacts, AnEnterThatReplacesTheSceneEndsTheRestOfThePassSafely) {
    CodeScenes scenes;
    // A scene with no objects, so what is left after the load is just what was kept.
    scenes.Add("empty", [] { return std::vector<std::unique_ptr<Object>>{}; });
    engine.SetSceneSource(&scenes);
    MakeCircle(engine, "portal", {0, 0}, 1.0f, true);
    Object& hero = MakeCircle(engine, "hero", {0.5f, 0}, 0.5f);
    // The hero outlives the load, so its probe can hear the portal go, and the callback running on
    // it is not destroyed under its own feet.
    engine.DontDestroyOnLoad(hero);
    MakeCircle(engine, "follower", {-0.5f, 0}, 0.5f);
    // The load happens in the middle of the portal's first pair. The follower's enter was still to
    // come and is dropped, as both its sides belong to the old scene.
    hero.GetComponent<Probe>()->onEnter = [&](Collider&) {
        std::string error;
        EXPECT_TRUE(engine.LoadSceneNow(0, error)) << error;
    };
    // The load frees the old scene's objects in the middle of the pass; nothing of them may be touched after.
    EXPECT_EQ(Frame(), (Lines{"portal.Enter(hero)", "hero.Enter(portal)", "hero.Exit(portal)"}));
    // The hero's collider is the one that remains; those of the portal and the follower left with
    // their scene.
    EXPECT_EQ(engine.GetService<PhysicsWorld>().ColliderCount(), 1u);
    EXPECT_EQ(engine.GetService<PhysicsWorld>().ContactCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
