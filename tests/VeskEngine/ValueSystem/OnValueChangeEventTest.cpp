/*
 * Checks the component that watches a value store and runs event lists when a key changes. The
 * tests fill entries with recorders, put a watcher into the test world and step one frame, at
 * which it starts, runs its start lists and subscribes to a store. They then write to the store
 * and compare the shared journal with the expected lines, so both the choice of lists and their
 * order are checked. A journal line holds the recorder's name, the kind of call, the emitter's
 * object and, for a typed list, the value. Start lists write to the same journal, which is why it
 * is usually cleared after the first step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/OnValueChangeEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "tests/VeskEngine/EventJournal.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

using VeskEngine::Events::IBoolEvent;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::IFloatEvent;
using VeskEngine::Events::IIntegerEvent;
using VeskEngine::testing::Journal;
using VeskEngine::testing::Recorded;
using Info = OnValueChangeEvent::ValueInfo;

// Throws before doing anything else, so a test can place it in a list and see from the journal how
// far the run came.
class Failing final : public IEvent {
public:
    void Execute(engine::Transform* /*emitter*/) override { throw engine::MissingReference("gone"); }
};

class Watcher : public StoreTest {
protected:
    // An entry for `data` whose every list holds one recorder named after the entry and the list.
    Info Entry(const std::string& name, std::shared_ptr<ValueData> data) {
        // The recorders share one journal, so the order across lists and across entries can be
        // compared, not just the calls within one list.
        Info info;
        // A null `data` is a valid entry: it reacts to changes of any key, but its typed lists
        // stay silent because there is no kind to pick one by.
        info.Data = std::move(data);
        info.Events.push_back(Recorded<IEvent>(name + " Events", journal));
        info.StartEvents.push_back(Recorded<IEvent>(name + " StartEvents", journal));
        info.FloatEvents.push_back(Recorded<IFloatEvent>(name + " FloatEvents", journal));
        info.StartIntEvents.push_back(Recorded<IIntegerEvent>(name + " StartIntEvents", journal));
        info.IIntEvents.push_back(Recorded<IIntegerEvent>(name + " IIntEvents", journal));
        info.BoolEvents.push_back(Recorded<IBoolEvent>(name + " BoolEvents", journal));
        return info;
    }

    // A watcher on a new object named "Watch", set up before it wakes; it starts at the next frame.
    OnValueChangeEvent& MakeWatcher(std::vector<Info> actions, bool global = false,
                                    GenericValues* data = nullptr) {
        // Several watchers in one test all sit on objects called "Watch", so the journal tells
        // them apart by entry name and not by emitter.
        engine::Object& object = world.Create("Watch");
        OnValueChangeEvent& watcher = object.AddComponent<OnValueChangeEvent>();
        watcher.m_bGetGlobalSettings = global;
        // Without `data` the watcher has to find its store by itself: the global one if `global`
        // is set, otherwise the one on its own object.
        if (data != nullptr) watcher.SetData(data);
        watcher.actions = std::move(actions);
        return watcher;
    }

    std::shared_ptr<IntegerValueData> stars = Def<IntegerValueData>("Stars");
    // No test writes this key, so it shows what a key without a value hands to its events: 0.
    std::shared_ptr<IntegerValueData> unset = Def<IntegerValueData>("Unset");
    std::shared_ptr<FloatValueData> speed = Def<FloatValueData>("Speed");
    std::shared_ptr<BooleanValueData> shield = Def<BooleanValueData>("Shield");
    std::shared_ptr<StringValueData> label = Def<StringValueData>("Label");
    Journal journal;
};

TEST_F(Watcher, AtStartEveryEntryRunsItsStartEventsAndAWholeNumberKeyItsStartIntEventsWithTheValueThen) {
    TestStore& store = MakeStore("Shop");
    // Written unannounced and before the watcher starts, so the 4 in the journal can come only
    // from reading the store at the start.
    store.SetValue(stars, 4, false);
    std::vector<Info> actions;
    actions.push_back(Entry("stars", stars));
    actions.push_back(Entry("unset", unset));
    actions.push_back(Entry("speed", speed));
    actions.push_back(Entry("all", nullptr));
    MakeWatcher(std::move(actions), false, &store);
    EXPECT_TRUE(journal.empty()) << "nothing runs before the watcher starts";

    world.Step();

    // Within an entry StartEvents run before StartIntEvents. Speed is a float key and "all" has no
    // Data, so their StartIntEvents recorders stay silent, as do the change lists of all four
    // entries.
    EXPECT_EQ(journal, (Journal{"stars StartEvents plain Watch", "stars StartIntEvents int Watch 4",
                                "unset StartEvents plain Watch", "unset StartIntEvents int Watch 0",
                                "speed StartEvents plain Watch", "all StartEvents plain Watch"}));
    journal.clear();
    world.Step();
    EXPECT_TRUE(journal.empty()) << "the start run happens once";
}

TEST_F(Watcher, AChangeRunsTheMatchingEntriesInOrderAndTheirListOfTheKeysKind) {
    TestStore& store = MakeStore("Shop");
    std::vector<Info> actions;
    // Two entries share the key Stars, with the entry for any key and one for another key between
    // them. The journal then shows that matching entries run in the order of `actions` and are not
    // grouped by key.
    actions.push_back(Entry("stars A", stars));
    actions.push_back(Entry("all", nullptr));
    actions.push_back(Entry("speed", speed));
    actions.push_back(Entry("stars B", stars));
    actions.push_back(Entry("shield", shield));
    actions.push_back(Entry("label", label));
    MakeWatcher(std::move(actions), false, &store);
    world.Step();
    journal.clear();

    // Of the six entries "stars A", "all" and "stars B" match. Each runs Events first; the two
    // with a whole-number key then pass 7 to IIntEvents, which gives five lines.
    store.SetValue(stars, 7, true);
    EXPECT_EQ(journal, (Journal{"stars A Events plain Watch", "stars A IIntEvents int Watch 7",
                                "all Events plain Watch", "stars B Events plain Watch",
                                "stars B IIntEvents int Watch 7"}));

    journal.clear();
    // Speed has no value yet, so the addition counts from 0 and FloatEvents receive 0 + 0.5 = 0.5.
    store.AddValue(speed, 0.5f, true);
    // Shield has no value yet, so even writing false counts as a change and is announced.
    store.SetValue(shield, false, true);
    store.SetValue(label, Text("Gate"), true);
    EXPECT_EQ(journal, (Journal{"all Events plain Watch", "speed Events plain Watch",
                                "speed FloatEvents float Watch 0.5", "all Events plain Watch",
                                "shield Events plain Watch", "shield BoolEvents bool Watch false",
                                "all Events plain Watch", "label Events plain Watch"}))
        << "a text key runs only the Events of its entries; the entry without Data never its typed lists";

    journal.clear();
    store.SetValue(stars, 8, false);
    EXPECT_TRUE(journal.empty()) << "an unannounced change is not heard";
}

TEST_F(Watcher, ItPicksTheGlobalStoreThenItsOwnDataThenTheStoreOnItsObject) {
    engine::Object& gsObject = world.Create("GS");
    GlobalSettings& global = gsObject.AddComponent<GlobalSettings>();
    TestStore& given = MakeStore("Given");

    std::vector<Info> a;
    a.push_back(Entry("global", stars));
    // This watcher has both the global flag and a store of its own, so it proves that the flag
    // wins over the given data.
    OnValueChangeEvent& watchesGlobal = MakeWatcher(std::move(a), true, &given);
    std::vector<Info> b;
    b.push_back(Entry("given", stars));
    OnValueChangeEvent& watchesGiven = MakeWatcher(std::move(b), false, &given);
    std::vector<Info> c;
    c.push_back(Entry("own", stars));
    OnValueChangeEvent& watchesOwn = MakeWatcher(std::move(c));
    // Added after the watcher but before the step. The watcher looks for a store when it starts,
    // so one that arrives on its object in between is still found.
    TestStore& own = watchesOwn.GetObject().AddComponent<TestStore>();
    world.Step();

    EXPECT_EQ(watchesGlobal.WatchedStore(), &global);
    EXPECT_EQ(watchesGiven.WatchedStore(), &given);
    EXPECT_EQ(watchesOwn.WatchedStore(), &own);
    journal.clear();
    // The three stores get different values, and the journal must hold exactly one pair of lines
    // for each. A watcher subscribed to the wrong store, or to two of them, would show up as a
    // wrong or an extra line.
    global.SetValue(stars, 1, true);
    given.SetValue(stars, 2, true);
    own.SetValue(stars, 3, true);
    EXPECT_EQ(journal, (Journal{"global Events plain Watch", "global IIntEvents int Watch 1",
                                "given Events plain Watch", "given IIntEvents int Watch 2",
                                "own Events plain Watch", "own IIntEvents int Watch 3"}));
}

TEST_F(Watcher, SetDataAfterTheStartKeepsTheStoreItSubscribedTo) {
    TestStore& first = MakeStore("First");
    TestStore& second = MakeStore("Second");
    std::vector<Info> actions;
    actions.push_back(Entry("stars", stars));
    OnValueChangeEvent& watcher = MakeWatcher(std::move(actions), false, &first);
    world.Step();
    journal.clear();

    // The subscription is made at the start, so this call neither moves it to the second store nor
    // adds another one.
    watcher.SetData(&second);
    // The second store is written first: the silence shows that nothing listens there, and the
    // write to the first store then shows that the old subscription still works.
    second.SetValue(stars, 2, true);
    EXPECT_TRUE(journal.empty());
    first.SetValue(stars, 1, true);
    EXPECT_EQ(journal, (Journal{"stars Events plain Watch", "stars IIntEvents int Watch 1"}));
    EXPECT_EQ(watcher.WatchedStore(), &first);
}

TEST_F(Watcher, ItHearsChangesWhileDisabledAndNoneOnceDestroyed) {
    TestStore& store = MakeStore("Shop");
    std::vector<Info> actions;
    actions.push_back(Entry("stars", stars));
    OnValueChangeEvent& watcher = MakeWatcher(std::move(actions), false, &store);
    world.Step();
    journal.clear();

    watcher.SetEnabled(false);
    store.SetValue(stars, 1, true);
    // One change gives two lines, one from Events and one from IIntEvents of the single entry. The
    // subscription does not depend on the watcher being enabled.
    EXPECT_EQ(journal.size(), 2u) << "a disabled watcher still reacts";

    // Taken as a baseline because the store may have listeners besides the watcher; the check
    // below relies on the difference of one, not on an absolute count.
    const std::size_t listeners = store.OnValueChanged.Count();
    engine::Destroy(watcher.GetObject());
    // The step lets the destruction take effect, after which the watcher must have removed its
    // listener.
    world.Step();
    EXPECT_EQ(store.OnValueChanged.Count(), listeners - 1) << "it left the store";
    journal.clear();
    store.SetValue(stars, 2, true);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Watcher, TheReannouncementAfterAWipeReachesIt) {
    engine::Object& object = world.Create("GS");
    // The object stays inactive while the record is added, because the store builds its table from
    // InitValues when it wakes and would miss a record added later.
    object.SetActive(false);
    GlobalSettings& global = object.AddComponent<GlobalSettings>();
    global.InitValues.push_back(Record<IntegerValue>(stars, 0));
    object.SetActive(true);
    std::vector<Info> actions;
    actions.push_back(Entry("stars", stars));
    MakeWatcher(std::move(actions), true);
    world.Step();
    // Moves the value away from the record's 0, so that the 0 heard below can be told from the
    // value before the wipe.
    global.SetValue(stars, 9, true);
    journal.clear();

    // The wipe puts Stars back to its record and announces it like any other change, so the
    // watcher hears 0 and not the former 9.
    global.DeleteAllPrefs();
    EXPECT_EQ(journal, (Journal{"stars Events plain Watch", "stars IIntEvents int Watch 0"}));
}

TEST_F(Watcher, AFailingEventEndsTheHandlingOfTheChangeAndPassesOn) {
    TestStore& store = MakeStore("Shop");
    std::vector<Info> actions;
    Info failing;
    failing.Data = stars;
    // Recorders stand before the failing event, in a later list of the same entry and in a later
    // entry. Only the first may write, which shows that the exception ends the list, the entry and
    // the remaining entries alike.
    failing.Events.push_back(Recorded<IEvent>("first", journal));
    failing.Events.push_back(std::make_unique<Failing>());
    failing.IIntEvents.push_back(Recorded<IIntegerEvent>("never", journal));
    actions.push_back(std::move(failing));
    actions.push_back(Entry("later", stars));
    MakeWatcher(std::move(actions), false, &store);
    // The start run does not touch Events, so the failing event is not reached by this step.
    world.Step();
    journal.clear();

    // The exception travels through the store's announcement back to whoever called SetValue;
    // neither the watcher nor the store holds it back.
    EXPECT_THROW(store.SetValue(stars, 1, true), engine::MissingReference);
    EXPECT_EQ(journal, Journal{"first plain Watch"});
}

TEST_F(Watcher, AnEmptySlotIsLoggedAndSkippedLikeInEveryList) {
    TestStore& store = MakeStore("Shop");
    std::vector<Info> actions;
    Info info;
    info.Data = stars;
    // A null slot, unlike an event that throws, does not end the run: it is logged with the
    // emitter's name and the next slot follows.
    info.Events.push_back(nullptr);
    info.Events.push_back(Recorded<IEvent>("after", journal));
    actions.push_back(std::move(info));
    MakeWatcher(std::move(actions), false, &store);
    // The entry has no start lists, so the journal is still empty after the step and needs no
    // clearing.
    world.Step();

    store.SetValue(stars, 1, true);
    EXPECT_EQ(journal, Journal{"after plain Watch"});
    EXPECT_EQ(Errors(), std::vector<std::string>{"Event is null for Watch (Transform)"});
}

TEST_F(Watcher, WithoutAStoreItSaysSoAndStillRunsItsStartEvents) {
    std::vector<Info> actions;
    actions.push_back(Entry("stars", stars));
    // No data, no global flag and no store on the object, so there is nothing left to fall back
    // on.
    MakeWatcher(std::move(actions));
    std::vector<Info> global;
    global.push_back(Entry("global", stars));
    MakeWatcher(std::move(global), true);
    world.Step();

    // StartEvents need no value and run for both watchers, while StartIntEvents are skipped
    // because there is no store to read their number from.
    EXPECT_EQ(journal, (Journal{"stars StartEvents plain Watch", "global StartEvents plain Watch"}))
        << "with no value to give, the StartIntEvents do not run";
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "OnValueChangeEvent: there is no value store to watch on 'Watch'",
                            "OnValueChangeEvent: there is no GlobalSettings in the scene to watch"}));
}

TEST_F(Watcher, EntryKindTestsFollowItsData) {
    Info info;
    // An entry without Data is of no kind, which is the state of a freshly made one.
    EXPECT_FALSE(info.IsInt() || info.IsFloat() || info.IsBool());
    info.Data = stars;
    EXPECT_TRUE(info.IsInt());
    info.Data = speed;
    EXPECT_TRUE(info.IsFloat());
    info.Data = shield;
    EXPECT_TRUE(info.IsBool());
    info.Data = label;
    // A text key is of none of the three kinds either, in line with the change test, where it runs
    // Events and no typed list.
    EXPECT_FALSE(info.IsInt() || info.IsFloat() || info.IsBool());
}

}  // namespace
}  // namespace VeskValueSystem::testing
