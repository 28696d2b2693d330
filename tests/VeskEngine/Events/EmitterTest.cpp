/*
 * Runs event emitters inside a test world and compares what their list entries were told with
 * expected text. A test typically hangs Recorder entries in an emitter's list, provokes the
 * emitter by changing state, moving the pointer or stepping frames, then reads the shared journal
 * for the order of calls and the captured log for errors. Two rules for empty slots are held
 * apart: the emitter bases refuse the whole list, while the list runner skips just the slot. Order
 * matters in the setup, because an enable emitter already runs on waking, so its list must be
 * filled before Adopt, and many other effects appear only after world.Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/GenericBoolEventEmitter.h"
#include "VeskEngine/Events/GenericEventEmitter.h"
#include "VeskEngine/Events/GenericIntegerEventEmitter.h"
#include "VeskEngine/Events/MouseInteractionEvents.h"
#include "VeskEngine/Events/OnButtonClickEventEmitter.h"
#include "VeskEngine/Events/OnChangeImageFillAmountEmiter.h"
#include "VeskEngine/Events/OnDestroyEventEmitter.h"
#include "VeskEngine/Events/OnEnableDisableEventEmitter.h"
#include "VeskEngine/Events/OnHoverEnterEventEmitter.h"
#include "VeskEngine/Events/OnHoverExitEventEmitter.h"
#include "VeskEngine/Events/OnStartEventEmitter.h"
#include "VeskEngine/Events/ToggleEventEmitter.h"
#include "VeskEngine/Events/TriggerEnterEventEmitter.h"
#include "VeskEngine/Events/TriggerExitEventEmitter.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/core/Allocations.h"

namespace {

using engine::LogEntry;
using engine::LogLevel;
using engine::Object;
using engine::Transform;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IBoolEvent;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::IIntegerEvent;

// What the entries of the runs saw, in order: "<entry> <emitter name or -> [value]".
using Journal = std::vector<std::string>;

// An entry of every kind that writes down each call it gets, then does something extra if asked.
class Recorder final : public IEvent, public IBoolEvent, public IIntegerEvent {
public:
    // The journal is kept by reference and the extra may be left empty. Entries of several
    // emitters can therefore write into one journal and show their order relative to each other.
    Recorder(std::string name, Journal& journal, std::function<void()> extra)
        : m_name(std::move(name)), m_journal(journal), m_extra(std::move(extra)) {}

    void Execute(Transform* emitter) override { Note(Who(emitter)); }
    // The value is written as a word, so a bool run and an integer run can't be mistaken for each
    // other in the journal: true gives "A Door true", while 1 would give "A Door 1".
    void Execute(Transform* emitter, bool value) override {
        Note(Who(emitter) + (value ? " true" : " false"));
    }
    void Execute(Transform* emitter, int value) override { Note(Who(emitter) + " " + std::to_string(value)); }

private:
    // A run may pass no transform at all. The dash makes that visible in the journal and keeps the
    // null from being dereferenced.
    static std::string Who(const Transform* emitter) { return emitter == nullptr ? "-" : emitter->Name(); }
    void Note(const std::string& what) {
        // The line is written before the extra runs, so a call is on record even when the extra
        // changes the list or starts a nested run, and nested lines come after the line of the
        // outer call.
        m_journal.push_back(m_name + " " + what);
        // Calling an empty std::function throws std::bad_function_call, so entries without an
        // extra need this check.
        if (m_extra) m_extra();
    }

    std::string m_name;
    Journal& m_journal;
    std::function<void()> m_extra;
};

// An entry that fails the way a missing scene reference does.
class Failing final : public IEvent, public IIntegerEvent {
public:
    // Throws without writing to the journal, so a test sees the failure only through the
    // exception, the log, or the entries that did or did not run around it.
    void Execute(Transform* /*emitter*/) override { throw engine::MissingReference("the door is gone"); }
    void Execute(Transform* /*emitter*/, int /*value*/) override {
        throw engine::MissingReference("the door is gone");
    }
};

// Kind appears only in the return type, so callers must name it, as in Rec<IBoolEvent>. It picks
// which of the Recorder's interfaces the list will call.
template <class Kind>
std::unique_ptr<Kind> Rec(const std::string& name, Journal& journal, std::function<void()> extra = {}) {
    return std::make_unique<Recorder>(name, journal, std::move(extra));
}

// Fills a list with the slots given, nullptr for an empty slot.
template <class Kind>
void Fill(EventList<Kind>& list, std::vector<std::unique_ptr<Kind>> slots) {
    // Appends to what the list already holds. Ownership of each entry moves into the list, and a
    // moved null pointer stays null, which is how an empty slot gets in.
    for (auto& slot : slots) list.push_back(std::move(slot));
}
// The result has four slots whatever is passed: an argument left out becomes an empty slot.
// Slots(A, nullptr, B) is thus A, empty, B, empty, and a list without gaps must be built with
// push_back instead.
template <class Kind>
std::vector<std::unique_ptr<Kind>> Slots(std::unique_ptr<Kind> a, std::unique_ptr<Kind> b = nullptr,
                                         std::unique_ptr<Kind> c = nullptr,
                                         std::unique_ptr<Kind> d = nullptr) {
    // Filled by push_back because a braced initializer list would copy its elements, and a
    // unique_ptr can't be copied.
    std::vector<std::unique_ptr<Kind>> out;
    out.push_back(std::move(a));
    out.push_back(std::move(b));
    out.push_back(std::move(c));
    out.push_back(std::move(d));
    return out;
}

// Returns copies in the order they were captured and leaves out every level but Error, so a count
// taken from it is not disturbed by warnings or plain messages.
std::vector<LogEntry> Errors() {
    std::vector<LogEntry> out;
    for (const LogEntry& e : engine::Log::Captured())
        if (e.level == LogLevel::Error) out.push_back(e);
    return out;
}

// Test doubles that open the bases' runs to the tests.
class PlainEmitter final : public VeskEngine::Events::GenericEventEmitter {
public:
    using GenericEventEmitter::Emit;
};
// A using declaration covers all overloads of the name, so this one line opens the runs for a
// value, for a transform with a value, and for a given list with a value.
class BoolEmitter final : public VeskEngine::Events::GenericBoolEventEmitter {
public:
    using GenericBoolEventEmitter::Emit;
};
class IntegerEmitter final : public VeskEngine::Events::GenericIntegerEventEmitter {
public:
    using GenericIntegerEventEmitter::Emit;
};

// GoogleTest builds a new fixture for each test, so the world and the journal start fresh and
// nothing carries over from one test to the next.
class Emitters : public ::testing::Test {
protected:
    /// Puts a built object into the running scene and wakes it, as a scene load would.
    Object& Adopt(std::unique_ptr<Object> root) {
        // The reference is taken before the pointer is moved away. Moving a unique_ptr hands over
        // ownership but leaves the object at its address, so the reference still fits once the
        // engine owns it.
        Object& adopted = *root;
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
        return adopted;
    }

    engine::testing::World world;
    Journal journal;
};

// ---------------------------------------------------------------------------------------------
// The bases' run

TEST_F(Emitters, AListWithAnEmptySlotIsRefusedWholeWithOneErrorNamingTheObject) {
    // One stock emitter of each base, each at its own moment; every list holds A, an empty slot, B and
    // another empty slot.
    struct Case {
        // Used for the trace and also as the expected class name in the log context, so it must
        // match the emitter's class name exactly.
        const char* kind;
        std::function<void(Object&)> build;  // adds the emitter, its list filled
        std::function<void(Object&)> trigger;
    };
    // Each case splits into build and trigger because the object is adopted between the two: build
    // works on an object that isn't in the scene yet, trigger on one that has woken.
    const Case cases[] = {
        {"OnStartEventEmitter",
         [&](Object& o) {
             Fill(o.AddComponent<VeskEngine::Events::OnStartEventEmitter>()._events,
                  Slots<IEvent>(Rec<IEvent>("A", journal), nullptr, Rec<IEvent>("B", journal)));
         },
         [&](Object&) { world.Step(); }},
        {"OnEnableDisableEventEmitter",
         [&](Object& o) {
             Fill(o.AddComponent<VeskEngine::Events::OnEnableDisableEventEmitter>()._events,
                  Slots<IBoolEvent>(Rec<IBoolEvent>("A", journal), nullptr, Rec<IBoolEvent>("B", journal)));
         },
         [&](Object& o) { o.SetActive(false); }},
        {"OnChangeImageFillAmountEmiter",
         [&](Object& o) {
             // The starting fill is set before the emitter is added, so that the later 0.5 is the
             // one change it has to report.
             o.AddComponent<engine::Image>().SetFillAmount(1.0f);
             Fill(o.AddComponent<OnChangeImageFillAmountEmiter>()._events,
                  Slots<IIntegerEvent>(Rec<IIntegerEvent>("A", journal), nullptr,
                                       Rec<IIntegerEvent>("B", journal)));
         },
         [&](Object& o) {
             // The first frame lets the emitter take 1.0 as its starting fill, which is not
             // reported. The second frame then sees 0.5 and tries its single run.
             world.Step();
             o.GetComponent<engine::Image>()->SetFillAmount(0.5f);
             world.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Log and journal are emptied per case, since the error count below must cover this case
        // alone.
        world.ClearLog();
        journal.clear();
        auto built = Object::Make("Gate lever");
        c.build(*built);
        Object& lever = Adopt(std::move(built));  // an enable emitter tries its first run here
        c.trigger(lever);

        EXPECT_TRUE(journal.empty()) << "no entry runs, not even the one before the empty slot";
        const std::vector<LogEntry> errors = Errors();
        ASSERT_FALSE(errors.empty());
        for (const LogEntry& e : errors) {
            EXPECT_EQ(e.message, "Event is null for Gate lever") << "the object's name only";
            EXPECT_EQ(e.context, std::string("Gate lever (") + c.kind + ")") << "the emitter is the context";
        }
        // The enable emitter tried twice (enabled on waking, then disabled); the others once.
        EXPECT_EQ(errors.size(), std::string(c.kind) == "OnEnableDisableEventEmitter" ? 2u : 1u)
            << "one message per refused run, however many slots are empty";
        // Destruction waits for the end of the frame, so the step is needed to be rid of this
        // lever before the next case builds another one with the same name.
        world.GetEngine().Destroy(lever);
        world.Step();
    }
}

// The same list goes through both runners, so the difference in outcome comes from the runner and
// not from the data.
TEST_F(Emitters, TheSameListGivenToTheListRunnerRunsAroundTheEmptySlot) {
    auto& emitter = world.Create("Gate lever").AddComponent<PlainEmitter>();
    Fill(emitter._events, Slots<IEvent>(Rec<IEvent>("A", journal), nullptr, Rec<IEvent>("B", journal)));

    // The list runner skips the gap and reaches B. It is given the transform by hand, whereas the
    // emitter's own run below supplies its own.
    VeskEngine::Events::Utility::Emit(&emitter.GetTransform(), emitter._events);
    EXPECT_EQ(journal, (Journal{"A Gate lever", "B Gate lever"}));
    journal.clear();
    // The emitter's run refuses the very list that has just run, so even A, which stands before
    // the gap, stays silent.
    emitter.Emit();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Emitters, EveryRunOfTheBasesPassesItsEmitterAndValueToEachEntry) {
    Object& lever = world.Create("Gate lever");
    // Serves only as a foreign transform: it has no emitter, so a line naming it proves that the
    // argument was passed through.
    Object& raider = world.Create("Raider");
    auto& plain = lever.AddComponent<PlainEmitter>();
    auto& flag = lever.AddComponent<BoolEmitter>();
    auto& number = lever.AddComponent<IntegerEmitter>();
    for (const char* name : {"A", "B"}) {
        plain._events.push_back(Rec<IEvent>(name, journal));
        flag._events.push_back(Rec<IBoolEvent>(name, journal));
        number._events.push_back(Rec<IIntegerEvent>(name, journal));
    }
    // C stands only in the given lists, and A and B only in the emitters' own. A journal with C
    // alone therefore shows that a given list replaces the own list for that run and isn't added
    // to it.
    EventList<IBoolEvent> otherBools;
    otherBools.push_back(Rec<IBoolEvent>("C", journal));
    EventList<IIntegerEvent> otherNumbers;
    otherNumbers.push_back(Rec<IIntegerEvent>("C", journal));

    struct Case {
        const char* run;
        std::function<void()> emit;
        Journal expected;
    };
    // The runs with a given list still pass the emitter's own transform, hence "C Gate lever
    // true". An explicit null is passed on as null and is not replaced by the own transform, hence
    // "A -".
    const Case cases[] = {
        {"plain, own transform", [&] { plain.Emit(); }, {"A Gate lever", "B Gate lever"}},
        {"plain, another transform", [&] { plain.Emit(&raider.GetTransform()); }, {"A Raider", "B Raider"}},
        {"plain, no transform", [&] { plain.Emit(nullptr); }, {"A -", "B -"}},
        {"bool, own transform", [&] { flag.Emit(true); }, {"A Gate lever true", "B Gate lever true"}},
        {"bool, another transform",
         [&] { flag.Emit(&raider.GetTransform(), false); },
         {"A Raider false", "B Raider false"}},
        {"bool, a given list", [&] { flag.Emit(otherBools, true); }, {"C Gate lever true"}},
        {"integer, own transform", [&] { number.Emit(7); }, {"A Gate lever 7", "B Gate lever 7"}},
        {"integer, another transform",
         [&] { number.Emit(&raider.GetTransform(), -3); },
         {"A Raider -3", "B Raider -3"}},
        {"integer, a given list", [&] { number.Emit(otherNumbers, 42); }, {"C Gate lever 42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        journal.clear();
        c.emit();
        EXPECT_EQ(journal, c.expected);
    }
    // Running without a transform is accepted too: it leaves no error in the log.
    EXPECT_TRUE(Errors().empty()) << world.Problems();
}

// The emitter's own list stays empty here, so the refusal can only come from checking the list
// passed in. The error still names the emitter's object.
TEST_F(Emitters, AGivenListWithAnEmptySlotIsRefusedLikeTheOwnList) {
    auto& number = world.Create("Gate lever").AddComponent<IntegerEmitter>();
    EventList<IIntegerEvent> given;
    Fill(given, Slots<IIntegerEvent>(Rec<IIntegerEvent>("C", journal)));  // C and three empty slots
    number.Emit(given, 1);
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].message, "Event is null for Gate lever");
}

TEST_F(Emitters, AFailingEntryEndsTheRunAndPassesOnAndAListItsEntriesChangeFails) {
    auto& plain = world.Create("Gate lever").AddComponent<PlainEmitter>();
    plain._events.push_back(Rec<IEvent>("A", journal));
    plain._events.push_back(std::make_unique<Failing>());
    plain._events.push_back(Rec<IEvent>("B", journal));
    // The run does not catch what an entry throws. The exception reaches whoever called Emit, so
    // the stock emitters' callers have to deal with it.
    EXPECT_THROW(plain.Emit(), engine::MissingReference);
    EXPECT_EQ(journal, Journal{"A Gate lever"}) << "what ran stays done; the rest does not run";

    // An entry that adds a slot to its own list: the run stops before anything else runs.
    plain._events.clear();
    // A appends X to the list while the list is being run. The change happens inside A's call, so
    // A is on record but neither B nor X follows.
    plain._events.push_back(
        Rec<IEvent>("A", journal, [&] { plain._events.push_back(Rec<IEvent>("X", journal)); }));
    plain._events.push_back(Rec<IEvent>("B", journal));
    journal.clear();
    // Growing the list during its run ends in an exception rather than in walking storage that may
    // have moved.
    EXPECT_THROW(plain.Emit(), std::logic_error);
    EXPECT_EQ(journal, Journal{"A Gate lever"});
}

TEST_F(Emitters, AnEmitterWhoseListKeepsStartingItselfEndsWithAnErrorNotACrash) {
    // Disabling the component runs its list with false, whose entry enables it again, which runs the
    // list with true, whose entry disables it again, and so on.
    auto built = Object::Make("Flicker");
    auto& emitter = built->AddComponent<VeskEngine::Events::OnEnableDisableEventEmitter>();
    int runs = 0;
    // Waking already runs the list once with true. While this is false the entry does nothing but
    // note the call, so the chain starts at the SetEnabled below and the count starts at zero.
    bool armed = false;
    emitter._events.push_back(Rec<IBoolEvent>("flip", journal, [&] {
        if (!armed) return;
        ++runs;
        // Each flip starts the next run from inside the current one, so the calls nest instead of
        // following one another.
        emitter.SetEnabled(!emitter.IsEnabled());
    }));
    Adopt(std::move(built));
    armed = true;
    // Run 1 gets false and enables, run 2 gets true and disables, and so on. Run 64 still executes
    // its entry, the run that its flip would start is refused with an error, and SetEnabled
    // returns normally.
    emitter.SetEnabled(false);

    EXPECT_EQ(runs, 64) << "as deep as lists may nest";
    EXPECT_TRUE(world.Logged(LogLevel::Error, "event emitters nest deeper than 64 runs")) << world.Problems();
    world.Step();  // the game goes on
}

// ---------------------------------------------------------------------------------------------
// The stock emitters' moments

TEST_F(Emitters, TheStartEmitterRunsOnceBeforeItsFirstFrame) {
    auto& emitter = world.Create("Banner").AddComponent<VeskEngine::Events::OnStartEventEmitter>();
    emitter._events.push_back(Rec<IEvent>("A", journal));
    EXPECT_TRUE(journal.empty()) << "not when it wakes";
    world.Step();
    EXPECT_EQ(journal, Journal{"A Banner"});
    world.RunFor(1.0);
    // Switching the component off and on again does not count as a new start, so the journal keeps
    // its single line.
    emitter.SetEnabled(false);
    emitter.SetEnabled(true);
    world.Step();
    EXPECT_EQ(journal, Journal{"A Banner"});
}

TEST_F(Emitters, TheDestroyEmitterRunsWithItsComponentItsObjectOrItsScene) {
    engine::testing::CodeScenes scenes;
    // Hands out objects that aren't in any scene yet. The entry is in the list before the scene
    // source passes the object on.
    auto withEmitter = [&](const std::string& name) {
        auto object = Object::Make(name);
        object->AddComponent<VeskEngine::Events::OnDestroyEventEmitter>()._events.push_back(
            Rec<IEvent>("gone", journal));
        return object;
    };
    // The scenes are loaded by index in the order they were added: "field" is 0 and "map" is 1.
    // The empty map makes the later load a pure removal of what was there.
    scenes.Add("field", [&] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(withEmitter("Alone"));
        roots.push_back(withEmitter("Object"));
        roots.push_back(withEmitter("Scene"));
        return roots;
    });
    scenes.Add("map", [] { return std::vector<std::unique_ptr<Object>>{}; });
    engine::Engine& engine = world.GetEngine();
    engine.SetSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    world.Step();

    // Only the component goes, and its object stays in the scene. When the scene is replaced
    // later, "Alone" has no emitter left and isn't reported again.
    engine.Destroy(
        *engine.ActiveScene().Find("Alone")->GetComponent<VeskEngine::Events::OnDestroyEventEmitter>());
    engine.Destroy(*engine.ActiveScene().Find("Object"));
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_EQ(journal, (Journal{"gone Alone", "gone Object"}));

    // The load takes effect during the step. By then "Scene" is the last object with a destroy
    // emitter, so exactly one line is added.
    engine.LoadScene(1);
    world.Step();
    EXPECT_EQ(journal, (Journal{"gone Alone", "gone Object", "gone Scene"}));
    // The scene source is a local that dies at the end of this test, while the engine lives on in
    // the fixture, so the engine must let go of the pointer first.
    engine.SetSceneSource(nullptr);
}

TEST_F(Emitters, TheEnableEmitterSendsTrueOnEveryEnablingAndFalseOnEveryDisablingUnlessInverted) {
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        journal.clear();
        auto built = Object::Make("Door");
        auto& emitter = built->AddComponent<VeskEngine::Events::OnEnableDisableEventEmitter>();
        // Both the flag and the entry must be in place before Adopt, because waking already sends
        // the first value.
        emitter._invertBool = invert;
        emitter._events.push_back(Rec<IBoolEvent>("A", journal));
        // From here on the six expected lines follow in order: waking on, component off and on,
        // object off and on, destruction off. Inverting swaps each value but neither adds nor
        // drops a run.
        Object& door = Adopt(std::move(built));
        emitter.SetEnabled(false);
        emitter.SetEnabled(true);
        door.SetActive(false);
        door.SetActive(true);
        world.GetEngine().Destroy(door);
        world.Step();

        const std::string on = invert ? "A Door false" : "A Door true";
        const std::string off = invert ? "A Door true" : "A Door false";
        EXPECT_EQ(journal, (Journal{on, off, on, off, on, off}))
            << "waking, the component, the object, and the destruction";
    }
}

TEST_F(Emitters, TheToggleEmitterSendsEachNewStateOfItsToggle) {
    Object& sound = world.Create("Sound switch");
    auto& toggle = sound.AddComponent<engine::Toggle>();
    auto& emitter = sound.AddComponent<ToggleEventEmitter>();
    emitter.m_uiToggle = &toggle;
    emitter._events.push_back(Rec<IBoolEvent>("A", journal));
    world.Step();

    // The toggle starts on, so this is a real change and sends false. Click then flips it back and
    // sends true.
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);  // no change, nothing to say
    toggle.Click();
    EXPECT_EQ(journal, (Journal{"A Sound switch false", "A Sound switch true"}));

    // Without a toggle the designer hears of it once and nothing else happens.
    auto& lonely = world.Create("Lonely switch").AddComponent<ToggleEventEmitter>();
    lonely._events.push_back(Rec<IBoolEvent>("B", journal));
    world.Step();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "ToggleEventEmitter: no m_uiToggle (the toggle) is set"));
    // The count covers the whole test, so it also shows that the first emitter, which has its
    // toggle, logged nothing.
    EXPECT_EQ(Errors().size(), 1u) << world.Problems();
}

TEST_F(Emitters, TheClickEmitterListensToItsOwnButtonOnlyWhenItListsNone) {
    Object& own = world.Create("Own");
    auto& ownButton = own.AddComponent<engine::Button>();
    auto& byDefault = own.AddComponent<VeskEngine::Events::OnButtonClickEventEmitter>();
    byDefault._events.push_back(Rec<IEvent>("default", journal));

    Object& listing = world.Create("Listing");
    auto& listingOwnButton = listing.AddComponent<engine::Button>();
    auto& listed = listing.AddComponent<VeskEngine::Events::OnButtonClickEventEmitter>();
    auto& first = world.Create("First").AddComponent<engine::Button>();
    auto& second = world.Create("Second").AddComponent<engine::Button>();
    // A filled list replaces the default completely: the click on the button of the "Listing"
    // object leaves no line.
    listed._buttonList = {&first, &second};
    listed._events.push_back(Rec<IEvent>("listed", journal));
    world.Step();

    ownButton.Click();
    listingOwnButton.Click();
    first.Click();
    second.Click();
    second.Click();
    // One line for the own button, then one for First and two for Second. The entries are given
    // the emitter's transform, so the name is "Listing" whichever listed button was clicked.
    EXPECT_EQ(journal, (Journal{"default Own", "listed Listing", "listed Listing", "listed Listing"}));
    EXPECT_TRUE(Errors().empty()) << world.Problems();
}

TEST_F(Emitters, AClickEmitterWithoutButtonsSaysSoAndAFailingEntryLeavesTheButtonsOtherListeners) {
    auto& nothing = world.Create("Nothing").AddComponent<VeskEngine::Events::OnButtonClickEventEmitter>();
    nothing._events.push_back(Rec<IEvent>("A", journal));
    Object& buy = world.Create("Buy");
    auto& button = buy.AddComponent<engine::Button>();
    auto& emitter = buy.AddComponent<VeskEngine::Events::OnButtonClickEventEmitter>();
    // Slot 0 is reported by its index and passed over. Slot 1 is still connected, which the click
    // further down depends on.
    emitter._buttonList = {engine::Ref<engine::Button>(), &button};  // a slot whose button is gone
    emitter._events.push_back(std::make_unique<Failing>());
    world.Step();
    EXPECT_TRUE(
        world.Logged(LogLevel::Error,
                     "OnButtonClickEventEmitter: _buttonList is empty and there is no Button on its object"));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "OnButtonClickEventEmitter: _buttonList[0] holds no button"));

    int heard = 0;
    // Added after the emitter has connected in the step above, so this listener stands behind the
    // failing one and would miss the click if the exception escaped.
    button.AddListener([&heard] { ++heard; });
    // The setup errors are dropped, so the check after the click finds only what the click itself
    // caused.
    world.ClearLog();
    button.Click();
    EXPECT_EQ(heard, 1) << "the listener after the emitter still hears the click";
    EXPECT_TRUE(world.Logged(LogLevel::Error, "OnButtonClickEventEmitter/OnButtonClicked failed"));
}

TEST_F(Emitters, TheHoverEmittersRunWhenThePointerComesOverAndLeavesTheirElement) {
    engine::Input::SetScreenSize(800, 600);
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Object& card = world.GetEngine().CreateObject("Card", &canvas.GetTransform());
    auto& rect = card.AddComponent<engine::RectTransform>();
    // With anchors and pivot at zero, the position is the corner of the element: it covers 100 to
    // 300 across and 100 to 200 up. (150, 150) and (250, 180) lie inside, (500, 500) outside.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 100});
    rect.SetSizeDelta({200, 100});
    rect.raycastTarget = true;
    card.AddComponent<VeskEngine::Events::OnHoverEnterEventEmitter>()._events.push_back(
        Rec<IEvent>("enter", journal));
    card.AddComponent<VeskEngine::Events::OnHoverExitEventEmitter>()._events.push_back(
        Rec<IEvent>("exit", journal));
    world.Step();

    world.PointerMove({500, 500});
    world.Step();
    EXPECT_TRUE(journal.empty());
    world.PointerMove({150, 150});
    world.RunFor(0.5);
    EXPECT_EQ(journal, Journal{"enter Card"}) << "once, however long the pointer rests";
    // A move within the element is neither a new enter nor an exit, so the journal gains nothing
    // until the pointer is outside.
    world.PointerMove({250, 180});
    world.Step();
    world.PointerMove({500, 500});
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter Card", "exit Card"}));
}

TEST_F(Emitters, TheTriggerEmittersRunForTheOtherColliderWhileEnabled) {
    Object& gate = world.Create("Gate");
    auto& zone = gate.AddComponent<engine::CircleCollider>();
    // With the raider's radius of 0.25 the two circles touch up to a distance of 1.25, so 0.5 and
    // 0.6 are in contact and 5 is clear of it.
    zone.radius = 1.0f;
    zone.isTrigger = true;
    auto& enter = gate.AddComponent<VeskEngine::Events::TriggerEnterEventEmitter>();
    auto& exit = gate.AddComponent<VeskEngine::Events::TriggerExitEventEmitter>();
    enter._events.push_back(Rec<IEvent>("enter", journal));
    exit._events.push_back(Rec<IEvent>("exit", journal));
    Object& raider = world.Create("Raider");
    raider.GetTransform().SetPosition({5, 0, 0});
    raider.AddComponent<engine::CircleCollider>().radius = 0.25f;
    world.Step();

    // Contacts are worked out in the step, so each change of position needs its own frame to be
    // noticed.
    auto walk = [&](float x) {
        raider.GetTransform().SetPosition({x, 0, 0});
        world.Step();
    };
    walk(0.5f);
    // Still inside the zone: staying in contact does not run the enter list again.
    walk(0.6f);
    walk(5.0f);
    EXPECT_EQ(journal, (Journal{"enter Raider", "exit Raider"})) << "the other collider is the emitter";

    journal.clear();
    // The two emitters are switched so that each one is off at its own moment: enter while the
    // raider comes in, exit while it leaves.
    enter.SetEnabled(false);
    walk(0.5f);
    exit.SetEnabled(false);
    enter.SetEnabled(true);
    walk(5.0f);
    EXPECT_TRUE(journal.empty()) << "a disabled emitter lets the contact pass";

    exit.SetEnabled(true);
    walk(0.5f);
    // The raider is destroyed while in contact and never moves out. The exit list still runs and
    // can still read its name.
    world.GetEngine().Destroy(raider);
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter Raider", "exit Raider"})) << "a destroyed other side leaves too";
}

TEST_F(Emitters, TheFillEmitterSendsEachNewFillInPercentRoundedToEven) {
    Object& bar = world.Create("Health bar");
    auto& image = bar.AddComponent<engine::Image>();
    image.SetFillAmount(1.0f);
    auto& emitter = bar.AddComponent<OnChangeImageFillAmountEmiter>();  // takes the image on its object
    emitter._events.push_back(Rec<IIntegerEvent>("A", journal));
    world.Step();
    EXPECT_TRUE(journal.empty()) << "the fill it starts with is not a change";

    struct Case {
        float fill;
        const char* sent;  // "" for nothing
    };
    // Halves go to the even neighbour: 12.5 becomes 12 and 37.5 becomes 38, 0.5 becomes 0 and 1.5
    // becomes 2. The rows depend on their order, because each is compared with the fill before it;
    // the repeated 0.375 sends nothing for that reason.
    const Case cases[] = {
        {0.125f, "A Health bar 12"}, {0.375f, "A Health bar 38"}, {0.375f, ""},
        {1.0f, "A Health bar 100"},  {0.0f, "A Health bar 0"},    {0.5f, "A Health bar 50"},
        {0.005f, "A Health bar 0"},  {0.015f, "A Health bar 2"},  {0.999f, "A Health bar 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        journal.clear();
        image.SetFillAmount(c.fill);
        world.Step();
        EXPECT_EQ(journal, c.sent[0] == '\0' ? Journal{} : Journal{c.sent});
    }

    // Two changes within one frame: only the fill seen in that frame.
    journal.clear();
    // The emitter compares fills once per frame and is not told of each SetFillAmount, so 0.2 is
    // overwritten before anyone looks.
    image.SetFillAmount(0.2f);
    image.SetFillAmount(0.3f);
    world.Step();
    EXPECT_EQ(journal, Journal{"A Health bar 30"});
}

TEST_F(Emitters, TheFillEmitterRemembersTheFillAfterItsRun) {
    auto& image = world.Create("Cooldown").AddComponent<engine::Image>();
    auto built = Object::Make("Watcher");
    auto& emitter = built->AddComponent<OnChangeImageFillAmountEmiter>();
    // The image sits on another object than the emitter. The journal line names "Watcher", so
    // entries get the emitter's transform and not the image's.
    emitter._targetImage = &image;
    // The entry refills the bar: its own change is never reported.
    emitter._events.push_back(Rec<IIntegerEvent>("A", journal, [&] { image.SetFillAmount(0.9f); }));
    Adopt(std::move(built));
    world.Step();

    // The run for 0.25 sends 25 and its entry sets 0.9, which is what gets remembered. The next
    // frame compares 0.9 with 0.9 and stays quiet; had 0.25 been remembered, a second run with 90
    // would follow.
    image.SetFillAmount(0.25f);
    world.RunFor(0.5);
    EXPECT_EQ(journal, Journal{"A Watcher 25"});
    EXPECT_FLOAT_EQ(emitter.lastFillAmount, 0.9f);

    // A failing entry is reported once; the entries before it do not act again every frame.
    emitter._events.clear();
    emitter._events.push_back(Rec<IIntegerEvent>("B", journal));
    emitter._events.push_back(std::make_unique<Failing>());
    journal.clear();
    world.ClearLog();
    // The fill goes from 0.9 to 0.5: B notes 50, then the next entry throws. The new fill is
    // remembered all the same, otherwise B would act again in every frame of the half second.
    image.SetFillAmount(0.5f);
    world.RunFor(0.5);
    EXPECT_EQ(journal, Journal{"B Watcher 50"});
    EXPECT_EQ(Errors().size(), 1u) << world.Problems();

    // With no image at all it says so when it starts and stays silent.
    world.ClearLog();
    world.Create("Nothing to watch").AddComponent<OnChangeImageFillAmountEmiter>();
    world.RunFor(0.5);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "OnChangeImageFillAmountEmiter: no _targetImage and no Image"));
}

TEST_F(Emitters, HealthBarsWatchedFrameAfterFrameAllocateNothing) {
    // Counts its runs and keeps the last value, as a threshold check on a health bar would.
    class Threshold final : public IIntegerEvent {
    public:
        // Writes to plain integers, because a journal line would allocate and spoil the
        // measurement.
        void Execute(Transform* /*emitter*/, int value) override {
            ++runs;
            last = value;
        }
        int runs = 0;
        int last = -1;
    };
    std::vector<engine::Image*> bars;
    Threshold* threshold = nullptr;
    for (int i = 0; i < 50; ++i) {
        Object& bar = world.Create("Health bar " + std::to_string(i));
        bars.push_back(&bar.AddComponent<engine::Image>());
        auto& emitter = bar.AddComponent<OnChangeImageFillAmountEmiter>();
        auto entry = std::make_unique<Threshold>();
        // The list owns the entry. This pointer only looks at it, and stays good because bar 0 and
        // its list are left untouched for the rest of the test.
        if (i == 0) threshold = entry.get();
        emitter._events.push_back(std::move(entry));
    }
    // Lets the emitters start and take their first fill before anything is measured, so one-time
    // setup isn't counted.
    world.RunFor(0.5);

    EXPECT_EQ(engine::testing::AllocationsOf([&] { world.RunFor(0.5); }), 0) << "nothing changes";
    EXPECT_EQ(engine::testing::AllocationsOf([&] {
                  // The fill falls from 0.95 to 0.5 in steps of 0.05, so each frame brings each
                  // bar a new value. That gives ten runs per entry and a last value of 50.
                  for (int frame = 1; frame <= 10; ++frame) {
                      for (engine::Image* bar : bars)
                          bar->SetFillAmount(1.0f - 0.05f * static_cast<float>(frame));
                      world.Step();
                  }
              }),
              0)
        << "every bar reports every frame";
    EXPECT_EQ(threshold->runs, 10);
    EXPECT_EQ(threshold->last, 50);
}

// ---------------------------------------------------------------------------------------------
// Pointer lists on a collider

class MouseLists : public Emitters {
protected:
    void SetUp() override {
        engine::Input::SetScreenSize(800, 600);
        Object& camera = world.Create("Camera");
        // The tag marks this camera as the main one, through which pointer positions are turned
        // into world positions.
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10.0f});
        // This is half the visible height, so 10 units span 600 pixels, which is where the 60
        // pixels per unit in Pixels come from.
        camera.AddComponent<engine::Camera>().orthographicSize = 5.0f;
        Object& barracks = world.Create("Barracks");
        // One unit square around the origin, or 370 to 430 by 270 to 330 in pixels.
        barracks.AddComponent<engine::BoxCollider>().size = {1.0f, 1.0f};
        // The object owns the component. The pointer lets tests read the hover flag and call the
        // handlers directly.
        events = &barracks.AddComponent<VeskEngine::Events::MouseInteractionEvents>();
        events->_enterHoverEvents.push_back(Rec<IEvent>("enter", journal));
        events->_exitHoverEvents.push_back(Rec<IEvent>("exit", journal));
        events->_clickedEvents.push_back(Rec<IEvent>("click", journal));
    }
    // 60 pixels to a world unit, the origin in the middle of the screen.
    static engine::Vector2 Pixels(float x, float y) { return {400.0f + 60.0f * x, 300.0f + 60.0f * y}; }

    VeskEngine::Events::MouseInteractionEvents* events = nullptr;
};

TEST_F(MouseLists, RestingRunsTheEnterListOnceLeavingTheExitListAndEveryPressTheClickList) {
    // (3, 3) is pixel (580, 480), well clear of the box, so the pointer starts outside and the
    // next move is a true enter.
    world.PointerMove(Pixels(3, 3));
    world.Step();
    world.PointerMove(Pixels(0, 0));
    world.RunFor(0.5);
    EXPECT_EQ(journal, Journal{"enter Barracks"});
    EXPECT_TRUE(events->_isHovering);

    // (0.1, 0) is pixel (406, 300), still inside the box, so pressing there does not end the
    // hover. The click list runs on the press, and the release adds no line.
    world.PointerDown(Pixels(0.1f, 0));
    world.Step();
    world.PointerUp(Pixels(0.1f, 0));
    world.Step();
    world.PointerDown(Pixels(0.2f, 0));
    world.Step();
    world.PointerUp(Pixels(0.2f, 0));
    // Released and moved away before the same step, so the exit is the only line this frame adds.
    world.PointerMove(Pixels(3, 3));
    world.Step();
    // One more frame outside shows that the exit list runs once and is not repeated while the
    // pointer stays away.
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter Barracks", "click Barracks", "click Barracks", "exit Barracks"}));
    EXPECT_FALSE(events->_isHovering);
}

TEST_F(MouseLists, LeavingWithoutAnEnterRunsNothingAndEmptySlotsAreSkippedOneByOne) {
    // The handler is called directly while nothing is hovering. The exit list has an entry, so the
    // empty journal shows that an exit needs an enter before it.
    events->OnMouseExit();
    EXPECT_TRUE(journal.empty());

    // The gap goes in front of the click entry, so reaching that entry proves that the run went
    // past it.
    events->_clickedEvents.insert(events->_clickedEvents.begin(), nullptr);
    events->OnMouseDown();
    EXPECT_EQ(journal, Journal{"click Barracks"}) << "the list runner's rule, not the emitters'";
    ASSERT_EQ(Errors().size(), 1u);
    // The list runner logs once for the gap and adds the type in brackets, where the emitters' own
    // message ends with the object's name.
    EXPECT_EQ(Errors()[0].message, "Event is null for Barracks (Transform)");
}

}  // namespace
