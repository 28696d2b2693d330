/*
 * Checks the value store through its public calls: building, loading, writing, adding, toggling,
 * reading and deleting, and the single global instance. Tests fill InitValues first, because the
 * table is built from those records by the first call that needs it. Results are then read from
 * the store, the world's preferences, the journal of announcements and the captured errors. A
 * flagged value is saved under the object's name and the definition's name joined by an
 * underscore, such as Store_Stars. A change is announced before it is saved, so listeners can
 * change the store again in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

using engine::LogLevel;

// ----- Building the table -----

TEST_F(StoreTest, BuildsItsTableFromTheRecordsInListOrderOnFirstUse) {
    auto speed = Def<FloatValueData>("Speed");
    auto stars = Def<IntegerValueData>("Stars");
    auto mode = Def<EnumValueData>("Mode");
    auto title = Def<StringValueData>("Title");
    auto shield = Def<BooleanValueData>("Shield");
    auto clock = Def<TimeValueData>("Clock");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<FloatValue>(speed, 1.5f));
    store.InitValues.push_back(Record<IntegerValue>(stars, 3));
    // The null slot costs one logged error and gives no entry, so these seven slots end up as six
    // table entries.
    store.InitValues.push_back(nullptr);
    store.InitValues.push_back(Record<EnumValue>(mode, "Hard"));
    store.InitValues.push_back(Record<StringValue>(title, std::nullopt));
    store.InitValues.push_back(Record<BooleanValue>(shield, true));
    store.InitValues.push_back(Record<TimeValue>(clock, true));
    int builds = 0;
    store.OnInitialized.Subscribe([&](GenericValues& built) {
        ++builds;
        EXPECT_EQ(&built, &store);
    });

    // Nothing is built by HasKey, the subscriptions or a per-key registration.
    store.RegisterOnSpecificValueChanged(stars, [](const StoredValue&) {});
    EXPECT_FALSE(store.HasKey(stars));
    EXPECT_FALSE(store.IsBuilt());
    EXPECT_EQ(builds, 0);

    // The first read needs the table and so builds it, which raises OnInitialized once. Records
    // added after this point would not be seen until the table is dropped and built again.
    EXPECT_EQ(store.GetValue(stars), 3);
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(store.IsBuilt());
    std::vector<std::string> order;
    // Shows what each record kind turns into: an enum is held as its text, a time record holding
    // true as a boolean, and an absent text as an entry of kind "nothing". The entries follow the
    // order of InitValues.
    for (const auto& [key, value] : store.Values()->Entries())
        order.push_back(key->Name() + "=" + std::string(StoredValue::KindName(value.GetKind())) + ":" +
                        value.ToString());
    EXPECT_EQ(order, (std::vector<std::string>{"Speed=float:1.5", "Stars=whole number:3", "Mode=text:Hard",
                                               "Title=nothing:nothing", "Shield=boolean:True",
                                               "Clock=boolean:True"}));
    EXPECT_TRUE(store.HasKey(title)) << "an absent text is still a value of its key";
    EXPECT_EQ(store.GetValue(title), nullptr);

    ASSERT_EQ(Errors(), std::vector<std::string>{"Null value in init values"});
    EXPECT_EQ(world.LogLines().back().context, engine::Log::ContextText(&store))
        << "the store is the context";

    (void)store.GetValue(speed);
    store.Refresh(true);
    EXPECT_EQ(builds, 1) << "an existing table is not built again";
    // Dropping the table is what makes a rebuild possible, since Refresh leaves an existing one
    // alone. The next read builds it from the records and raises OnInitialized a second time.
    store.SetDictionaryValuesNull();
    EXPECT_FALSE(store.IsBuilt());
    EXPECT_FLOAT_EQ(store.GetValue(speed), 1.5f);
    EXPECT_EQ(builds, 2);
}

TEST_F(StoreTest, LoadsFlaggedValuesFromTheirPreferenceKeysAndOnlyThose) {
    auto stars = Def<IntegerValueData>("Stars", true);
    auto speed = Def<FloatValueData>("Speed", true);
    auto title = Def<StringValueData>("Title", true);
    auto mode = Def<EnumValueData>("Mode", true);
    auto clock = Def<TimeValueData>("Clock", true);
    auto local = Def<IntegerValueData>("Local");
    auto missing = Def<IntegerValueData>("Missing", true);
    engine::PreferenceStore& prefs = world.Prefs();
    // The saved values differ from the records below, so each read tells which source it came
    // from. They have to be in place before the first read, because loading is part of the build.
    // Store_Local and Store_Clock are there to be ignored.
    prefs.SetInt("Store_Stars", 12);
    prefs.SetFloat("Store_Speed", 0.25f);
    prefs.SetString("Store_Title", "Saved");
    prefs.SetString("Store_Mode", "Easy");
    prefs.SetInt("Store_Clock", 0);
    prefs.SetInt("Store_Local", 99);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 1));
    store.InitValues.push_back(Record<FloatValue>(speed, 1.0f));
    store.InitValues.push_back(Record<StringValue>(title, "Record"));
    store.InitValues.push_back(Record<EnumValue>(mode, "Hard"));
    store.InitValues.push_back(Record<TimeValue>(clock, true));
    store.InitValues.push_back(Record<IntegerValue>(local, 5));
    store.InitValues.push_back(Record<IntegerValue>(missing, 7));

    EXPECT_EQ(store.GetValue(stars), 12);
    EXPECT_EQ(store.GetValue(speed), 0.25f);
    EXPECT_EQ(*store.GetValue(title), "Saved");
    EXPECT_EQ(*store.GetValue(mode), "Easy");
    EXPECT_EQ(store.GetValue(clock), StoredValue(true)) << "a time value is never loaded";
    EXPECT_EQ(store.GetValue(local), 5) << "an unflagged value ignores the preference store";
    EXPECT_EQ(store.GetValue(missing), 7) << "an absent key gives the record's value";

    // Without this the Refresh would find a table and do nothing. After it, Refresh(false) builds
    // from the records alone and the following read uses that table, so Stars gives 1 although
    // Store_Stars still holds 12.
    store.SetDictionaryValuesNull();
    store.Refresh(false);
    EXPECT_EQ(store.GetValue(stars), 1) << "a build without loading takes the records";
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(StoreTest, ABooleanLoadsTrueOnlyFromAStoredOne) {
    struct Case {
        const char* what;
        std::optional<int> saved;  // nullopt: no entry
        bool record;
        bool expected;
    };
    // Where an entry is saved, the record holds the opposite of the expected result, so a store
    // that ignored the entry would fail. Only a saved 1 counts as true; 2 and -1 do not.
    const Case cases[] = {
        {"1 is true", 1, false, true},
        {"0 is false", 0, true, false},
        {"2 is false", 2, true, false},
        {"-1 is false", -1, true, false},
        {"no entry keeps true", std::nullopt, true, true},
        {"no entry keeps false", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one world, and each store is again named "Store", so an entry left by
        // an earlier round would be loaded by the next one.
        world.Prefs().DeleteAll();
        if (c.saved) world.Prefs().SetInt("Store_Shield", *c.saved);
        auto shield = Def<BooleanValueData>("Shield", true);
        TestStore& store = MakeStore();
        store.InitValues.push_back(Record<BooleanValue>(shield, c.record));
        EXPECT_EQ(store.GetValue(shield), c.expected);
    }
}

TEST_F(StoreTest, RecordsWithoutADefinitionOrForOneAlreadyListedAreSkippedWithAnError) {
    auto stars = Def<IntegerValueData>("Stars");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 1));
    // A typed null pointer, because Record deduces the definition type from this argument and a
    // bare nullptr has none.
    store.InitValues.push_back(Record<IntegerValue>(std::shared_ptr<IntegerValueData>(), 2));
    store.InitValues.push_back(Record<IntegerValue>(stars, 3));

    // The first record for a key wins, so Stars is 1 and not 3. The skipped records are reported
    // in list order during the build that this read starts.
    EXPECT_EQ(store.GetValue(stars), 1);
    EXPECT_EQ(store.Values()->Size(), 1u);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Init value without Index in init values of 'Store'",
                            "Init values of 'Store' hold 'Stars' twice; the later one is skipped"}));
}

// ----- Announcements -----

TEST_F(StoreTest, AnnouncesToTheStoreEventsThenToEachPerKeyCallbackInRegistrationOrder) {
    auto stars = Def<IntegerValueData>("Stars");
    auto other = Def<IntegerValueData>("Other");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 0));
    // The name is captured by value because the returned callback outlives this call.
    auto note = [this](std::string who) {
        return [this, who](const StoredValue& v) { heard.push_back(who + " " + v.ToString()); };
    };
    // A plain lambda can't be compared with another, so the returned handle is what identifies
    // this registration when it is removed later.
    const auto first = store.RegisterOnSpecificValueChanged(stars, note("first"));
    store.RegisterOnSpecificValueChanged(stars, GenericValues::Callback{});  // an empty entry is skipped
    store.RegisterOnSpecificValueChanged(stars, note("second"));
    store.RegisterOnSpecificValueChanged(stars, note("second again"));
    store.RegisterOnSpecificValueChanged(other, note("other key"));

    // The journal of the fixture listens to the two store-wide events, which come first. The
    // callbacks of this key follow, while the one registered for the other key stays silent.
    store.SetValue(stars, 4, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed Stars 4", "generic Stars", "first 4", "second 4",
                                               "second again 4"}));

    heard.clear();
    store.UnregisterOnSpecificValueChanged(stars, first);
    store.UnregisterOnSpecificValueChanged(stars, first);  // unknown now: nothing happens
    store.SetValue(stars, 5, false);
    EXPECT_TRUE(heard.empty()) << "without notify nothing is announced";
    store.SetValue(stars, 6, true);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"changed Stars 6", "generic Stars", "second 6", "second again 6"}));
}

// A component that owns a member callback, used to see both how often it is called and what
// happens once its owner is destroyed.
struct StarCounter : engine::Component {
    std::vector<int> seen;
    void OnStars(const StoredValue& v) { seen.push_back(v.AsInt()); }
};

TEST_F(StoreTest, AMemberCallbackIsUnregisteredByIdentityOneRegistrationAtATimeAndDiesWithItsOwner) {
    auto stars = Def<IntegerValueData>("Stars");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 0));
    engine::Object& holder = world.Create("Counter");
    auto& counter = holder.AddComponent<StarCounter>();
    // The same object and method registered twice are two registrations, so one change calls it
    // twice: seen becomes 1, 1.
    store.RegisterOnSpecificValueChanged(stars, &counter, &StarCounter::OnStars);
    store.RegisterOnSpecificValueChanged(stars, &counter, &StarCounter::OnStars);

    store.SetValue(stars, 1, true);
    EXPECT_EQ(counter.seen, (std::vector<int>{1, 1}));
    // Takes away one of the two equal registrations, not both, so the next change adds a single 2.
    store.UnregisterOnSpecificValueChanged(stars, &counter, &StarCounter::OnStars);
    store.SetValue(stars, 2, true);
    EXPECT_EQ(counter.seen, (std::vector<int>{1, 1, 2}));

    // From the step on, counter refers to a destroyed component. The test therefore no longer
    // reads it and judges the last change by the problem log alone.
    engine::Destroy(holder);
    world.Step();
    store.SetValue(stars, 3, true);  // the owner is gone: its callback is skipped, not called
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

// ----- SetValue -----

TEST_F(StoreTest, SettingANumberToTheValueItHasAnnouncesAndWritesItAgain) {
    auto stars = Def<IntegerValueData>("Stars", true);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 5));
    store.SetValue(stars, 5, true);
    EXPECT_EQ(world.Prefs().GetInt("Store_Stars", -1), 5);
    // With the entry gone, its return proves that the second set of the same 5 was written again
    // and not dropped as unchanged.
    world.Prefs().DeleteKey("Store_Stars");
    store.SetValue(stars, 5, true);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Stars 5", "changed Stars 5"}));
    EXPECT_EQ(world.Prefs().GetInt("Store_Stars", -1), 5);
}

TEST_F(StoreTest, TheSameTextInstanceIsIgnoredButEqualLettersAreAChange) {
    auto title = Def<StringValueData>("Title", true);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<StringValue>(title, "x"));
    // A text value carries a shared instance, and the check for an unchanged value compares
    // instances, not letters. Keeping this one lets the test hand in the very same instance twice.
    const StoredValue configured = Text("Gate");

    store.SetValue(title, configured, true);
    EXPECT_EQ(store.GetValue(title), configured.AsText())
        << "the table keeps the very instance it was handed";
    world.Prefs().DeleteKey("Store_Title");
    store.SetValue(title, configured, true);  // the same event's text again: nothing at all
    EXPECT_FALSE(world.Prefs().HasKey("Store_Title"));
    store.SetValue(title, Text("Gate"), true);  // the same letters in another instance
    // Three sets give two lines: the first one and the one with a new instance. The repeated
    // instance in between was neither announced nor saved.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Title Gate", "changed Title Gate"}));
    EXPECT_EQ(world.Prefs().GetString("Store_Title"), "Gate");

    store.ignoreUnchangedValues = false;
    // Hands the store its own current instance, which would be ignored with the setting on.
    store.SetValue(title, store.GetValue(title), true);
    EXPECT_EQ(Changes().size(), 3u) << "with ignoreUnchangedValues off every set is announced";
}

TEST_F(StoreTest, NothingHandedToAKeyHoldingNothingIsTheStoredValueItself) {
    auto title = Def<StringValueData>("Title");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<StringValue>(title, std::nullopt));
    // An absent text has no instance to tell it from another absent text, so this counts as
    // unchanged and isn't announced.
    store.SetValue(title, StoredValue(), true);
    EXPECT_TRUE(Changes().empty());
    store.SetValue(title, Text(""), true);
    store.SetValue(title, StoredValue(), true);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Title ", "changed Title nothing"}))
        << "an empty text is a text, distinct from no text";
}

TEST_F(StoreTest, SetValueWritesEachKindInItsStoredForm) {
    auto speed = Def<FloatValueData>("Speed", true);
    auto stars = Def<IntegerValueData>("Stars", true);
    auto mode = Def<EnumValueData>("Mode", true);
    auto title = Def<StringValueData>("Title", true);
    auto shield = Def<BooleanValueData>("Shield", true);
    auto clock = Def<TimeValueData>("Clock", true);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<FloatValue>(speed, 0.0f));
    store.InitValues.push_back(Record<IntegerValue>(stars, 0));
    store.InitValues.push_back(Record<EnumValue>(mode, "A"));
    store.InitValues.push_back(Record<StringValue>(title, "x"));
    store.InitValues.push_back(Record<BooleanValue>(shield, false));
    store.InitValues.push_back(Record<TimeValue>(clock, false));
    engine::PreferenceStore& prefs = world.Prefs();

    // These calls pass false for notify and still reach the preferences: saving depends on the
    // flag of the definition, not on notify.
    store.SetValue(speed, 0.1f, false);
    store.SetValue(stars, -3, false);
    store.SetValue(mode, Text("Hard"), false);
    store.SetValue(shield, true, false);
    EXPECT_EQ(prefs.GetFloat("Store_Speed"), 0.1f);
    EXPECT_EQ(prefs.GetInt("Store_Stars"), -3);
    EXPECT_EQ(prefs.GetString("Store_Mode"), "Hard");
    // A boolean is saved as the integer 1 or 0. The default of -1 keeps a missing entry apart from
    // a saved false.
    EXPECT_EQ(prefs.GetInt("Store_Shield", -1), 1);
    store.SetValue(shield, false, false);
    EXPECT_EQ(prefs.GetInt("Store_Shield", -1), 0);

    store.SetValue(title, StoredValue(), false);
    // The key exists and still reads as absent, even with a default given. A saved absent text is
    // thus different from a missing entry, for which the default would count.
    EXPECT_TRUE(prefs.HasKey("Store_Title"));
    EXPECT_EQ(prefs.GetString("Store_Title", "default"), std::nullopt) << "an absent text is saved as absent";

    EXPECT_TRUE(Errors().empty()) << world.Problems();
    // A flagged time value can't be saved. The error names the preference key and no entry is
    // written, but the change in memory goes ahead.
    store.SetValue(clock, Text("02:05"), true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot save Store_Clock"});
    EXPECT_FALSE(prefs.HasKey("Store_Clock"));
    EXPECT_EQ(Changes(), std::vector<std::string>{"changed Clock 02:05"})
        << "the time is still set and announced";
}

TEST_F(StoreTest, SetValueWithoutIndexChangesNothing) {
    TestStore& store = MakeStore();
    // The index check comes after the build here, unlike in AddValue, so even this refused call
    // leaves an empty table behind.
    store.SetValue(nullptr, 3, true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot set value of null index"});
    EXPECT_TRUE(store.IsBuilt()) << "the table is built before the index is checked";
    EXPECT_EQ(store.Values()->Size(), 0u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(StoreTest, SettingAFlaggedKeyWithoutRecordComplainsButAddsAnnouncesAndWritesIt) {
    auto bonus = Def<IntegerValueData>("Bonus", true);
    auto loose = Def<IntegerValueData>("Loose");
    TestStore& store = MakeStore("GS");

    store.SetValue(loose, 1, true);
    EXPECT_TRUE(Errors().empty()) << "an unflagged key without record is simply added";
    // The error is only a complaint: the key is added to the table, announced, and saved as
    // GS_Bonus like a key with a record.
    store.SetValue(bonus, 4, true);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Value 'Bonus' can't be saved, because it is not initialised in 'GS'!"});
    EXPECT_EQ(store.GetValue(bonus), 4);
    EXPECT_EQ(world.Prefs().GetInt("GS_Bonus"), 4);
    EXPECT_EQ(Changes().back(), "changed Bonus 4");

    // GS_Bonus still holds 4 in the preferences at this point. HasKey doesn't build, the read of
    // Loose does, and since no record names Bonus the build doesn't look for its entry. The final
    // read therefore gives 0.
    store.SetDictionaryValuesNull();
    EXPECT_FALSE(store.HasKey(bonus));
    (void)store.GetValue(loose);
    EXPECT_FALSE(store.HasKey(bonus)) << "only the records' keys are loaded by a build";
    EXPECT_EQ(store.GetValue(bonus), 0);
}

// ----- AddValue -----

TEST_F(StoreTest, AddValueSumsNumbersReplacesBooleansAndLeavesTexts) {
    auto speed = Def<FloatValueData>("Speed", true);
    auto stars = Def<IntegerValueData>("Stars", true);
    auto shield = Def<BooleanValueData>("Shield", true);
    auto title = Def<StringValueData>("Title", true);
    auto clock = Def<TimeValueData>("Clock");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<FloatValue>(speed, 1.0f));
    // Starts at 2147483647, the largest 32-bit value, so that adding 1 has to wrap to -2147483648
    // and adding -1 has to wrap back.
    store.InitValues.push_back(Record<IntegerValue>(stars, std::numeric_limits<std::int32_t>::max()));
    store.InitValues.push_back(Record<BooleanValue>(shield, true));
    store.InitValues.push_back(Record<StringValue>(title, "Gate"));
    store.InitValues.push_back(Record<TimeValue>(clock, true));
    engine::PreferenceStore& prefs = world.Prefs();

    store.AddValue(speed, 2.5f, true);
    EXPECT_EQ(store.GetValue(speed), 3.5f);
    EXPECT_EQ(prefs.GetFloat("Store_Speed"), 3.5f);
    store.AddValue(speed, 0.2f, true);
    // The expected sum is itself a float expression, so it rounds the way the store's addition
    // does and can be compared exactly.
    EXPECT_EQ(store.GetValue(speed), 3.5f + 0.2f) << "single precision";

    store.AddValue(stars, 1, true);
    EXPECT_EQ(store.GetValue(stars), std::numeric_limits<std::int32_t>::min()) << "32-bit addition wraps";
    EXPECT_EQ(prefs.GetInt("Store_Stars"), std::numeric_limits<std::int32_t>::min());
    store.AddValue(stars, -1, true);
    EXPECT_EQ(store.GetValue(stars), std::numeric_limits<std::int32_t>::max());

    store.AddValue(shield, true, true);
    EXPECT_EQ(store.GetValue(shield), true) << "a boolean is replaced, not or-ed or toggled";
    store.AddValue(shield, false, true);
    EXPECT_EQ(store.GetValue(shield), false);
    EXPECT_EQ(prefs.GetInt("Store_Shield", -1), 0);

    EXPECT_TRUE(Errors().empty()) << world.Problems();
    // Empties the journal so that the check below sees only what the text addition announces.
    heard.clear();
    // Adding to a text doesn't join the two: the stored "Gate" stays, is announced again, and
    // saving is refused with an error. The same flagged text can be saved through SetValue, so the
    // refusal belongs to the addition.
    store.AddValue(title, Text(" and more"), true);
    EXPECT_EQ(*store.GetValue(title), "Gate");
    EXPECT_EQ(Changes(), std::vector<std::string>{"changed Title Gate"}) << "still announced, unchanged";
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot save Store_Title"});
    EXPECT_FALSE(prefs.HasKey("Store_Title"));

    store.AddValue(clock, true, true);
    EXPECT_EQ(store.GetValue(clock), StoredValue(true));
}

TEST_F(StoreTest, AddValueOnAKeyWithoutValueAddsTheGivenValueUnchanged) {
    auto stars = Def<IntegerValueData>("Stars");
    auto title = Def<StringValueData>("Title");
    TestStore& store = MakeStore();
    const StoredValue text = Text("first");
    // With no stored value there is nothing to add to, so the given value is stored as it is: 7
    // for the number, and for the text the very instance that was passed in.
    store.AddValue(stars, 7, true);
    store.AddValue(title, text, true);
    EXPECT_EQ(store.GetValue(stars), 7);
    EXPECT_EQ(store.GetValue(title), text.AsText());
    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Stars 7", "changed Title first"}));
}

TEST_F(StoreTest, AddValueWithoutIndexStopsBeforeBuilding) {
    TestStore& store = MakeStore();
    // The index is checked before the table is needed, so nothing is built. SetValue does these
    // two steps the other way round.
    store.AddValue(nullptr, 1, true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Index cannot be null"});
    EXPECT_FALSE(store.IsBuilt());
}

TEST_F(StoreTest, AddingAValueOfAnotherKindLeavesTheStoredValueAndSaysSo) {
    auto stars = Def<IntegerValueData>("Stars");
    auto speed = Def<FloatValueData>("Speed");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 2));
    store.InitValues.push_back(Record<FloatValue>(speed, 1.0f));
    // The C++ type of the argument decides its kind, and the kinds must match exactly. Not even
    // the whole number 1 is widened to be added to a float.
    store.AddValue(stars, 1.5f, true);
    store.AddValue(speed, 1, true);
    EXPECT_EQ(store.GetValue(stars), 2);
    EXPECT_EQ(store.GetValue(speed), 1.0f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot add a float to the whole number of 'Stars'",
                                                  "Cannot add a whole number to the float of 'Speed'"}));
}

// ----- ToggleValue -----

TEST_F(StoreTest, ToggleNegatesABooleanAndLeavesEverythingElse) {
    auto shield = Def<BooleanValueData>("Shield", true);
    auto stars = Def<IntegerValueData>("Stars", true);
    auto unknown = Def<BooleanValueData>("Unknown", true);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<BooleanValue>(shield, false));
    store.InitValues.push_back(Record<IntegerValue>(stars, 4));
    engine::PreferenceStore& prefs = world.Prefs();

    // A key without a value has nothing to negate. Unlike SetValue and AddValue, the toggle adds
    // no entry for it, announces nothing and writes nothing.
    store.ToggleValue(unknown, true);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(store.HasKey(unknown));
    EXPECT_FALSE(prefs.HasKey("Store_Unknown"));

    store.ToggleValue(shield, true);
    EXPECT_EQ(store.GetValue(shield), true);
    EXPECT_EQ(prefs.GetInt("Store_Shield", -1), 1);
    store.ToggleValue(shield, true);
    EXPECT_EQ(prefs.GetInt("Store_Shield", -1), 0);

    // A whole number stays 4 but is still announced, which is why the journal ends with "changed
    // Stars 4". Nothing is saved, although Stars is flagged.
    store.ToggleValue(stars, true);
    EXPECT_EQ(store.GetValue(stars), 4);
    EXPECT_FALSE(prefs.HasKey("Store_Stars")) << "only booleans are written by a toggle";
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{"changed Shield True", "changed Shield False", "changed Stars 4"}));
    EXPECT_TRUE(Errors().empty()) << world.Problems();
}

// ----- Reads -----

TEST_F(StoreTest, ReadsOfAKeyWithoutValueGiveZeroFalseOrNoText) {
    TestStore& store = MakeStore();
    EXPECT_EQ(store.GetValue(Def<IntegerValueData>("I")), 0);
    EXPECT_EQ(store.GetValue(Def<FloatValueData>("F")), 0.0f);
    EXPECT_EQ(store.GetValue(Def<BooleanValueData>("B")), false);
    EXPECT_EQ(store.GetValue(Def<StringValueData>("S")), nullptr);
    EXPECT_EQ(store.GetValue(Def<EnumValueData>("E")), nullptr);
    // Passing the key as the base type selects the read that returns a StoredValue, in which a
    // missing value shows as nothing. The typed reads above turn it into 0, false or a null text.
    EXPECT_TRUE(store.GetValue(std::shared_ptr<ValueData>(Def<TimeValueData>("T"))).IsNothing());
    EXPECT_EQ(store.GetValue<std::int32_t>(Def<IntegerValueData>("I")), 0);
    EXPECT_EQ(store.GetValue<StoredValue::TextPtr>(Def<StringValueData>("S")), nullptr);
    EXPECT_TRUE(Errors().empty()) << world.Problems();

    // Asking for a null key is logged as an error and answered with false, whereas the reads of
    // missing keys above log nothing.
    EXPECT_FALSE(store.HasKey(nullptr));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Key may not be null"});
}

TEST_F(StoreTest, CastToFloatTakesNumbersAndBooleansOnly) {
    auto speed = Def<FloatValueData>("Speed");
    auto stars = Def<IntegerValueData>("Stars");
    auto shield = Def<BooleanValueData>("Shield");
    auto title = Def<StringValueData>("Title");
    auto empty = Def<StringValueData>("Empty");
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<FloatValue>(speed, 0.5f));
    // 16777217 is 2^24 + 1, the first positive whole number that a float can't represent, so the
    // cast has to round it.
    store.InitValues.push_back(Record<IntegerValue>(stars, 16777217));
    store.InitValues.push_back(Record<BooleanValue>(shield, true));
    store.InitValues.push_back(Record<StringValue>(title, "3"));
    store.InitValues.push_back(Record<StringValue>(empty, std::nullopt));

    EXPECT_EQ(store.GetValueCastToFloat(speed), 0.5f);
    EXPECT_EQ(store.GetValueCastToFloat(stars), 16777216.0f) << "the nearest float";
    EXPECT_EQ(store.GetValueCastToFloat(shield), 1.0f);
    EXPECT_EQ(store.GetValueCastToFloat(Def<FloatValueData>("Missing")), 0.0f);
    EXPECT_TRUE(Errors().empty()) << "a key without value gives 0 quietly";

    // Text is not parsed, so even "3" gives 0 with an error. The key holding an absent text is
    // treated the same way, unlike the missing key above: having an entry of the wrong kind is
    // what counts.
    EXPECT_EQ(store.GetValueCastToFloat(title), 0.0f);
    EXPECT_EQ(store.GetValueCastToFloat(empty), 0.0f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Only ints and floats can be casted to float",
                                                  "Only ints and floats can be casted to float"}));
}

TEST_F(StoreTest, AnEnumReadsAsThePositionOfTheFirstMatchingName) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> names;
        std::optional<std::string> stored;
        int expected;
    };
    // The result 0 has two meanings: the first name matched, or none did. The expected 1 for
    // "Hard" in Easy, Hard, Hard shows that the search stops at the first match, and the last rows
    // show that an absent name matches only another absent one.
    const Case cases[] = {
        {"second name", {"Easy", "Normal", "Hard"}, "Normal", 1},
        {"the first of two equal names", {"Easy", "Hard", "Hard"}, "Hard", 1},
        {"no match", {"Easy", "Hard"}, "Medium", 0},
        {"case-sensitive", {"Easy", "Hard"}, "hard", 0},
        {"empty names list", {}, "Hard", 0},
        {"absent matches absent", {"Easy", std::nullopt}, std::nullopt, 1},
        {"absent is not empty", {"Easy", ""}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mode = Def<EnumValueData>("Mode");
        mode->Values = c.names;
        TestStore& store = MakeStore();
        auto record = std::make_unique<EnumValue>();
        record->Index = mode;
        record->Value = c.stored;
        EXPECT_EQ(record->GetEnumValues(), c.names);
        // Has to come after the checks on record, which is null once it has been moved into the
        // list.
        store.InitValues.push_back(std::move(record));
        EXPECT_EQ(store.GetValueAsInt(mode), c.expected);
        if (c.stored) {
            EXPECT_EQ(*store.GetValue(mode), *c.stored) << "any text is kept as it is";
        }
    }
    EXPECT_EQ(MakeStore().GetValueAsInt(Def<EnumValueData>("Unset")), 0);
}

TEST_F(StoreTest, ReadingAValueAsAnotherKindGivesZeroAndSaysSo) {
    auto stars = Def<IntegerValueData>("Stars");
    TestStore& store = MakeStore();
    // A set doesn't check the value's kind against the definition, so the integer key now holds a
    // float. The mismatch only shows at the typed read, which logs it and gives 0.
    store.SetValue(stars, 1.5f, false);
    EXPECT_EQ(store.GetValue(stars), 0);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Value 'Stars' of 'Store' holds a float, not a whole number"});
}

// ----- Listeners changing the store -----

TEST_F(StoreTest, NestedChangesOfOtherKeysAreCompleteBeforeTheOuterChangeGoesOn) {
    auto stars = Def<IntegerValueData>("Stars", true);
    auto total = Def<IntegerValueData>("Total", true);
    TestStore& store = MakeStore();
    store.InitValues.push_back(Record<IntegerValue>(stars, 0));
    store.InitValues.push_back(Record<IntegerValue>(total, 0));
    // Changes another key from inside the announcement of Stars. Reading both saved entries before
    // and after the nested call shows where the outer change stands at each moment; -1 means not
    // saved yet.
    store.RegisterOnSpecificValueChanged(stars, [&](const StoredValue& v) {
        heard.push_back("stars callback sees saved total " +
                        std::to_string(world.Prefs().GetInt("Store_Total", -1)));
        store.AddValue(total, v.AsInt(), true);
        heard.push_back("after nested add saved total " +
                        std::to_string(world.Prefs().GetInt("Store_Total", -1)) + ", saved stars " +
                        std::to_string(world.Prefs().GetInt("Store_Stars", -1)));
    });

    store.SetValue(stars, 3, true);
    // The nested AddValue runs to its end, from announcement to saved 3, while Stars itself is
    // still unsaved. A listener may therefore read the new star count from the store, but not yet
    // from the preferences.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"changed Stars 3", "generic Stars",
                                        "stars callback sees saved total -1", "changed Total 3",
                                        "generic Total", "after nested add saved total 3, saved stars -1"}));
    EXPECT_EQ(world.Prefs().GetInt("Store_Stars", -1), 3) << "the outer write follows the listeners";
}

TEST_F(StoreTest, AListenerChangingTheAnnouncedKeyLeavesMemoryAndTheSavedEntryAgreeing) {
    // A designer's watcher that clamps the star count from inside the change itself.
    auto stars = Def<IntegerValueData>("Stars", true);
    auto shield = Def<BooleanValueData>("Shield", true);
    auto clamp = [&](TestStore& store) {
        store.RegisterOnSpecificValueChanged(stars, [&store, &stars](const StoredValue& v) {
            // The nested set calls this callback again with 10, which is no longer above the
            // limit, so the recursion ends after one extra round. The shield callback ends
            // likewise, because its nested value is false.
            if (v.AsInt() > 10) store.SetValue(stars, 10, true);
        });
        store.RegisterOnSpecificValueChanged(shield, [&store, &shield](const StoredValue& v) {
            if (v.AsBool()) store.SetValue(shield, false, true);
        });
    };
    {
        TestStore& store = MakeStore("GS");
        store.InitValues.push_back(Record<IntegerValue>(stars, 0));
        store.InitValues.push_back(Record<BooleanValue>(shield, false));
        clamp(store);
        // The nested set stores and saves 10 while the outer one is still announcing. The outer
        // save comes afterwards, so if it wrote its own argument, 25 would replace the clamped
        // value on disk.
        store.SetValue(stars, 25, true);
        EXPECT_EQ(store.GetValue(stars), 10);
        EXPECT_EQ(world.Prefs().GetInt("GS_Stars"), 10);
        // 10 + 5 gives 15, which the callback clamps again: the rule also holds for a change made
        // by addition.
        store.AddValue(stars, 5, true);
        EXPECT_EQ(world.Prefs().GetInt("GS_Stars"), 10);
        // The toggle turns the shield on and the callback turns it off at once, so 0 and not 1
        // must be the saved value.
        store.ToggleValue(shield, true);
        EXPECT_EQ(store.GetValue(shield), false);
        EXPECT_EQ(world.Prefs().GetInt("GS_Shield", -1), 0);
        engine::Destroy(store.GetObject());
    }
    world.Step();
    // Reads the preferences afresh, so the new store of the same name starts from what was really
    // committed. Its records hold 0 for Stars, so the 10 can only come from the saved entry.
    world.ReopenPrefs();
    TestStore& restarted = MakeStore("GS");
    restarted.InitValues.push_back(Record<IntegerValue>(stars, 0));
    restarted.InitValues.push_back(Record<BooleanValue>(shield, false));
    EXPECT_EQ(restarted.GetValue(stars), 10);
    EXPECT_EQ(restarted.GetValue(shield), false);
}

// ----- Deleting -----

class DeleteTest : public StoreTest {
protected:
    // Leaves four different states for the delete tests: Stars and Title flagged and saved, Shield
    // changed in memory only, and Loose without a record. Two further entries belong to no store,
    // to show how far a delete reaches.
    void SetUp() override {
        store.InitValues.push_back(Record<IntegerValue>(stars, 0));
        store.InitValues.push_back(Record<BooleanValue>(shield, false));
        store.InitValues.push_back(Record<StringValue>(title, "Start"));
        store.SetValue(stars, 8, true);
        store.SetValue(shield, true, true);
        store.SetValue(title, Text("Saved"), true);
        store.SetValue(loose, 1, true);
        world.Prefs().SetInt("isFinished1NORMAL", 1);
        world.Prefs().SetInt("Tutorial", 1);
        world.Step();  // committed, as the end of every frame does
        // Subscribed after the values are set, and followed by a clear, so the journal holds only
        // what the delete under test causes. The first set has already built the table, so a later
        // "built" means a rebuild.
        store.OnDeleteSavedPrefs.Subscribe([this] { heard.push_back("deleted"); });
        store.OnInitialized.Subscribe([this](GenericValues&) { heard.push_back("built"); });
        heard.clear();
    }

    std::shared_ptr<IntegerValueData> stars = Def<IntegerValueData>("Stars", true);
    std::shared_ptr<BooleanValueData> shield = Def<BooleanValueData>("Shield");
    std::shared_ptr<StringValueData> title = Def<StringValueData>("Title", true);
    std::shared_ptr<IntegerValueData> loose = Def<IntegerValueData>("Loose");
    // MakeStore uses the world of the base class, which is constructed before these members. The
    // store is empty until SetUp fills its records.
    TestStore& store = MakeStore("GS");
};

TEST_F(DeleteTest, DeleteSavedPrefsRemovesThisStoresEntriesCommitsAndAnnouncesTheRecordsValues) {
    store.DeleteSavedPrefs();

    // The order is rebuild, then two announcements for each record in list order, then the delete
    // event. Listeners of the delete event therefore already find the initial values in the store.
    // Loose has no record and isn't announced.
    EXPECT_EQ(heard, (std::vector<std::string>{"built", "changed Stars 0", "generic Stars",
                                               "changed Shield False", "generic Shield",
                                               "changed Title Start", "generic Title", "deleted"}));
    EXPECT_FALSE(store.HasKey(loose)) << "a key without record is gone";
    EXPECT_EQ(store.GetValue(shield), false) << "an unflagged value is back at its record";
    world.ReopenPrefs();  // straight from disk, with no frame in between: the delete was committed
    EXPECT_FALSE(world.Prefs().HasKey("GS_Stars"));
    EXPECT_FALSE(world.Prefs().HasKey("GS_Title"));
    // Only entries under this store's own keys are removed, so other preferences of the game
    // survive.
    EXPECT_TRUE(world.Prefs().HasKey("isFinished1NORMAL"));
    EXPECT_TRUE(world.Prefs().HasKey("Tutorial"));
}

TEST_F(DeleteTest, DeleteAllPrefsWipesEveryEntryOfTheGame) {
    // Goes through the same rebuild and announcements as the smaller delete, but also takes the
    // two entries that belong to no store.
    store.DeleteAllPrefs();
    EXPECT_EQ(heard.front(), "built");
    EXPECT_EQ(heard.back(), "deleted");
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{"changed Stars 0", "changed Shield False", "changed Title Start"}));
    EXPECT_TRUE(world.Prefs().Entries().empty());
    // The wipe is checked on disk only after a step, whereas the test of DeleteSavedPrefs reopens
    // the preferences without one.
    world.Step();
    world.ReopenPrefs();
    EXPECT_TRUE(world.Prefs().Entries().empty()) << "the wipe is durable after the frame";
}

TEST_F(DeleteTest, ATemplateStoreRefusesBothDeletes) {
    // Made on its own and never handed to the world, so its store counts as a template. It bears
    // the name of the live store, so a delete that got through would hit GS_Stars; the 8 still
    // there shows that none did.
    auto loose_object = engine::Object::Make("GS");
    auto& templ = loose_object->AddComponent<TestStore>();
    templ.InitValues.push_back(Record<IntegerValue>(stars, 0));
    templ.DeleteSavedPrefs();
    templ.DeleteAllPrefs();
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Template Reset is not allowed!", "Template Reset is not allowed!"}));
    EXPECT_EQ(world.Prefs().GetInt("GS_Stars"), 8);
    EXPECT_TRUE(world.Prefs().HasKey("isFinished1NORMAL"));
}

// ----- Keys -----

TEST_F(StoreTest, TheKeyIsTheObjectNameAndTheDefinitionName) {
    // Two separate definitions with equal names. The table tells its keys apart by definition
    // object, while the preference key is made of names, so the two meet only in the preferences.
    auto stars = Def<IntegerValueData>("Stars", true);
    auto twin = Def<IntegerValueData>("Stars", true);
    TestStore& store = MakeStore("A");
    store.InitValues.push_back(Record<IntegerValue>(stars, 0));
    store.InitValues.push_back(Record<IntegerValue>(twin, 0));
    store.SetValue(stars, 4, true);
    EXPECT_EQ(store.GetValue(twin), 0) << "two assets are two keys in memory";
    EXPECT_EQ(world.Prefs().GetInt("A_Stars"), 4);
    store.SetValue(twin, 6, true);
    EXPECT_EQ(world.Prefs().GetInt("A_Stars"), 6) << "but share one preference key";

    // The new name changes the prefix, and no Renamed_Stars entry exists. The table has to be
    // dropped as well, since an existing one would keep the 4 set before.
    store.GetObject().SetName("Renamed");
    store.SetDictionaryValuesNull();
    EXPECT_EQ(store.GetValue(stars), 0) << "a renamed store starts from its records";
    // Needs no rebuild: the next save already uses the definition's new name together with the
    // object's.
    stars->SetName("Stars2");
    store.SetValue(stars, 1, true);
    EXPECT_EQ(world.Prefs().GetInt("Renamed_Stars2"), 1);
}

// ----- The global store -----

TEST(GlobalSettingsTest, TheFirstStoreBecomesInstanceAndBuildsAtOnceASecondRemovesItsObject) {
    engine::testing::World world;
    auto stars = Def<IntegerValueData>("Stars", true);
    // Saved before the store exists, because the global store loads its values while it is being
    // set up.
    world.Prefs().SetInt("Settings_Stars", 9);
    // Fills the records before the object is adopted, since adopting sets the store up and builds
    // its table; records added later would miss that build. The engine takes ownership of the
    // root, and the returned reference stays valid because moving the unique_ptr doesn't move the
    // object.
    auto make = [&](const std::string& name) -> GlobalSettings& {
        auto root = engine::Object::Make(name);
        auto& settings = root->AddComponent<GlobalSettings>();
        settings.InitValues.push_back(Record<IntegerValue>(stars, 0));
        std::vector<std::unique_ptr<engine::Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
        return settings;
    };

    GlobalSettings& first = make("Settings");
    ASSERT_EQ(GlobalSettings::Instance, &first);
    EXPECT_TRUE(first.IsBuilt()) << "the global store builds when it is set up";
    EXPECT_EQ(GlobalSettings::Instance->GetValue(stars), 9);

    // The later store doesn't displace the first: it is neither made Instance nor built, and its
    // object goes with the next step.
    GlobalSettings& second = make("Settings copy");
    EXPECT_EQ(GlobalSettings::Instance, &first);
    EXPECT_FALSE(second.IsBuilt());
    EXPECT_TRUE(
        world.Logged(LogLevel::Error,
                     "Cannot have multiple instances of global settings, use InitGlobalSettings instead"));
    // Taken before the step, after which second can no longer be used.
    engine::Ref<engine::Object> secondObject = &second.GetObject();
    world.Step();
    EXPECT_FALSE(secondObject) << "the second store's whole object is removed";

    // Once the first store is gone the place is free again, so the next one is accepted without an
    // error. It has the same object name and so finds Settings_Stars, which still holds 9.
    engine::Destroy(first.GetObject());
    world.Step();
    EXPECT_FALSE(GlobalSettings::Instance) << "a destroyed instance tests absent";
    GlobalSettings& next = make("Settings");
    EXPECT_EQ(GlobalSettings::Instance, &next);
    EXPECT_EQ(next.GetValue(stars), 9);
}

}  // namespace
}  // namespace VeskValueSystem::testing
