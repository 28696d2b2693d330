/*
 * Checks comparisons on three levels: the operator functions themselves, the conditions that are
 * handed the value to compare, and the condition that reads its value from a store. In all of them
 * the observed value stands on the left and the configured one on the right. The store condition
 * first picks the global store or the one on the emitter's object and does not hold when there is
 * none; it then compares by the kind of its key. Larger sets of cases are kept in tables that one
 * loop runs through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/Events/IfConditionEvent.h"
#include "VeskEngine/ValueSystem/BoolCondition.h"
#include "VeskEngine/ValueSystem/FloatCondition.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/IntCondition.h"
#include "VeskEngine/ValueSystem/OperatorUtilities.h"
#include "VeskEngine/ValueSystem/ValueCondition.h"
#include "tests/VeskEngine/EventJournal.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

using Number = OperatorUtilities::NumberOperator;
using Str = OperatorUtilities::StringOperator;
using Bool = OperatorUtilities::BoolOperator;

// NaN is unequal to every number and to itself, so of the six number operators only Unequal may
// hold when it takes part.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ----- OperatorUtilities -----

TEST(OperatorUtilities, NumberOperatorsCompareTheObservedWithTheConfiguredValue) {
    struct Case {
        float observed;
        float configured;
        const char* holds;  // Equal, LessEqual, GreaterEqual, Less, Greater, Unequal: '1' holds, '0' not
    };
    // For 2 against 3 the digits "010101" say that LessEqual, Less and Unequal hold and the other
    // three do not. Negative zero equals zero, and two NaN values are still unequal.
    const Case cases[] = {
        {2.0f, 3.0f, "010101"}, {3.0f, 3.0f, "111000"}, {4.0f, 3.0f, "001011"}, {-0.0f, 0.0f, "111000"},
        {kNaN, 1.0f, "000001"}, {1.0f, kNaN, "000001"}, {kNaN, kNaN, "000001"}, {-INFINITY, 0.0f, "010101"},
    };
    // The order must match the digits of `holds`, because the loop below appends one digit per
    // operator and compares the whole string.
    const Number ops[] = {Number::Equal, Number::LessEqual, Number::GreaterEqual,
                          Number::Less,  Number::Greater,   Number::Unequal};
    for (const Case& c : cases) {
        std::string got;
        for (Number op : ops)
            got += OperatorUtilities::CheckOperator(op, c.observed, c.configured) ? '1' : '0';
        EXPECT_EQ(got, c.holds) << c.observed << " against " << c.configured;
    }
    // A number outside the enum holds for nothing, although 1 < 2 and 1 == 1 would each satisfy
    // several of the real operators.
    EXPECT_FALSE(OperatorUtilities::CheckOperator(static_cast<Number>(6), 1.0f, 2.0f));
    EXPECT_FALSE(OperatorUtilities::CheckOperator(static_cast<Number>(-1), 1.0f, 1.0f));
}

TEST(OperatorUtilities, TextOperatorsTellAbsentFromEmptyAndNeverHoldForContains) {
    using Text = std::optional<std::string>;
    struct Case {
        Text observed;
        Text configured;
        bool equal;
    };
    // An absent text equals only another absent text; against an empty one it is unequal in both
    // orders. Texts are compared exactly, so a different case or a trailing space makes them
    // unequal.
    const Case cases[] = {
        {"Gate", "Gate", true},    {"Gate", "gate", false},   {std::nullopt, std::nullopt, true},
        {std::nullopt, "", false}, {"", std::nullopt, false}, {"", "", true},
        {"Gate", "Gate ", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OperatorUtilities::CheckOperator(Str::Equal, c.observed, c.configured), c.equal);
        // Unequal must be the exact opposite of Equal in every case, including those with an
        // absent text.
        EXPECT_EQ(OperatorUtilities::CheckOperator(Str::Unequal, c.observed, c.configured), !c.equal);
        // Pinned as it stands: Contains is offered but holds for nothing, not even a text and itself.
        EXPECT_FALSE(OperatorUtilities::CheckOperator(Str::Contains, c.observed, c.configured));
    }
    // The two texts are equal, so falling back to Equal for an unknown operator would be noticed
    // here.
    EXPECT_FALSE(OperatorUtilities::CheckOperator(static_cast<Str>(3), Text("a"), Text("a")));
}

TEST(OperatorUtilities, BoolOperators) {
    // The operator names the value it wants to see, so there is no configured operand beside it.
    EXPECT_TRUE(OperatorUtilities::CheckOperator(Bool::True, true));
    EXPECT_FALSE(OperatorUtilities::CheckOperator(Bool::True, false));
    EXPECT_TRUE(OperatorUtilities::CheckOperator(Bool::False, false));
    EXPECT_FALSE(OperatorUtilities::CheckOperator(Bool::False, true));
    EXPECT_FALSE(OperatorUtilities::CheckOperator(static_cast<Bool>(2), true));
}

// ----- The value-passing conditions -----

TEST(TypedConditions, IntConditionComparesThroughThirtyTwoBitFloats) {
    IntCondition equal;
    equal.NumberOp = Number::Equal;
    // A 32-bit float has 24 significant bits, so from 2^24 upward it can hold only every second
    // whole number. 16777217 rounds to 16777216 and passes as equal, while 16777218 has a float of
    // its own and does not.
    equal.Value = 16777216;  // 2^24
    EXPECT_TRUE(equal.Execute(nullptr, 16777217)) << "2^24 + 1 is 2^24 as a float";
    EXPECT_FALSE(equal.Execute(nullptr, 16777218));

    IntCondition less;
    less.NumberOp = Number::Less;
    less.Value = 3;
    EXPECT_TRUE(less.Execute(nullptr, 2));
    EXPECT_FALSE(less.Execute(nullptr, 3));
    // The smallest whole number is -2^31, a power of two that a float holds exactly, so it keeps
    // its sign and size in the comparison.
    EXPECT_TRUE(less.Execute(nullptr, std::numeric_limits<std::int32_t>::min()));
}

TEST(TypedConditions, FloatAndBoolConditionsCompareThePassedValue) {
    FloatCondition atLeast;
    atLeast.NumberOp = Number::GreaterEqual;
    atLeast.Value = 0.5f;
    EXPECT_TRUE(atLeast.Execute(nullptr, 0.5f));
    EXPECT_FALSE(atLeast.Execute(nullptr, 0.49f));
    // No ordering holds for NaN, so a minimum is not met by it.
    EXPECT_FALSE(atLeast.Execute(nullptr, kNaN));

    BoolCondition wantsTrue;
    wantsTrue.True = true;
    // `True` keeps its default here, and the checks below show that this default asks for false.
    // The condition holds when the passed value equals `True`, not whenever the passed value is
    // true.
    BoolCondition wantsFalse;
    EXPECT_TRUE(wantsTrue.Execute(nullptr, true));
    EXPECT_FALSE(wantsTrue.Execute(nullptr, false));
    EXPECT_TRUE(wantsFalse.Execute(nullptr, false));
    EXPECT_FALSE(wantsFalse.Execute(nullptr, true));
}

// ----- ValueCondition -----

class ValueConditions : public StoreTest {
protected:
    std::shared_ptr<IntegerValueData> stars = Def<IntegerValueData>("Stars");
    // Left without a value in these tests; a whole-number key then compares as 0.
    std::shared_ptr<IntegerValueData> unset = Def<IntegerValueData>("Unset");
    std::shared_ptr<FloatValueData> speed = Def<FloatValueData>("Speed");
    std::shared_ptr<StringValueData> label = Def<StringValueData>("Label");
    // Left without a value as well; a text key then reads as absent, which is not the same as
    // empty.
    std::shared_ptr<StringValueData> noLabel = Def<StringValueData>("NoLabel");
    std::shared_ptr<BooleanValueData> shield = Def<BooleanValueData>("Shield");
    std::shared_ptr<TimeValueData> clock = Def<TimeValueData>("Clock");
    std::shared_ptr<EnumValueData> mode = Def<EnumValueData>("Mode");
};

TEST_F(ValueConditions, CheckValueComparesTheStoredValueOfEachKind) {
    TestStore& store = MakeStore();
    // The writes are unannounced because the condition reads the store at the moment it is asked
    // and needs no change to be heard.
    store.SetValue(stars, 2, false);
    store.SetValue(speed, 1.5f, false);
    store.SetValue(label, Text("Gate"), false);
    store.SetValue(shield, true, false);
    store.SetValue(clock, Text("02:05"), false);
    store.SetValue(mode, Text("Hard"), false);

    // One row fills every field of a condition, including those its kind of key does not use, so a
    // row can also show that a field is ignored.
    struct Case {
        const char* what;
        std::shared_ptr<ValueData> index;
        Number numberOp;
        Str stringOp;
        std::int32_t intValue;
        float floatValue;
        std::optional<std::string> stringValue;
        bool boolValue;
        bool holds;
    };
    // Several rows set unused fields so that reading them would change the result. The stored 1.5
    // would equal IntValue 1 if it were cut to a whole number, but it is compared with FloatValue
    // 0 and does not hold. The equal boolean holds although both operators say Unequal.
    const Case cases[] = {
        {"no Index", nullptr, Number::Equal, Str::Equal, 99, 0, std::nullopt, false, true},
        {"2 < 3", stars, Number::Less, Str::Equal, 3, 0, std::nullopt, false, true},
        {"2 < 2", stars, Number::Less, Str::Equal, 2, 0, std::nullopt, false, false},
        {"a key without value is 0", unset, Number::Equal, Str::Equal, 0, 0, std::nullopt, false, true},
        {"a key without value is below 1", unset, Number::Less, Str::Equal, 1, 0, std::nullopt, false, true},
        {"1.5 >= 1.5", speed, Number::GreaterEqual, Str::Equal, 0, 1.5f, std::nullopt, false, true},
        {"1.5 > 1.5", speed, Number::Greater, Str::Equal, 0, 1.5f, std::nullopt, false, false},
        {"the float ignores IntValue", speed, Number::Equal, Str::Equal, 1, 0.0f, std::nullopt, false, false},
        {"text equal", label, Number::Equal, Str::Equal, 0, 0, "Gate", false, true},
        {"text equal ignores NumberOp", label, Number::Unequal, Str::Equal, 0, 0, "Gate", false, true},
        {"text case matters", label, Number::Equal, Str::Equal, 0, 0, "gate", false, false},
        {"text unequal", label, Number::Equal, Str::Unequal, 0, 0, "gate", false, true},
        {"text contains never holds", label, Number::Equal, Str::Contains, 0, 0, "Ga", false, false},
        {"absent text against empty", noLabel, Number::Equal, Str::Equal, 0, 0, "", false, false},
        {"absent text against absent", noLabel, Number::Equal, Str::Equal, 0, 0, std::nullopt, false, true},
        {"boolean equal", shield, Number::Unequal, Str::Unequal, 0, 0, std::nullopt, true, true},
        {"boolean unequal", shield, Number::Equal, Str::Equal, 0, 0, std::nullopt, false, false},
        {"a time always holds", clock, Number::Equal, Str::Equal, 0, 0, "nonsense", false, true},
        {"an enum always holds", mode, Number::Equal, Str::Equal, 0, 0, "Easy", false, true},
    };
    for (const Case& c : cases) {
        // A fresh condition for each row keeps settings of one case from leaking into the next.
        ValueCondition condition;
        condition.Index = c.index;
        condition.NumberOp = c.numberOp;
        condition.StringOp = c.stringOp;
        condition.IntValue = c.intValue;
        condition.FloatValue = c.floatValue;
        condition.StringValue = c.stringValue;
        condition.BoolValue = c.boolValue;
        // The stored mode is "Hard", so this choice would fail an equality test. The enum row
        // still expects the condition to hold, which shows that the enum value is not compared.
        condition.EnumValue = "Easy";
        EXPECT_EQ(condition.CheckValue(store), c.holds) << c.what;
    }
    // A missing Index and a key without a value are ordinary cases for CheckValue and leave
    // nothing in the log.
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(ValueConditions, ExecuteAsksTheGlobalStoreOrTheStoreOnTheEmittersObject) {
    engine::Object& globalObject = world.Create("GS");
    GlobalSettings& global = globalObject.AddComponent<GlobalSettings>();
    // The global store holds 10 and the local one 1. The limit of 5 lies between them, so the
    // result alone tells which store was asked.
    global.SetValue(stars, 10, false);
    TestStore& local = MakeStore("Barracks");
    local.SetValue(stars, 1, false);

    ValueCondition rich;
    rich.Index = stars;
    rich.NumberOp = Number::GreaterEqual;
    rich.IntValue = 5;

    EXPECT_FALSE(rich.Execute(&local.GetTransform())) << "the emitter's own store holds 1";
    rich.m_bUseGlobalSettings = true;
    EXPECT_TRUE(rich.Execute(&local.GetTransform())) << "the global store holds 10";
    // The emitter serves only to find a local store, so null is allowed as long as the global flag
    // is set.
    EXPECT_TRUE(rich.Execute(nullptr)) << "the global store needs no emitter";
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();

    // Inside a branch, as designers use it.
    VeskEngine::testing::Journal journal;
    VeskEngine::Events::IfConditionEvent branch;
    auto condition = std::make_unique<ValueCondition>();
    condition->m_bUseGlobalSettings = true;
    condition->Index = stars;
    condition->NumberOp = Number::GreaterEqual;
    condition->IntValue = 5;
    branch._ifConditions.push_back(std::move(condition));
    branch._thenEvents.push_back(VeskEngine::testing::Recorded<VeskEngine::Events::IEvent>("rich", journal));
    branch._elseEvents.push_back(VeskEngine::testing::Recorded<VeskEngine::Events::IEvent>("poor", journal));
    branch.Execute(nullptr);
    // With 4 instead of 10 the test 4 >= 5 fails and the same branch takes its other list. The
    // condition reads the store again at each run and keeps no earlier result.
    global.SetValue(stars, 4, false);
    branch.Execute(nullptr);
    // The "-" in place of an object name stands for the null emitter that the branch passed on.
    EXPECT_EQ(journal, (VeskEngine::testing::Journal{"rich plain -", "poor plain -"}));
}

TEST_F(ValueConditions, WithoutAStoreToAskTheConditionSaysSoAndDoesNotHold) {
    engine::Transform& bare = world.Create("Bare").GetTransform();
    ValueCondition noIndex;  // would hold for any store
    // The missing store is noticed before the missing Index, so the result is false here, whereas
    // CheckValue on a store holds without an Index.
    EXPECT_FALSE(noIndex.Execute(&bare));
    EXPECT_FALSE(noIndex.Execute(nullptr));
    noIndex.m_bUseGlobalSettings = true;
    EXPECT_FALSE(noIndex.Execute(&bare));
    // One message per call, in call order. The second names no object because the emitter was
    // null, and the third reports the missing global store even though an emitter was given.
    EXPECT_EQ(
        Errors(),
        (std::vector<std::string>{
            "ValueCondition: there is no value store on Bare (Transform), so the condition does not hold",
            "ValueCondition: there is no value store on , so the condition does not hold",
            "ValueCondition: there is no GlobalSettings in the scene, so the condition does not hold"}));
}

TEST_F(ValueConditions, EditorTestsFollowTheIndex) {
    // The absent entry in the middle must come through the dropdown unchanged, neither dropped nor
    // turned into an empty text.
    mode->Values = {"Easy", std::nullopt, "Hard"};
    struct Case {
        std::shared_ptr<ValueData> index;
        const char* kinds;  // IsNumber, IsInt, IsFloat, IsEnum, IsString, IsBoolean
    };
    // Whole numbers and floats both count as numbers, so their rows carry two letters. A time key
    // answers no to all six tests, just like a condition without an Index.
    const Case cases[] = {{stars, "NI...."},  {speed, "N.F..."}, {mode, "...E.."},   {label, "....S."},
                          {shield, ".....B"}, {clock, "......"}, {nullptr, "......"}};
    for (const Case& c : cases) {
        ValueCondition condition;
        condition.Index = c.index;
        // The position of a letter stands for the test that was asked, so one string comparison
        // covers the tests that hold and those that must not.
        const std::string kinds = {condition.IsNumber() ? 'N' : '.', condition.IsInt() ? 'I' : '.',
                                   condition.IsFloat() ? 'F' : '.',  condition.IsEnum() ? 'E' : '.',
                                   condition.IsString() ? 'S' : '.', condition.IsBoolean() ? 'B' : '.'};
        EXPECT_EQ(kinds, c.kinds) << (c.index ? c.index->Name() : "no Index");
        // The choices are offered for the enum key; for the other rows the list must be empty.
        EXPECT_EQ(condition.EnumDropdown(),
                  c.index == mode ? mode->Values : std::vector<std::optional<std::string>>{});
    }
}

}  // namespace
}  // namespace VeskValueSystem::testing
