/*
 * Pins down which entries the branching events run, in which order and with which value, and how
 * the stock conditions decide. A test fills a branch with recorders and fixed-answer conditions,
 * runs it directly or through Utility::Emit, and compares the journal they share with the exact
 * sequence of calls expected. Calls that must not happen show up as extra lines, and failures as a
 * journal that breaks off early. The chance conditions are tested by counting passes over many
 * draws, and by reseeding the engine's random source to see whether a draw was taken at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VeskEngine/Events/BiggerThanValueIntegerCondition.h"
#include "VeskEngine/Events/IfConditionBoolEvent.h"
#include "VeskEngine/Events/IfConditionEvent.h"
#include "VeskEngine/Events/IfFloatConditionEvent.h"
#include "VeskEngine/Events/IfIntegerConditionEvent.h"
#include "VeskEngine/Events/IsPositiveCondition.h"
#include "VeskEngine/Events/RandomExecutionCondition.h"
#include "VeskEngine/Events/SmalerThanValueIntegerCondition.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/testing/World.h"
#include "tests/VeskEngine/EventJournal.h"

namespace VeskEngine::Events {
namespace {

using testing::Answer;
using testing::Journal;
using testing::PlainOnly;
using testing::Recorded;

// An entry that fails the way a missing scene reference does.
class Failing final : public IEvent, public IIntegerEvent {
public:
    // Nothing is written to the journal before the throw, so this entry shows itself only through
    // the calls that are missing after it.
    void Execute(engine::Transform* /*emitter*/) override { throw engine::MissingReference("gone"); }
    void Execute(engine::Transform* /*emitter*/, int /*value*/) override {
        throw engine::MissingReference("gone");
    }
};

class Conditional : public ::testing::Test {
protected:
    // `world` must stay ahead of `emitter`, which is a reference to the transform of an object
    // created in it. The recorders keep a reference to `journal`, so tests empty it with clear()
    // and go on using the same one.
    engine::testing::World world{7};
    engine::Transform& emitter = world.Create("Signal post").GetTransform();
    Journal journal;
};

// ----- IfConditionEvent and IfConditionBoolEvent -----

TEST_F(Conditional, IfConditionEventRunsItsThenListWhenEveryConditionHoldsOrThereIsNone) {
    IfConditionEvent branch;
    branch._thenEvents.push_back(Recorded<IEvent>("then 1", journal));
    branch._thenEvents.push_back(Recorded<IEvent>("then 2", journal));
    branch._elseEvents.push_back(Recorded<IEvent>("else", journal));

    // The branch has no conditions yet, and an empty condition list counts as fulfilled. The
    // second half adds two conditions to the same branch, so only the "asked" lines may be new.
    branch.Execute(&emitter);
    EXPECT_EQ(journal, (Journal{"then 1 plain Signal post", "then 2 plain Signal post"}));

    journal.clear();
    branch._ifConditions.push_back(Answer<ICondition>("a", true, journal));
    branch._ifConditions.push_back(Answer<ICondition>("b", true, journal));
    branch.Execute(&emitter);
    EXPECT_EQ(journal, (Journal{"asked a plain Signal post", "asked b plain Signal post",
                                "then 1 plain Signal post", "then 2 plain Signal post"}));
}

TEST_F(Conditional, IfConditionEventStopsAtTheFirstFailingConditionAndRunsOnlyItsElseList) {
    IfConditionEvent branch;
    branch._ifConditions.push_back(Answer<ICondition>("first", false, journal));
    branch._ifConditions.push_back(Answer<ICondition>("second", true, journal));
    // The second and third conditions would hold, but no "asked" line may appear for them: the
    // first false answer settles the outcome.
    branch._ifConditions.push_back(Answer<ICondition>("third", true, journal));
    branch._thenEvents.push_back(Recorded<IEvent>("then", journal));
    branch._elseEvents.push_back(Recorded<IEvent>("else 1", journal));
    branch._elseEvents.push_back(Recorded<IEvent>("else 2", journal));

    // The journal writes an absent emitter as "-", which shows that the null pointer reached the
    // condition and both else entries unchanged.
    branch.Execute(nullptr);

    EXPECT_EQ(journal, (Journal{"asked first plain -", "else 1 plain -", "else 2 plain -"}))
        << "the later conditions are never asked and the absent emitter is passed on as it is";
}

TEST_F(Conditional, IfConditionBoolEventPicksItsListByTheValueAndPassesOnlyTheEmitter) {
    IfConditionBoolEvent branch;
    branch._thenEvents.push_back(Recorded<IEvent>("then", journal));
    branch._elseEvents.push_back(Recorded<IEvent>("else", journal));
    // The branch sits in a bool list, but its own entries are plain events. The recorders could
    // take a bool call as well, so a wrongly forwarded value would show as "then bool Signal post
    // true".
    EventList<IBoolEvent> list;
    // The branch owns its entries through unique_ptr and so can only be moved into the list. The
    // local `branch` is not used after this.
    list.push_back(std::make_unique<IfConditionBoolEvent>(std::move(branch)));

    Utility::Emit(&emitter, list, true);
    Utility::Emit(&emitter, list, false);

    EXPECT_EQ(journal, (Journal{"then plain Signal post", "else plain Signal post"}))
        << "only the plain call, never the bool one, reaches the entries";
}

TEST_F(Conditional, AnEmptySlotInAPlainBranchFailsTheRunAtThatSlotAndNamesIt) {
    struct Case {
        const char* what;
        // Both lists have the same hole in slot 1, counted from zero, and this flag alone decides
        // which of them is run and named in the message.
        bool conditionsHold;
        const char* expected;
        Journal ran;
    };
    const Case cases[] = {
        {"an empty then slot",
         true,
         "IfConditionEvent: slot 1 of _thenEvents is empty",
         {"then 0 plain Signal post"}},
        {"an empty else slot",
         false,
         "IfConditionEvent: slot 1 of _elseEvents is empty",
         {"else 0 plain Signal post"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        IfConditionEvent branch;
        branch._ifConditions.push_back(Answer<ICondition>("c", c.conditionsHold, journal));
        branch._thenEvents.push_back(Recorded<IEvent>("then 0", journal));
        branch._thenEvents.push_back(nullptr);
        branch._thenEvents.push_back(Recorded<IEvent>("then 2", journal));
        branch._elseEvents.push_back(Recorded<IEvent>("else 0", journal));
        branch._elseEvents.push_back(nullptr);
        branch._elseEvents.push_back(Recorded<IEvent>("else 2", journal));
        EventList<IEvent> list;
        list.push_back(std::make_unique<IfConditionEvent>(std::move(branch)));
        // This entry follows the branch in the outer list. It must stay silent, which proves that
        // the exception passes through Emit and is not caught between two entries.
        list.push_back(Recorded<IEvent>("after", journal));
        try {
            Utility::Emit(&emitter, list);
            ADD_FAILURE() << c.what << ": the run went on";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << c.what;
        }
        // For the empty then slot this gives "asked c plain Signal post" and "then 0 plain Signal
        // post". Entries before the hole have taken effect by the time the run fails; they are not
        // undone.
        Journal expected = {"asked c plain Signal post"};
        expected.insert(expected.end(), c.ran.begin(), c.ran.end());
        EXPECT_EQ(journal, expected) << c.what
                                     << ": nothing after the empty slot runs, nor the rest of the list";
    }

    IfConditionEvent noCondition;
    // An empty slot among the conditions is an error too, not a condition that holds: the run
    // throws before the then list is touched.
    noCondition._ifConditions.push_back(nullptr);
    noCondition._thenEvents.push_back(Recorded<IEvent>("then", journal));
    journal.clear();
    EXPECT_THROW(noCondition.Execute(&emitter), std::logic_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Conditional, AFailureInsideAConditionOrAnEntryEndsEveryEnclosingList) {
    IfConditionEvent inner;
    inner._thenEvents.push_back(Recorded<IEvent>("inner then", journal));
    inner._thenEvents.push_back(std::make_unique<Failing>());
    inner._thenEvents.push_back(Recorded<IEvent>("never", journal));
    IfConditionEvent outer;
    // The failing entry now lies three lists deep: inner branch, outer branch, emitted list. Each
    // level has an entry after it that would write a line if that level went on.
    outer._thenEvents.push_back(std::make_unique<IfConditionEvent>(std::move(inner)));
    outer._thenEvents.push_back(Recorded<IEvent>("outer after", journal));
    EventList<IEvent> list;
    list.push_back(std::make_unique<IfConditionEvent>(std::move(outer)));
    list.push_back(Recorded<IEvent>("list after", journal));

    // The exception must arrive with its own type, so no level may wrap it or replace it on the
    // way out.
    EXPECT_THROW(Utility::Emit(&emitter, list), engine::MissingReference);
    EXPECT_EQ(journal, Journal{"inner then plain Signal post"});
}

// ----- IfIntegerConditionEvent and IfFloatConditionEvent -----

TEST_F(Conditional, IfIntegerConditionEventRunsThenAndNestedBranchesWithTheValueOnlyWhenEveryConditionHolds) {
    // Makes a branch with one fixed condition and one recorder on each side, all named after it,
    // so the journal tells whether it was reached and which side it took.
    auto nested = [&](const std::string& name, bool holds) {
        auto branch = std::make_unique<IfIntegerConditionEvent>();
        branch->_ifConditions.push_back(Answer<IIntegerCondition>(name, holds, journal));
        branch->_thenEvents.push_back(Recorded<IEvent>(name + " then", journal));
        branch->_elseEvents.push_back(Recorded<IEvent>(name + " else", journal));
        return branch;
    };
    IfIntegerConditionEvent branch;
    branch._ifConditions.push_back(Answer<IIntegerCondition>("a", true, journal));
    branch._ifConditions.push_back(Answer<IIntegerCondition>("b", true, journal));
    branch._thenEvents.push_back(Recorded<IEvent>("then 1", journal));
    branch._thenEvents.push_back(nullptr);
    branch._thenEvents.push_back(Recorded<IEvent>("then 2", journal));
    // The `_elseIFEvents` run after the then list when the conditions of the outer branch hold.
    // Each nested branch then judges the same value by its own conditions: n1 holds and runs its
    // then entry, n2 fails and runs its else entry.
    branch._elseIFEvents.push_back(nested("n1", true));
    branch._elseIFEvents.push_back(nullptr);
    branch._elseIFEvents.push_back(nested("n2", false));
    branch._elseEvents.push_back(Recorded<IEvent>("else", journal));
    EventList<IIntegerEvent> list;
    list.push_back(std::make_unique<IfIntegerConditionEvent>(std::move(branch)));

    Utility::Emit(&emitter, list, 7);

    EXPECT_EQ(journal,
              (Journal{"asked a int Signal post 7", "asked b int Signal post 7", "then 1 int Signal post 7",
                       "then 2 int Signal post 7", "asked n1 int Signal post 7", "n1 then int Signal post 7",
                       "asked n2 int Signal post 7", "n2 else int Signal post 7"}))
        << "empty slots are skipped without a word: " << world.Problems();
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(Conditional, IfIntegerConditionEventWithAFailingConditionRunsOnlyItsElseListWithTheValue) {
    IfIntegerConditionEvent branch;
    branch._ifConditions.push_back(Answer<IIntegerCondition>("a", true, journal));
    branch._ifConditions.push_back(Answer<IIntegerCondition>("b", false, journal));
    branch._ifConditions.push_back(Answer<IIntegerCondition>("c", true, journal));
    branch._thenEvents.push_back(Recorded<IEvent>("then", journal));
    // The nested branch has no conditions and would write "nested then" if it were called at all,
    // so its silence proves that it was not reached.
    auto nested = std::make_unique<IfIntegerConditionEvent>();
    nested->_thenEvents.push_back(Recorded<IEvent>("nested then", journal));
    branch._elseIFEvents.push_back(std::move(nested));
    // An empty slot in the else list is passed over as well, and the entry after it still runs.
    branch._elseEvents.push_back(nullptr);
    branch._elseEvents.push_back(Recorded<IEvent>("else", journal));

    branch.Execute(&emitter, 7);

    EXPECT_EQ(journal,
              (Journal{"asked a int Signal post 7", "asked b int Signal post 7", "else int Signal post 7"}))
        << "the nested branches are not an else-if: they stay quiet when a condition fails";
}

TEST_F(Conditional, IfFloatConditionEventCallsItsEntriesThroughTheirFloatKind) {
    IfFloatConditionEvent branch;
    branch._ifConditions.push_back(Answer<IFloatCondition>("a", true, journal));
    // The entry is stored as a plain IEvent but must receive the float call, so the branch has to
    // find the float kind of each entry while it runs.
    branch._thenEvents.push_back(Recorded<IEvent>("then", journal));
    auto nested = std::make_unique<IfFloatConditionEvent>();
    nested->_thenEvents.push_back(Recorded<IEvent>("nested", journal));
    branch._elseIFEvents.push_back(std::move(nested));
    EventList<IFloatEvent> list;
    list.push_back(std::make_unique<IfFloatConditionEvent>(std::move(branch)));

    // 2.5 and 1.5 have exact binary forms, and the journal drops trailing zeros, so "2.500000" is
    // compared as "2.5".
    Utility::Emit(&emitter, list, 2.5f);

    EXPECT_EQ(journal, (Journal{"asked a float Signal post 2.5", "then float Signal post 2.5",
                                "nested float Signal post 2.5"}));
}

TEST_F(Conditional, AnEntryWithoutTheTypedKindFailsOnlyWhenItIsReached) {
    struct Case {
        const char* what;
        bool holds;
        bool fails;
        Journal ran;
    };
    const Case cases[] = {
        {"conditions hold: the plain-only then entry is reached",
         true,
         true,
         {"asked c float - 1.5", "then 0 float - 1.5"}},
        {"a condition fails: the well-formed else list runs",
         false,
         false,
         {"asked c float - 1.5", "else float - 1.5"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        IfFloatConditionEvent branch;
        branch._ifConditions.push_back(Answer<IFloatCondition>("c", c.holds, journal));
        branch._thenEvents.push_back(Recorded<IEvent>("then 0", journal));
        // This entry sits in slot 1 in both cases. The wrong kind does no harm while the else list
        // is chosen, because entries are not checked before their turn.
        branch._thenEvents.push_back(std::make_unique<PlainOnly>("plain only", journal));
        branch._thenEvents.push_back(Recorded<IEvent>("then 2", journal));
        branch._elseEvents.push_back(Recorded<IEvent>("else", journal));
        if (c.fails) {
            try {
                branch.Execute(nullptr, 1.5f);
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const std::logic_error& e) {
                // Only parts of the message are compared, so the wording between them may change
                // without breaking the test.
                EXPECT_NE(std::string(e.what()).find("IfFloatConditionEvent: slot 1 of _thenEvents"),
                          std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find("which is not a float event"), std::string::npos)
                    << e.what();
            }
        } else {
            branch.Execute(nullptr, 1.5f);
        }
        // There is no "plain only plain -" line in the failing case, so the branch does not fall
        // back on the plain call when the typed one is missing.
        EXPECT_EQ(journal, c.ran) << c.what;
    }

    IfIntegerConditionEvent ints;
    // The condition added below fails, so the else list is the one that runs, and its very first
    // slot is the wrong kind. The message must name that list and slot 0.
    ints._elseEvents.push_back(std::make_unique<PlainOnly>("plain only", journal));
    ints._ifConditions.push_back(Answer<IIntegerCondition>("c", false, journal));
    try {
        ints.Execute(nullptr, 3);
        ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("IfIntegerConditionEvent: slot 0 of _elseEvents"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("which is not an integer event"), std::string::npos) << e.what();
    }
}

TEST_F(Conditional, AFailingTypedEntryEndsTheBranchBeforeItsNestedBranches) {
    IfIntegerConditionEvent branch;
    // Without conditions the then list runs at once and its first entry throws. The journal has to
    // stay empty, since neither the next entry nor the nested branch may follow.
    branch._thenEvents.push_back(std::make_unique<Failing>());
    branch._thenEvents.push_back(Recorded<IEvent>("then after", journal));
    auto nested = std::make_unique<IfIntegerConditionEvent>();
    nested->_thenEvents.push_back(Recorded<IEvent>("nested", journal));
    branch._elseIFEvents.push_back(std::move(nested));
    EXPECT_THROW(branch.Execute(&emitter, 1), engine::MissingReference);
    EXPECT_TRUE(journal.empty());
}

// ----- Stock conditions -----

TEST_F(Conditional, ThresholdConditionsOnTheListsValue) {
    struct Case {
        int value;
        bool positive;
        bool atMostFive;
    };
    // The values sit on the edges of both conditions: 0 already counts as positive, and a
    // threshold of 5 lets 5 through but not 6. The ends of the int range would expose arithmetic
    // that overflows.
    const Case cases[] = {{INT_MIN, false, true}, {-1, false, true}, {0, true, true},
                          {5, true, true},        {6, true, false},  {INT_MAX, true, false}};
    IsPositiveCondition positive;
    SmalerThanValueIntegerCondition atMostFive;
    atMostFive.tresholdValue = 5;
    for (const Case& c : cases) {
        EXPECT_EQ(positive.Execute(nullptr, c.value), c.positive) << c.value;
        EXPECT_EQ(atMostFive.Execute(&emitter, c.value), c.atMostFive) << c.value;
    }
}

// How often a condition holds in `draws` askings.
template <class Ask>
int Passes(int draws, Ask ask) {
    int passes = 0;
    for (int i = 0; i < draws; ++i) passes += ask() ? 1 : 0;
    return passes;
}

TEST_F(Conditional, BiggerThanValueIntegerConditionIsAPercentChanceOfTheValueAndIgnoresItsField) {
    // Pinned as it stands: the field `value` plays no part, whatever it holds.
    for (int field : {0, 50, -1000, 1000}) {
        // The condition holds when the value is greater than a whole number drawn from 0 to 99. A
        // value of 30 beats the draws 0 to 29, which makes 30 percent; 0 and below beat none, and
        // 100 and above beat all of them.
        BiggerThanValueIntegerCondition chance;
        chance.value = field;
        for (int never : {INT_MIN, -3, 0})
            EXPECT_EQ(Passes(500, [&] { return chance.Execute(nullptr, never); }), 0);
        for (int always : {100, 250, INT_MAX})
            EXPECT_EQ(Passes(500, [&] { return chance.Execute(nullptr, always); }), 500);
        // A value of 1 passes in about 1 of 100 draws, so 2000 draws without a single pass are
        // practically ruled out.
        EXPECT_EQ(Passes(2000, [&] { return chance.Execute(nullptr, 1); }) > 0, true)
            << "1 beats a draw of 0";
        // About 3000 of 10000 draws should pass. The standard deviation is roughly 46, so the
        // limits of 2700 and 3300 leave more than six of them on either side.
        const int thirty = Passes(10000, [&] { return chance.Execute(nullptr, 30); });
        EXPECT_GT(thirty, 2700) << "field " << field;
        EXPECT_LT(thirty, 3300) << "field " << field;
    }
    BiggerThanValueIntegerCondition chance;
    EXPECT_EQ(Passes(2000, [&] { return chance.Execute(nullptr, 99); }) < 2000, true)
        << "99 loses to a draw of 99 now and then";
}

TEST_F(Conditional, RandomExecutionConditionHoldsWithItsOwnPercentage) {
    struct Case {
        float percent;
        int low;  // passes out of 100000, with a margin of about six standard deviations
        int high;
    };
    // The percentage is compared with a whole-number draw from 0 to 99, so fractions act as if
    // rounded up: 0.5 beats only the draw 0 and gives about 1 percent, 50.5 gives 51 percent, and
    // 99.5 beats every draw.
    const Case cases[] = {
        {-5.0f, 0, 0},         {0.0f, 0, 0},          {0.5f, 700, 1300},       {50.0f, 49200, 50800},
        {50.5f, 50200, 51800}, {99.0f, 98700, 99300}, {99.5f, 100000, 100000}, {100.0f, 100000, 100000},
    };
    for (const Case& c : cases) {
        RandomExecutionCondition chance;
        chance._executionProb = c.percent;
        const int passes = Passes(100000, [&] { return chance.Execute(&emitter); });
        EXPECT_GE(passes, c.low) << c.percent;
        EXPECT_LE(passes, c.high) << c.percent;
    }
}

TEST_F(Conditional, ChanceConditionsDrawOnlyWhenTheyAreAsked) {
    // Whether a draw was taken shows in the next number the game's random source gives.
    auto nextAfter = [&](auto run) {
        // The same seed before each run makes the next number depend only on how many draws `run`
        // took. If it took none, the result equals the baseline `untouched`.
        engine::GetRandom().Seed(99);
        run();
        return engine::GetRandom().Range(0, 1000000);
    };
    const int untouched = nextAfter([] {});

    IfConditionEvent branch;
    // The false answer in slot 0 shields the chance condition behind it, which therefore must not
    // be asked.
    branch._ifConditions.push_back(Answer<ICondition>("first", false, journal));
    auto chance = std::make_unique<RandomExecutionCondition>();
    chance->_executionProb = 50.0f;
    branch._ifConditions.push_back(std::move(chance));
    EXPECT_EQ(nextAfter([&] { branch.Execute(&emitter); }), untouched)
        << "a condition never asked draws nothing";

    // Only the guard in slot 0 is replaced. The chance condition in slot 1 is now reached, its
    // draw moves the sequence on, and the next number differs from the baseline.
    branch._ifConditions[0] = Answer<ICondition>("first", true, journal);
    EXPECT_NE(nextAfter([&] { branch.Execute(&emitter); }), untouched) << "an asked condition draws";

    IfIntegerConditionEvent ints;
    ints._ifConditions.push_back(Answer<IIntegerCondition>("first", false, journal));
    // The integer branch has to stop at its first failing condition as well. The value 50 would
    // make this condition draw if it were asked.
    ints._ifConditions.push_back(std::make_unique<BiggerThanValueIntegerCondition>());
    EXPECT_EQ(nextAfter([&] { ints.Execute(&emitter, 50); }), untouched);
}

}  // namespace
}  // namespace VeskEngine::Events
