/*
 * Checks the arithmetic that turns a hit into lost health. ResistedDamage takes a message, which
 * is an amount and a kind, with a target's resistances, and returns an optional int: a number is a
 * hit with its cost, while an empty optional is a hit that is ignored. The tables pin truncation,
 * float precision, the int limits and fractions that are not finite. The remaining tests cover the
 * two value types that feed it: a message that several targets can share and a resistance whose
 * fraction can be replaced.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "battledata/Damage.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::DamageResistance;
using battle::ResistedDamage;

// Kept apart from a cost of 0, which still counts as a hit; the tables hold rows for both results.
constexpr std::optional<int> kIgnored = std::nullopt;

// One table row; an empty cost means the hit is expected to be ignored, and the text in what is
// printed when the row fails.
struct HitCase {
    std::string what;
    DamageMessage message;
    std::vector<DamageResistance> resistances;
    std::optional<int> cost;
};

// The weakening status: shots and blows hurt double, everything else its plain amount.
const std::vector<DamageResistance> kWeakened{{DamageKind::Range, -1.0f}, {DamageKind::CloseRange, -1.0f}};

TEST(ResistedDamage, TurnsAHitIntoTheHealthItCosts) {
    // The expected cost is amount - amount * fraction, cut to a whole number. The sign is judged
    // before the cut: 5 at 1.01 leaves about -0.05, which would truncate to 0 but has to come out
    // as ignored. It is the remainder that decides and not the fraction, since an amount of 0 at
    // 1.5 leaves 0 and stays a hit.
    const HitCase cases[] = {
        {"no resistances", {5, DamageKind::Range}, {}, 5},
        {"fraction 0", {5, DamageKind::Range}, {{DamageKind::Range, 0.0f}}, 5},
        {"half of 5 leaves 2.5, truncated", {5, DamageKind::Range}, {{DamageKind::Range, 0.5f}}, 2},
        {"a negative fraction adds", {5, DamageKind::Range}, {{DamageKind::Range, -1.0f}}, 10},
        {"fraction 1 is a hit that takes nothing", {5, DamageKind::Range}, {{DamageKind::Range, 1.0f}}, 0},
        {"above 1 the hit is ignored", {5, DamageKind::Range}, {{DamageKind::Range, 1.5f}}, kIgnored},
        {"just above 1 is ignored too", {5, DamageKind::Range}, {{DamageKind::Range, 1.01f}}, kIgnored},
        {"0.9 left costs nothing but is a hit",
         {1, DamageKind::CloseRange},
         {{DamageKind::CloseRange, 0.1f}},
         0},
        {"a resistance of another kind does not count",
         {5, DamageKind::CloseRange},
         {{DamageKind::Range, 1.5f}},
         5},
        {"only the first resistance of the kind counts",
         {5, DamageKind::Range},
         {{DamageKind::CloseRange, 1.0f}, {DamageKind::Range, 0.5f}, {DamageKind::Range, -1.0f}},
         2},
        {"a later ignoring resistance of the same kind does not count",
         {5, DamageKind::Trap},
         {{DamageKind::Trap, 0.0f}, {DamageKind::Trap, 2.0f}},
         5},
        {"weakened: shots double", {5, DamageKind::Range}, kWeakened, 10},
        {"weakened: blows double", {5, DamageKind::CloseRange}, kWeakened, 10},
        {"weakened: the spike trap's kill stays plain", {9999, DamageKind::None}, kWeakened, 9999},
        {"weakened: trap work stays plain", {3, DamageKind::Trap}, kWeakened, 3},
        {"an amount of 0 is still a hit", {0, DamageKind::Range}, {{DamageKind::Range, 1.5f}}, 0},
        {"a negative amount leaves less than nothing", {-5, DamageKind::Range}, {}, kIgnored},
        {"truncated toward zero", {7, DamageKind::Range}, {{DamageKind::Range, 0.1f}}, 6},
        // In single precision a third of 3 rounds to exactly 1 and leaves 2; in double it would leave
        // 1.99999997 and cost 1.
        {"computed in single precision", {3, DamageKind::Range}, {{DamageKind::Range, 1.0f / 3.0f}}, 2},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(ResistedDamage(c.message, c.resistances), c.cost) << c.what;
    }
}

TEST(ResistedDamage, NeverAsksForMoreHealthThanAnIntHolds) {
    // The largest int has no exact float: 2147483647 becomes 2147483648.0f, one more than an int
    // can hold, so even an unresisted hit needs the upper bound before it is converted back.
    const int most = std::numeric_limits<int>::max();
    EXPECT_EQ(ResistedDamage({most, DamageKind::Range}, {}), most);
    EXPECT_EQ(ResistedDamage({most, DamageKind::Range}, kWeakened), most);
    // 1000 times 1e30 is 1e33, still a finite float but far beyond an int, so this row reaches the
    // bound without any infinity.
    EXPECT_EQ(ResistedDamage({1000, DamageKind::Range}, {{DamageKind::Range, -1.0e30f}}), most);
}

TEST(ResistedDamage, IgnoresAHitWhoseFractionIsNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 5 times NaN is NaN, and comparing NaN with 0 is false both ways, so a bare test for a
    // negative remainder would not catch it.
    EXPECT_EQ(ResistedDamage({5, DamageKind::Range}, {{DamageKind::Range, nan}}), kIgnored);
    // The remainder here is 5 minus infinity, which is negative infinity and so below zero.
    EXPECT_EQ(ResistedDamage({5, DamageKind::Range}, {{DamageKind::Range, inf}}), kIgnored);
    // 0 times infinity is not a number either.
    EXPECT_EQ(ResistedDamage({0, DamageKind::Range}, {{DamageKind::Range, inf}}), kIgnored);
}

TEST(DamageMessage, MultipliesItsAmountAndHoldsAtTheLimits) {
    struct Case {
        int amount;
        int factor;
        int expected;
    } const cases[] = {
        {7, 3, 21},
        {-4, 3, -12},
        {5, 0, 0},
        {std::numeric_limits<int>::max() / 2, 3, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min() / 2, 3, std::numeric_limits<int>::min()},
    };
    // Half of the largest int is 1073741823, and three times that is 3221225469, past the top; the
    // lowest int halved and tripled passes the bottom the same way. Both must stop at the limit,
    // because signed overflow is undefined.
    for (const Case& c : cases) {
        // MultiplyDamage changes the message in place, so each row starts from a new one.
        DamageMessage message(c.amount, DamageKind::CloseRange);
        message.MultiplyDamage(c.factor);
        EXPECT_EQ(message.Amount(), c.expected) << c.amount << " x " << c.factor;
        EXPECT_EQ(message.Kind(), DamageKind::CloseRange);
    }
}

TEST(DamageMessage, IsNotChangedByTheTargetsItHits) {
    // A bullet hands one message to its direct target and to every target in its area.
    const DamageMessage message(5, DamageKind::Range);
    const std::vector<DamageResistance> armoured{{DamageKind::Range, 0.5f}};
    // 5 at 0.5 costs 2. Had this call written its result into the message, the next one would
    // start from 2 and not give 5.
    EXPECT_EQ(ResistedDamage(message, armoured), 2);
    EXPECT_EQ(ResistedDamage(message, {}), 5);
    EXPECT_EQ(message.Amount(), 5);
}

TEST(DamageResistance, ReplacesItsFraction) {
    DamageResistance resistance(DamageKind::CloseRange, 0.25f);
    // 8 - 8 * 0.25 is 6; after the fraction becomes -1 the same hit costs 8 + 8 = 16, which shows
    // the new fraction is the one used.
    EXPECT_EQ(ResistedDamage({8, DamageKind::CloseRange}, {resistance}), 6);
    resistance.SetPercentage(-1.0f);
    EXPECT_EQ(resistance.Kind(), DamageKind::CloseRange);
    EXPECT_EQ(resistance.Percentage(), -1.0f);
    EXPECT_EQ(ResistedDamage({8, DamageKind::CloseRange}, {resistance}), 16);
}

}  // namespace
