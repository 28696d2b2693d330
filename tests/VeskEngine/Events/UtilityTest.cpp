/*
 * Runs lists of the four event kinds through Utility::Emit and compares what their entries wrote
 * into a journal, and what reached the engine's log, with the expected order. Recorder entries add
 * their line to the journal and then run an optional callback inside the call. Through that
 * callback a test looks at the log in the middle of a run, starts a nested run or changes the list
 * that is being run. The fixture gives each test its own world, emitter and journal, while the
 * lists are built in the test bodies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"

namespace {

using engine::LogEntry;
using engine::LogLevel;
using engine::Transform;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IBoolEvent;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::IFloatEvent;
using VeskEngine::Events::IIntegerEvent;
using VeskEngine::Events::Utility;

// What the entries of a run saw, in order: "<entry> <operation> <emitter name or -> [value]".
using Journal = std::vector<std::string>;

std::string EmitterName(const Transform* emitter) {
    return emitter == nullptr ? "-" : emitter->Name();
}

// An entry that writes down every call it gets, of every kind, and may do something extra.
class Recorder final : public IEvent, public IBoolEvent, public IIntegerEvent, public IFloatEvent {
public:
    // The journal is kept by reference, so it must outlive the entry. In the tests it is a fixture
    // member and the lists are locals of the test body, which go first.
    Recorder(std::string name, Journal& journal, std::function<void()> extra = {})
        : m_name(std::move(name)), m_journal(journal), m_extra(std::move(extra)) {}

    void Execute(Transform* emitter) override { Note("plain " + EmitterName(emitter)); }
    void Execute(Transform* emitter, bool value) override {
        Note("bool " + EmitterName(emitter) + (value ? " true" : " false"));
    }
    void Execute(Transform* emitter, int value) override {
        Note("int " + EmitterName(emitter) + " " + std::to_string(value));
    }
    void Execute(Transform* emitter, float value) override {
        // std::to_string prints six decimals, so 0.1f is noted as "0.100000" and two floats that
        // differ only further down look the same in the journal.
        Note("float " + EmitterName(emitter) + " " + std::to_string(value));
    }

private:
    // The line is written before the extra action runs. Lines added by a nested run therefore come
    // after the entry's own, and the line stays even when the extra action throws.
    void Note(const std::string& what) {
        m_journal.push_back(m_name + " " + what);
        if (m_extra) m_extra();
    }

    std::string m_name;
    Journal& m_journal;
    std::function<void()> m_extra;
};

// An entry that fails the way a missing scene reference does.
class Failing final : public IEvent {
public:
    void Execute(Transform* /*emitter*/) override {
        throw engine::MissingReference("missing reference to a destroyed or unset object");
    }
};

// Kind appears only in the return type, so callers must name it. The same Recorder then goes into
// a list of that kind as a pointer to one of its four bases.
template <class Kind>
std::unique_ptr<Kind> Record(const std::string& name, Journal& journal, std::function<void()> extra = {}) {
    return std::make_unique<Recorder>(name, journal, std::move(extra));
}

// Copies the error entries in the order they were captured. Nothing is cleared here, so a later
// call counts the earlier errors as well.
std::vector<LogEntry> Errors() {
    std::vector<LogEntry> out;
    for (const LogEntry& e : engine::Log::Captured())
        if (e.level == LogLevel::Error) out.push_back(e);
    return out;
}

class Emit : public ::testing::Test {
protected:
    engine::testing::World world;
    // The initializer calls into world, so world must stay declared above this member.
    Transform& emitter = world.Create("Gate lever").GetTransform();
    Journal journal;
};

TEST_F(Emit, AnAbsentOrAnEmptyListDoesNothingAndLogsNothing) {
    const EventList<IEvent> plain;
    const EventList<IBoolEvent> bools;
    const EventList<IIntegerEvent> ints;
    const EventList<IFloatEvent> floats;
    // A bare nullptr would not say which kind of list is meant; the casts choose the call to be
    // tested.
    Utility::Emit(&emitter, static_cast<const EventList<IEvent>*>(nullptr));
    Utility::Emit(&emitter, static_cast<const EventList<IBoolEvent>*>(nullptr), true);
    Utility::Emit(&emitter, static_cast<const EventList<IIntegerEvent>*>(nullptr), 3);
    Utility::Emit(&emitter, static_cast<const EventList<IFloatEvent>*>(nullptr), 0.5f);
    Utility::Emit(&emitter, plain);
    Utility::Emit(&emitter, bools, true);
    Utility::Emit(&emitter, ints, 3);
    Utility::Emit(&emitter, floats, 0.5f);
    EXPECT_TRUE(engine::Log::Captured().empty()) << world.Problems();
}

TEST_F(Emit, AnEmptySlotIsLoggedWithTheEmitterAndSkippedEveryRun) {
    EventList<IEvent> list;
    // Each entry notes how many errors exist at its own turn. A sees 0 and B sees 1, so the empty
    // slot between them is reported when the run reaches it, neither ahead of the run nor after
    // it.
    list.push_back(Record<IEvent>(
        "A", journal, [&] { journal.push_back("errors so far " + std::to_string(Errors().size())); }));
    list.push_back(nullptr);
    list.push_back(Record<IEvent>(
        "B", journal, [&] { journal.push_back("errors so far " + std::to_string(Errors().size())); }));

    Utility::Emit(&emitter, list);

    EXPECT_EQ(journal,
              (Journal{"A plain Gate lever", "errors so far 0", "B plain Gate lever", "errors so far 1"}));
    // This has to be an ASSERT, because the next lines index the first error.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].message, "Event is null for Gate lever (Transform)");
    EXPECT_EQ(Errors()[0].context, "Gate lever (Transform)");

    // The slot is still empty, so the second run adds one more error to the first: 1 + 1 = 2. A
    // slot already reported is not silenced.
    Utility::Emit(&emitter, list);
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(Emit, AnAbsentEmitterReachesEveryEntryAndLeavesTheMessageEndingAfterFor) {
    EventList<IIntegerEvent> list;
    list.push_back(Record<IIntegerEvent>("A", journal));
    list.push_back(nullptr);
    list.push_back(Record<IIntegerEvent>("B", journal));

    Utility::Emit(nullptr, list, 7);

    EXPECT_EQ(journal, (Journal{"A int - 7", "B int - 7"}));
    ASSERT_EQ(Errors().size(), 1u);
    // With no emitter the name part is empty, so the message ends with the space after "for". The
    // context is empty as well, while the entries still get the null emitter and note it as "-".
    EXPECT_EQ(Errors()[0].message, "Event is null for ");
    EXPECT_EQ(Errors()[0].context, "");
}

TEST_F(Emit, EachTypedListPassesItsValueUnchangedToEveryEntryAndCallsOnlyItsOwnKind) {
    // Every entry implements all four kinds; a list must call only the operation of its own kind.
    EventList<IBoolEvent> bools;
    EventList<IIntegerEvent> ints;
    EventList<IFloatEvent> floats;
    EventList<IEvent> plain;
    // Entries are pushed kind by kind within each name, but the journal is grouped by list, since
    // its order comes from the Emit calls below.
    for (const char* name : {"A", "B"}) {
        bools.push_back(Record<IBoolEvent>(name, journal));
        ints.push_back(Record<IIntegerEvent>(name, journal));
        floats.push_back(Record<IFloatEvent>(name, journal));
        plain.push_back(Record<IEvent>(name, journal));
    }

    Utility::Emit(&emitter, bools, false);
    // The lowest int is written as a subtraction because 2147483648 on its own does not fit in an
    // int and the minus sign is applied only afterwards.
    Utility::Emit(&emitter, ints, -2147483647 - 1);
    Utility::Emit(&emitter, floats, 0.1f);
    Utility::Emit(&emitter, plain);

    EXPECT_EQ(
        journal,
        (Journal{"A bool Gate lever false", "B bool Gate lever false", "A int Gate lever -2147483648",
                 "B int Gate lever -2147483648", "A float Gate lever " + std::to_string(0.1f),
                 "B float Gate lever " + std::to_string(0.1f), "A plain Gate lever", "B plain Gate lever"}));
}

TEST_F(Emit, AFailingEntryEndsTheRunAndPassesOnWithNothingUndone) {
    EventList<IEvent> list;
    list.push_back(Record<IEvent>("first", journal));
    // Placed in the middle so that both effects show: "first" stays in the journal and "third"
    // never gets there.
    list.push_back(std::make_unique<Failing>());
    list.push_back(Record<IEvent>("third", journal));

    EXPECT_THROW(Utility::Emit(&emitter, list), engine::MissingReference);
    EXPECT_EQ(journal, Journal{"first plain Gate lever"});
    EXPECT_TRUE(Errors().empty()) << "the runner itself reports nothing: " << world.Problems();
}

TEST_F(Emit, NestedRunsFinishFirstAndTheirFailureEndsTheEnclosingRunToo) {
    EventList<IEvent> inner;
    inner.push_back(Record<IEvent>("inner", journal));
    EventList<IEvent> outer;
    // The callback captures inner by reference, so the entry pushed into inner further down takes
    // part in the second run without rebuilding outer.
    outer.push_back(Record<IEvent>("before", journal, [&] { Utility::Emit(&emitter, inner); }));
    outer.push_back(Record<IEvent>("after", journal));

    Utility::Emit(&emitter, outer);
    EXPECT_EQ(journal,
              (Journal{"before plain Gate lever", "inner plain Gate lever", "after plain Gate lever"}));

    journal.clear();
    // Inner now notes its line and then throws. The exception passes through the callback of
    // "before" and through the outer run, so "after" is missing from the second journal.
    inner.push_back(std::make_unique<Failing>());
    EXPECT_THROW(Utility::Emit(&emitter, outer), engine::MissingReference);
    EXPECT_EQ(journal, (Journal{"before plain Gate lever", "inner plain Gate lever"}));
}

TEST_F(Emit, AListChangedByItsOwnEntryFailsBeforeItsNextSlot) {
    struct Case {
        const char* what;
        std::size_t changer;  // the entry (0..2) that changes the list
        std::function<void(EventList<IEvent>&, Journal&)> change;
    };
    // No case touches the slot of the entry that makes the change, since that would destroy the
    // entry while its callback is still running. The last entry's case matters because no slot of
    // the original three is left to run, yet the run must still fail.
    const Case cases[] = {
        {"a slot added at the end", 0,
         [](EventList<IEvent>& l, Journal& j) { l.push_back(Record<IEvent>("added", j)); }},
        {"a later slot removed", 0, [](EventList<IEvent>& l, Journal&) { l.pop_back(); }},
        {"a later slot replaced", 0,
         [](EventList<IEvent>& l, Journal& j) { l[2] = Record<IEvent>("swapped", j); }},
        {"a later slot emptied", 0, [](EventList<IEvent>& l, Journal&) { l[2].reset(); }},
        {"an earlier slot replaced", 1,
         [](EventList<IEvent>& l, Journal& j) { l[0] = Record<IEvent>("swapped", j); }},
        {"a slot added by the last entry", 2, [](EventList<IEvent>& l, Journal&) { l.push_back(nullptr); }},
        {"a later slot removed and a new one added in its place", 0,
         [](EventList<IEvent>& l, Journal& j) {
             // The new entry is made right after the old one is freed, so it may well take its address.
             l.erase(l.begin() + 2);
             l.push_back(Record<IEvent>("added back", j));
         }},
        {"a later slot removed through erase_if", 0,
         [](EventList<IEvent>& l, Journal&) {
             // Only the third slot equals l.back(), so exactly one is removed. The unqualified
             // call is found through the namespaces of its arguments.
             erase_if(l, [&l](const std::unique_ptr<IEvent>& e) { return e == l.back(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        EventList<IEvent> list;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string name = "entry" + std::to_string(i);
            // The callback refers to list and c by reference; both live until the end of this
            // round, after the run is over.
            if (i == c.changer)
                list.push_back(Record<IEvent>(name, journal, [&list, &c, this] { c.change(list, journal); }));
            else
                list.push_back(Record<IEvent>(name, journal));
        }
        EXPECT_THROW(Utility::Emit(&emitter, list), std::logic_error);
        // Entries up to and including the changer have run, and none after it. With changer 1 the
        // journal is "entry0 plain Gate lever", "entry1 plain Gate lever".
        Journal expected;
        for (std::size_t i = 0; i <= c.changer; ++i)
            expected.push_back("entry" + std::to_string(i) + " plain Gate lever");
        EXPECT_EQ(journal, expected);
    }
    EXPECT_TRUE(Errors().empty()) << world.Problems();
}

TEST_F(Emit, AListThatKeepsStartingItselfFailsInsteadOfOverflowingTheStack) {
    EventList<IEvent> list;
    int runs = 0;
    list.push_back(Record<IEvent>("again", journal, [&] {
        ++runs;
        Utility::Emit(&emitter, list);
    }));

    // A run nested too deep is a runtime_error, whereas a list changed during its run is a
    // logic_error. The count goes up before the nested Emit, so 64 runs reach their entry and the
    // 65th Emit throws before calling it.
    EXPECT_THROW(Utility::Emit(&emitter, list), std::runtime_error);
    EXPECT_EQ(runs, 64);

    // The depth is given back on the way out: a sound list still runs afterwards.
    EventList<IEvent> sound;
    sound.push_back(Record<IEvent>("sound", journal));
    // Drops the 64 "again" lines, so that the comparison sees the last run alone.
    journal.clear();
    Utility::Emit(&emitter, sound);
    EXPECT_EQ(journal, Journal{"sound plain Gate lever"});
}

}  // namespace
