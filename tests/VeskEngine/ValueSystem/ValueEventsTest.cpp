/*
 * Checks the events that set, add to or wipe values in the global store, and how those writes
 * reach the preferences. The fixture builds a store with one record of each kind; a test then
 * points events at a key through Index and runs them directly or as a list through Utility::Emit.
 * Results are read from the announced changes, the store, the preferences and the error log. The
 * events find the store through GlobalSettings::Instance, so they have nothing to write to once it
 * is destroyed. Preferences are first changed in memory and committed to their file with the
 * frame, which is why the durability tests step the world before they read the disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/AddFloatGlobalSettings.h"
#include "VeskEngine/ValueSystem/AddGlobalSettings.h"
#include "VeskEngine/ValueSystem/AddRandomRangeValueEvent.h"
#include "VeskEngine/ValueSystem/ClearGlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/SetFloatGlobalSettings.h"
#include "VeskEngine/ValueSystem/SetGlobalSettings.h"
#include "engine/app/LocalTime.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

using VeskEngine::Events::AddFloatGlobalSettings;
using VeskEngine::Events::AddGlobalSettings;
using VeskEngine::Events::ClearGlobalSettings;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::IFloatEvent;
using VeskEngine::Events::SetFloatGlobalSettings;
using VeskEngine::Events::SetGlobalSettings;
using VeskEngine::Events::Utility;

// The entries as the preference file on disk holds them now: what a crash at this moment would leave.
engine::PreferenceEntries OnDisk(const std::filesystem::path& folder) {
    // Opened anew from the folder instead of asking world.Prefs(), because the latter would also
    // show entries that have not been committed.
    std::ifstream in(folder / engine::PreferenceStore::kFileName, std::ios::binary);
    // A missing file counts as holding no entries, so callers need not tell it from an empty one.
    if (!in) return {};
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::PreferenceParseResult parsed = engine::PreferenceFile::Parse(bytes.str());
    // An unreadable file fails the test with the parser's message; the function then returns no
    // entries so that the caller can carry on.
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed ? *parsed.entries : engine::PreferenceEntries{};
}

std::set<std::string> Keys(const engine::PreferenceEntries& entries) {
    // A set compares without regard to the order in which the entries are stored.
    std::set<std::string> out;
    for (const auto& [key, value] : entries) out.insert(key);
    return out;
}

// D is deduced from the argument, so both a typed definition and a plain ValueData pointer are
// accepted, null included. Fields other than Index keep their defaults.
template <class E, class D>
std::unique_ptr<E> Make(const std::shared_ptr<D>& index) {
    auto made = std::make_unique<E>();
    made->Index = index;
    return made;
}

// A global store on "GS" with one definition of every kind; the flagged ones are persisted.
class ValueEvents : public StoreTest {
protected:
    // The definitions below are initialized before this body runs, so the records can refer to
    // them. The order of the records matters: after a wipe the store announces its values in this
    // order.
    ValueEvents() {
        engine::Object& object = world.Create("GS");
        object.SetActive(false);  // the records go in before the store wakes and builds its table
        store = &object.AddComponent<GlobalSettings>();
        store->InitValues.push_back(Record<IntegerValue>(stars, 1));
        store->InitValues.push_back(Record<FloatValue>(speed, 1.0f));
        store->InitValues.push_back(Record<BooleanValue>(shield, true));
        store->InitValues.push_back(Record<StringValue>(label, std::optional<std::string>("x")));
        store->InitValues.push_back(Record<EnumValue>(mode, std::optional<std::string>("Easy")));
        // The clock's record holds false and no text, which is why the wipe test hears "changed
        // Clock False".
        store->InitValues.push_back(Record<TimeValue>(clock, false));
        object.SetActive(true);
        // Listening starts after the store has woken, so Changes() covers what the test itself
        // causes.
        Listen(*store);
    }

    std::shared_ptr<IntegerValueData> stars = Def<IntegerValueData>("Stars", true);
    std::shared_ptr<FloatValueData> speed = Def<FloatValueData>("Speed", true);
    std::shared_ptr<BooleanValueData> shield = Def<BooleanValueData>("Shield", true);
    // The one definition without the flag, so tests can show that its value changes in the store
    // but does not reach the preferences.
    std::shared_ptr<StringValueData> label = Def<StringValueData>("Label");
    // The choices are filled in before the record is made. The position in this list is the enum's
    // whole number, so "Easy" is 0 and "Hard" is 1.
    std::shared_ptr<EnumValueData> mode = [] {
        auto made = Def<EnumValueData>("Mode", true);
        made->Values = {"Easy", "Hard"};
        return made;
    }();
    std::shared_ptr<TimeValueData> clock = Def<TimeValueData>("Clock", true);
    // The world owns the store; the pointer must not be used once a test has destroyed its object.
    GlobalSettings* store = nullptr;
    engine::Transform& emitter = world.Create("Lever").GetTransform();
};

// ----- Setting -----

TEST_F(ValueEvents, SetGlobalSettingsWritesTheConfiguredValueOfEachKindAnnouncedAndPersistsTheFlaggedOnes) {
    EventList<IEvent> list;
    // Takes a plain ValueData pointer so that keys of different kinds and null fit one helper;
    // `configure` sets just the field that belongs to the kind.
    auto set = [&](const std::shared_ptr<ValueData>& index, auto configure) {
        auto event = Make<SetGlobalSettings>(index);
        configure(*event);
        list.push_back(std::move(event));
    };
    set(stars, [](SetGlobalSettings& e) { e.IntValue = -4; });
    set(speed, [](SetGlobalSettings& e) { e.FloatValue = 0.25f; });
    set(shield, [](SetGlobalSettings& e) { e.BoolValue = false; });
    set(label, [](SetGlobalSettings& e) { e.StringValue = ""; });
    set(mode, [](SetGlobalSettings& e) { e.EnumValue = "Hard"; });
    set(nullptr, [](SetGlobalSettings& e) { e.IntValue = 9; });

    Utility::Emit(&emitter, list);

    // The changes come in list order. The empty text leaves "changed Label " with nothing after
    // the space, and the last event, which has no Index, adds no line and no error.
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{"changed Stars -4", "changed Speed 0.25", "changed Shield False",
                                        "changed Label ", "changed Mode Hard"}))
        << "an event without Index does nothing";
    EXPECT_EQ(store->GetValue(shield), false);
    ASSERT_NE(store->GetValue(label), nullptr) << "an empty text is a text, not nothing";
    EXPECT_EQ(*store->GetValue(label), "");
    // "Hard" is the second of the two choices, so it reads as 1.
    EXPECT_EQ(store->GetValueAsInt(mode), 1);
    engine::PreferenceStore& prefs = world.Prefs();
    EXPECT_EQ(prefs.GetInt("GS_Stars"), -4);
    EXPECT_EQ(prefs.GetFloat("GS_Speed"), 0.25f);
    // The fallback of 7 tells a stored 0 from a missing key, which would return 7.
    EXPECT_EQ(prefs.GetInt("GS_Shield", 7), 0) << "false is written as 0";
    EXPECT_EQ(prefs.GetString("GS_Mode"), "Hard");
    EXPECT_FALSE(prefs.HasKey("GS_Label")) << "an unflagged value stays in memory";
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(ValueEvents, ATextEventHandsOverItsOwnTextSoARepeatedRunIsSkippedUntilTheKeyChangesElsewhere) {
    SetGlobalSettings setLabel;
    setLabel.Index = label;
    setLabel.StringValue = "y";
    SetGlobalSettings setMode;
    setMode.Index = mode;
    setMode.EnumValue = "Hard";

    setLabel.Execute(&emitter);
    // The store recognizes the event's text as the one it already holds and announces nothing. It
    // goes by the text object and not by the letters, as the write further below shows.
    setLabel.Execute(&emitter);
    setMode.Execute(&emitter);
    setMode.Execute(&emitter);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Label y", "changed Mode Hard"}));

    // This write is announced although the letters are the same, and it replaces the text object
    // in the store. The event's own text then differs again and is announced too: 2 + 1 + 1 = 4
    // changes.
    store->SetValue(label, Text("y"), true);  // the same letters, another text
    setLabel.Execute(&emitter);
    EXPECT_EQ(Changes().size(), 4u)
        << "after another write of the key the event's text is new to the store again";

    // StringValue is left unset, so the first run replaces "y" with nothing, the fifth change, and
    // the second finds nothing there already.
    SetGlobalSettings absentText;
    absentText.Index = label;
    absentText.Execute(&emitter);
    absentText.Execute(&emitter);
    EXPECT_EQ(Changes().back(), "changed Label nothing");
    EXPECT_EQ(Changes().size(), 5u) << "nothing over nothing is unchanged";
}

TEST_F(ValueEvents, ATimeValueGetsTheLocalTimeOnTheTwelveHourClock) {
    struct Case {
        int hour;
        int minute;
        const char* text;
    };
    // The hour is taken modulo 12 and a result of 0 is shown as 12: 14 gives 02, 0 and 12 give 12,
    // 23 gives 11. There is no mark for the half of the day, so 11:59 and 23:59 read the same.
    const Case cases[] = {{14, 5, "02:05"},  {0, 30, "12:30"}, {12, 0, "12:00"},  {9, 7, "09:07"},
                          {23, 59, "11:59"}, {1, 0, "01:00"},  {11, 59, "11:59"}, {13, 0, "01:00"}};
    SetGlobalSettings now;
    // TimeValue stays at its default, which asks for the current local time.
    now.Index = clock;
    for (const Case& c : cases) {
        const engine::LocalTime::Fixed at(engine::ClockTime{c.hour, c.minute});
        // Clearing the log in each round lets the check below demand exactly one error for the
        // round.
        world.ClearLog();
        now.Execute(&emitter);
        ASSERT_NE(store->GetValue<StoredValue::TextPtr>(clock), nullptr);
        EXPECT_EQ(*store->GetValue<StoredValue::TextPtr>(clock), c.text) << c.hour << ":" << c.minute;
        EXPECT_EQ(Changes().back(), std::string("changed Clock ") + c.text);
        // The clock is flagged to be persisted, so the store tries to save it and logs the
        // failure. The value is nevertheless set and announced.
        EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot save GS_Clock"}) << "a time has no stored form";
    }

    const std::size_t before = Changes().size();
    SetGlobalSettings elapsed;
    elapsed.Index = clock;
    // This kind of time is accepted but leaves the key alone, so the number of changes must stay
    // as it was.
    elapsed.TimeValue = TimeType::ElapsedTime;
    elapsed.Execute(&emitter);
    EXPECT_EQ(Changes().size(), before) << "elapsed time does nothing";
}

TEST_F(ValueEvents, APlainSetValueEventFailsInAListAndEndsTheRun) {
    EventList<IEvent> list;
    // The plain base event can be created and configured, but running it throws.
    auto plain = std::make_unique<SetValueEvent>();
    plain->Index = stars;
    plain->IntValue = 5;
    list.push_back(std::move(plain));
    // Stands behind the failing event: had the run gone on, the stars would be 6.
    auto after = Make<SetGlobalSettings>(stars);
    after->IntValue = 6;
    list.push_back(std::move(after));

    try {
        // Emit lets the exception through to its caller and does not go on to the next event, so a
        // throwing event cuts off the rest of its list.
        Utility::Emit(&emitter, list);
        ADD_FAILURE() << "the run went on";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("not implemented"), std::string::npos) << e.what();
    }
    // 1 is the value from the record, so neither the 5 nor the 6 was written.
    EXPECT_EQ(store->GetValue(stars), 1) << "neither it nor the entry after it changed the value";
    EXPECT_TRUE(Changes().empty());
}

TEST_F(ValueEvents, KindTestsAndTheEnumChoicesFollowTheIndex) {
    struct Case {
        std::shared_ptr<ValueData> index;
        const char* kinds;  // which of IsInt, IsFloat, IsString, IsBoolean, IsEnumValue, IsTime hold
    };
    const Case cases[] = {{stars, "I....."}, {speed, ".F...."}, {label, "..S..."},  {shield, "...B.."},
                          {mode, "....E."},  {clock, ".....T"}, {nullptr, "......"}};
    for (const Case& c : cases) {
        // The kind tests need nothing but the Index, so the plain event will do even though it
        // cannot be run.
        SetValueEvent e;
        e.Index = c.index;
        // One letter per test at a fixed position, so a single comparison also catches a test that
        // holds when it should not.
        const std::string kinds = {e.IsInt() ? 'I' : '.',       e.IsFloat() ? 'F' : '.',
                                   e.IsString() ? 'S' : '.',    e.IsBoolean() ? 'B' : '.',
                                   e.IsEnumValue() ? 'E' : '.', e.IsTime() ? 'T' : '.'};
        EXPECT_EQ(kinds, c.kinds) << (c.index ? c.index->Name() : "no Index");
        // Only the enum key offers choices; the other kinds and a missing Index give an empty
        // list.
        EXPECT_EQ(e.EnumDropdown(),
                  c.index == mode ? mode->Values : std::vector<std::optional<std::string>>{});
    }
}

// ----- Adding -----

TEST_F(ValueEvents, AddGlobalSettingsAddsToNumbersOnlyAndLeavesOtherKindsUnannounced) {
    EventList<IEvent> list;
    // Pointers to the common base let definitions of all kinds share the loop; null at the end
    // covers an event without Index.
    for (const std::shared_ptr<ValueData>& index :
         std::vector<std::shared_ptr<ValueData>>{stars, speed, shield, label, mode, clock, nullptr}) {
        auto add = Make<AddGlobalSettings>(index);
        // Both amounts are set on every event, so the kind of the key decides which is used: Stars
        // becomes 1 + 2 = 3 and Speed 1 + 0.5 = 1.5.
        add->IntValue = 2;
        add->FloatValue = 0.5f;
        list.push_back(std::move(add));
    }
    Utility::Emit(&emitter, list);

    EXPECT_EQ(Changes(), (std::vector<std::string>{"changed Stars 3", "changed Speed 1.5"}));
    EXPECT_EQ(store->GetValue(shield), true);
    EXPECT_EQ(*store->GetValue(label), "x");
    EXPECT_EQ(world.Prefs().GetInt("GS_Stars"), 3);
    EXPECT_EQ(world.Prefs().GetFloat("GS_Speed"), 1.5f);
    // Keys that cannot be added to are passed over silently, so not even a log entry tells that
    // such an event did nothing.
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(ValueEvents, AddGlobalSettingsWrapsAWholeNumberAroundLikeTheStore) {
    // The largest whole number, 2147483647, plus 1 gives the smallest, -2147483648, and not an
    // error or a value held at the limit.
    store->SetValue(stars, std::numeric_limits<std::int32_t>::max(), false);
    AddGlobalSettings add;
    add.Index = stars;
    add.IntValue = 1;
    add.Execute(&emitter);
    EXPECT_EQ(store->GetValue(stars), std::numeric_limits<std::int32_t>::min());
}

TEST_F(ValueEvents, FloatEventsSetAndAddTheFloatTheListCarries) {
    EventList<IFloatEvent> list;
    list.push_back(Make<AddFloatGlobalSettings>(speed));
    // The amount comes from the call and is not configured in the event: 1 from the record plus
    // 2.5 gives 3.5.
    Utility::Emit(&emitter, list, 2.5f);
    EXPECT_EQ(store->GetValue(speed), 3.5f);
    EXPECT_EQ(Changes(), std::vector<std::string>{"changed Speed 3.5"});

    EventList<IFloatEvent> setList;
    setList.push_back(Make<SetFloatGlobalSettings>(speed));
    // Setting replaces the 3.5 from before instead of adding to it, and the preference follows
    // because Speed is flagged.
    Utility::Emit(&emitter, setList, -0.75f);
    EXPECT_EQ(store->GetValue(speed), -0.75f);
    EXPECT_EQ(world.Prefs().GetFloat("GS_Speed"), -0.75f);

    // The float events hand their Index over untested: an unset one gets the store's own message.
    world.ClearLog();
    SetFloatGlobalSettings unsetSet;
    AddFloatGlobalSettings unsetAdd;
    // Setting and adding have separate messages in the store, so the log shows which of the two
    // met the null Index.
    unsetSet.Execute(&emitter, 1.0f);
    unsetAdd.Execute(&emitter, 1.0f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot set value of null index", "Index cannot be null"}));
}

// Nothing in the game derives from it yet; a test derives to reach its AddValue.
class AddRandomly final : public AddRandomRangeValueEvent {
public:
    // Uses Instance without testing it, so it may be run only while the fixture's store exists.
    void Execute(engine::Transform* /*emitter*/) override { AddValue(*GlobalSettings::Instance); }
};

TEST_F(ValueEvents, ARandomRangeAddsAWholeNumberOrAFloatFromItsRangeWithBothEndsIncluded) {
    struct Case {
        const char* what;
        std::int32_t min;
        std::int32_t max;
    };
    // The range 2 to 4 must yield 2, 3 and 4, and with the ends swapped it must yield the same.
    // The range -3 to -3 can yield only -3.
    for (const Case& c :
         {Case{"in order", 2, 4}, Case{"minimum above maximum", 4, 2}, Case{"one value", -3, -3}}) {
        AddRandomly add;
        add.Index = stars;
        add._intMinValue = c.min;
        add._intMaxValue = c.max;
        std::set<std::int32_t> seen;
        // Enough draws to make the comparison with the full set dependable: with three equally
        // likely values, the chance that one of them is missing after 300 draws is far below one
        // in a billion.
        for (int i = 0; i < 300; ++i) {
            // Starting from 0 makes the stored value equal to the number that was drawn.
            store->SetValue(stars, 0, false);
            add.Execute(&emitter);
            seen.insert(store->GetValue(stars));
        }
        std::set<std::int32_t> expected;
        for (std::int32_t v = std::min(c.min, c.max); v <= std::max(c.min, c.max); ++v) expected.insert(v);
        EXPECT_EQ(seen, expected) << c.what;
    }

    AddRandomly addFloat;
    addFloat.Index = speed;
    // The ends are swapped here as well. For floats only the bounds are checked, since meeting an
    // end exactly cannot be expected from a random draw.
    addFloat._floatMinValue = 1.5f;
    addFloat._floatMaxValue = 0.5f;
    for (int i = 0; i < 300; ++i) {
        store->SetValue(speed, 0.0f, false);
        addFloat.Execute(&emitter);
        EXPECT_GE(store->GetValue(speed), 0.5f);
        EXPECT_LE(store->GetValue(speed), 1.5f);
    }

    // Drops what the loops above recorded, so the last check speaks only for the keys that cannot
    // be added to.
    heard.clear();
    for (const std::shared_ptr<ValueData>& other :
         std::vector<std::shared_ptr<ValueData>>{shield, label, nullptr}) {
        AddRandomly add;
        add.Index = other;
        add._intMaxValue = 10;
        add.Execute(&emitter);
    }
    EXPECT_TRUE(Changes().empty());
}

// ----- Without a global store -----

TEST_F(ValueEvents, WithoutAGlobalStoreEachEventSaysSoAndChangesNothing) {
    engine::Destroy(store->GetObject());
    // The step completes the destruction, after which Instance must be empty; the assertion ends
    // the test here if it is not, since the events would still find a store.
    world.Step();
    ASSERT_FALSE(GlobalSettings::Instance);
    // A preference the store does not own. If it is still there at the end, ClearGlobalSettings
    // did not wipe the preferences on its own without a store.
    world.Prefs().SetInt("isFinished1Normal", 1);
    world.ClearLog();

    SetGlobalSettings set;
    set.Index = stars;
    AddGlobalSettings add;
    add.Index = stars;
    SetFloatGlobalSettings setFloat;
    setFloat.Index = speed;
    AddFloatGlobalSettings addFloat;
    addFloat.Index = speed;
    ClearGlobalSettings clear;
    set.Execute(&emitter);
    add.Execute(&emitter);
    setFloat.Execute(&emitter, 1.0f);
    addFloat.Execute(&emitter, 1.0f);
    clear.Execute(&emitter);

    // One message per event in call order, each opening with the name of the event so that it can
    // be traced.
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{
            "SetGlobalSettings: there is no GlobalSettings in the scene, so no value was set",
            "AddGlobalSettings: there is no GlobalSettings in the scene, so nothing was added",
            "SetFloatGlobalSettings: there is no GlobalSettings in the scene, so no value was set",
            "AddFloatGlobalSettings: there is no GlobalSettings in the scene, so nothing was added",
            "ClearGlobalSettings: there is no GlobalSettings in the scene, so no preference was wiped"}));
    // The log entry carries the emitter as its context, which leads from the message to the object
    // whose event failed.
    EXPECT_EQ(world.LogLines().back().context, "Lever (Transform)");
    EXPECT_TRUE(world.Prefs().HasKey("isFinished1Normal"));
}

// ----- Durability -----

TEST_F(ValueEvents, ValuesTheEventsSetReachTheDiskWithTheFramesCommit) {
    EventList<IEvent> list;
    auto setStars = Make<SetGlobalSettings>(stars);
    // The list sets 3 and then adds 2, so the file must hold the final 5 and not the step between.
    setStars->IntValue = 3;
    list.push_back(std::move(setStars));
    auto addStars = Make<AddGlobalSettings>(stars);
    addStars->IntValue = 2;
    list.push_back(std::move(addStars));
    // BoolValue keeps its default of false, which replaces the record's true and is stored as 0.
    auto setShield = Make<SetGlobalSettings>(shield);
    list.push_back(std::move(setShield));
    auto setLabel = Make<SetGlobalSettings>(label);
    setLabel->StringValue = "y";
    list.push_back(std::move(setLabel));
    EventList<IFloatEvent> floats;
    floats.push_back(Make<AddFloatGlobalSettings>(speed));

    Utility::Emit(&emitter, list);
    Utility::Emit(&emitter, floats, 0.5f);
    // The preferences are committed with the frame; before this step the new values need not be in
    // the file.
    world.Step();

    // Read from the file itself, as the next start after a crash would find it.
    const engine::PreferenceEntries disk = OnDisk(world.PrefsFolder());
    // Label is missing because it is not flagged. Mode is flagged but was not written by an event,
    // so a value that comes from its record alone does not get into the file.
    EXPECT_EQ(Keys(disk), (std::set<std::string>{"GS_Shield", "GS_Speed", "GS_Stars"}));
    EXPECT_TRUE(engine::PreferenceFile::SameValue(disk.at("GS_Stars"), std::int32_t{5}));
    EXPECT_TRUE(engine::PreferenceFile::SameValue(disk.at("GS_Shield"), std::int32_t{0}));
    EXPECT_TRUE(engine::PreferenceFile::SameValue(disk.at("GS_Speed"), 1.5f));
    EXPECT_FALSE(world.Prefs().IsDirty());
}

TEST_F(ValueEvents, AWipeByClearGlobalSettingsIsOnDiskAfterItsFrameAndDoesNotComeBack) {
    // A level result, the camera's place and a tutorial flag beside the global values.
    engine::PreferenceStore& prefs = world.Prefs();
    // None of these three keys belongs to a definition of the store, so they show that the wipe
    // covers the whole preference file and not just the store's own entries.
    prefs.SetInt("isFinished1Normal", 1);
    prefs.SetString("currentCamPos", "AAAA");
    prefs.SetInt("Tutorial", 1);
    store->SetValue(stars, 8, true);
    world.Step();
    // The three foreign keys and GS_Stars make four. Without this check an empty file after the
    // wipe would prove little.
    ASSERT_EQ(Keys(OnDisk(world.PrefsFolder())).size(), 4u);
    heard.clear();

    EventList<IEvent> list;
    list.push_back(std::make_unique<ClearGlobalSettings>());
    Utility::Emit(&emitter, list);
    // The store is back at its records as soon as the event has run; only the file has to wait for
    // the step.
    EXPECT_EQ(store->GetValue(stars), 1) << "the store starts again from its records";
    // Announced in the order of the records, including keys whose value did not change, so
    // listeners can refresh without knowing what the wipe touched.
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{"changed Stars 1", "changed Speed 1", "changed Shield True",
                                        "changed Label x", "changed Mode Easy", "changed Clock False"}))
        << "every value is announced again";
    world.Step();

    EXPECT_TRUE(OnDisk(world.PrefsFolder()).empty())
        << "the wipe itself is committed, not only held in memory";
    // Reopening loads the preferences from the file again, so an entry that had survived on disk
    // would come back here.
    world.ReopenPrefs();
    EXPECT_TRUE(world.Prefs().Entries().empty());
    // Empties the store's table so that the next read has to build the value anew. With no
    // preference left it takes the record's 1 and not the 8 set before the wipe.
    store->SetDictionaryValuesNull();
    EXPECT_EQ(store->GetValue(stars), 1) << "a restart reads the wiped stars as the record's";
}

}  // namespace
}  // namespace VeskValueSystem::testing
