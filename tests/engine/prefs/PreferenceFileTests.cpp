/*
 * Checks the preference text format in both directions: what Serialise writes must come back from
 * Parse bit for bit, and damaged text must be refused with an error that says what is wrong.
 * AwkwardEntries feeds the round-trip and truncation tests, while FileWith wraps hand-written
 * entries in a plausible frame for the rejection and garbage tests. SameEntries judges equality,
 * since an ordinary float comparison finds NaN unequal to itself and -0.0 equal to 0.0. Everything
 * happens on strings in memory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/prefs/PreferenceFile.h"

namespace engine::testing {
namespace {

// Gives floats that a literal cannot spell, such as a NaN with chosen payload bits. For an
// ordinary value, 0x3F800000 gives 1.0f.
float FromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Keys and values a player's data could hold that a careless format would mangle.
PreferenceEntries AwkwardEntries() {
    using Text = std::optional<std::string>;
    PreferenceEntries entries;
    // The empty string is a legal key and has to survive like any other.
    entries.emplace("", 1);
    entries.emplace(" ", std::numeric_limits<std::int32_t>::min());
    entries.emplace("quote\"and\\backslash", std::numeric_limits<std::int32_t>::max());
    entries.emplace("new\nline\ttab\r", -1);
    // The lengths 10 and 3 are needed: built from the bare literals, the strings would stop at the
    // NUL and hold only "nul" and "a".
    entries.emplace(std::string("nul\0inside", 10), Text{std::string("a\0b", 3)});
    // Sequences of two, three and four bytes, so each multi-byte length of UTF-8 occurs in a key.
    entries.emplace("\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x99\x82", Text{"\xF0\x9F\x99\x82 smile"});
    // Empty text and absent text are different values, and the format must keep them apart.
    entries.emplace("text.empty", Text{""});
    entries.emplace("text.absent", Text{});
    entries.emplace("float.negativeZero", -0.0f);
    entries.emplace("float.tenth", 0.1f);
    entries.emplace("float.max", std::numeric_limits<float>::max());
    entries.emplace("float.smallestSubnormal", std::numeric_limits<float>::denorm_min());
    entries.emplace("float.infinity", std::numeric_limits<float>::infinity());
    entries.emplace("float.minusInfinity", -std::numeric_limits<float>::infinity());
    // The three NaNs differ only in their bits: a payload, a clear quiet bit, a set sign. Decimal
    // text cannot carry that, which is why a float entry needs its bits written as well.
    entries.emplace("float.quietNanWithPayload", FromBits(0x7FC00123u));
    entries.emplace("float.signallingNan", FromBits(0x7F800001u));
    entries.emplace("float.negativeNan", FromBits(0xFFC00000u));
    return entries;
}

TEST(PreferenceFile, RoundTripsAwkwardKeysAndValuesBitForBit) {
    PreferenceEntries entries = AwkwardEntries();
    entries.emplace("text.long", std::optional<std::string>(std::string(100000, 'x')));
    const std::string text = PreferenceFile::Serialise(entries);
    const PreferenceParseResult parsed = PreferenceFile::Parse(text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_TRUE(PreferenceFile::SameEntries(*parsed.entries, entries));
    // Compared as bits because 0.0f == -0.0f holds, so a lost sign would pass a float comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.entries->at("float.negativeZero"))),
              0x80000000u);
    // Turning a signalling NaN quiet would set one more bit and give 0x7FC00001.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.entries->at("float.signallingNan"))),
              0x7F800001u);
    EXPECT_FALSE(std::get<std::optional<std::string>>(parsed.entries->at("text.absent")).has_value());
    // Writing what was read gives the same bytes: a load and save never drifts the file.
    EXPECT_EQ(PreferenceFile::Serialise(*parsed.entries), text);
}

TEST(PreferenceFile, ChecksumIsTheStandardCrc32) {
    // These nine digits are the customary check input for CRC-32. A different polynomial, bit
    // order, start value or final inversion would give another number.
    EXPECT_EQ(PreferenceFile::Crc32("123456789"), 0xCBF43926u);
}

// A file with these entries and a made-up checksum: entry problems are found before the checksum.
std::string FileWith(const std::string& entries, const std::string& checksum = "00000000") {
    // The entries go in raw, without escaping and without outer brackets, so a caller can pass
    // several joined by commas, or plain nonsense.
    return R"({"format":"gatewatch-prefs","version":1,"entries":[)" + entries + R"(],"checksum":")" +
           checksum + R"("})";
}

TEST(PreferenceFile, RejectsBadFilesNamingWhatIsWrongAndWhere) {
    const std::string validInt = R"({"key":"a","type":"int","value":1})";
    // 100 levels inside a value, far past the limit of 8 named in the expected error.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    struct Case {
        const char* name;
        std::string text;
        // Only a part of the message, searched for below; many cases give the path, such as
        // $.entries[1].type, to pin where the problem was found.
        std::string error;
    };
    // Each case breaks one rule. The integer cases step just past the range: 2147483648 is one
    // above the largest 32-bit value and -2147483649 one below the smallest, while
    // 18446744073709551615 does not fit a signed 64-bit integer either. In the float cases, bits
    // 3f800000 mean 1.0, so a value of 2.0 contradicts them; 7f800000 is infinity, which must be
    // written as null.
    const Case cases[] = {
        {"empty", "", "not valid JSON"},
        {"cut short", "{\"format\":", "not valid JSON"},
        {"trailing bytes", PreferenceFile::Serialise({{"a", 1}}) + "x", "not valid JSON"},
        {"not UTF-8", FileWith(R"({"key":")" + std::string("\xFF") + R"(","type":"int","value":1})"),
         "not valid JSON"},
        {"top is an array", "[]", "$: expected an object, found an array"},
        {"other format", R"({"format":"other","version":1,"entries":[],"checksum":"00000000"})", "$.format"},
        {"newer version", R"({"format":"gatewatch-prefs","version":2,"entries":[],"checksum":"00000000"})",
         "$.version: unsupported version 2"},
        {"no checksum", R"({"format":"gatewatch-prefs","version":1,"entries":[]})",
         "missing field \"checksum\""},
        {"unknown top field", R"({"format":"gatewatch-prefs","version":1,"entries":[],"checksum":"0","x":1})",
         "$.x: unknown field"},
        {"entries not a list",
         R"({"format":"gatewatch-prefs","version":1,"entries":{},"checksum":"00000000"})",
         "$.entries: expected an array, found an object"},
        {"checksum not hex", FileWith(validInt, "XYZ"), "$.checksum: expected 8 lower-case hex digits"},
        {"checksum wrong", FileWith(validInt, "12345678"), "$.checksum: file says \"12345678\""},
        {"entry not an object", FileWith("5"), "$.entries[0]: expected an object, found an integer"},
        {"entry without key", FileWith(R"({"type":"int","value":1})"), "$.entries[0]: missing field \"key\""},
        {"key not text", FileWith(R"({"key":3,"type":"int","value":1})"),
         "$.entries[0].key: expected a string, found an integer"},
        {"unknown type", FileWith(validInt + R"(,{"key":"b","type":"bool","value":true})"),
         "$.entries[1].type: unknown type \"bool\""},
        {"unknown entry field", FileWith(R"({"key":"a","type":"int","value":1,"note":""})"),
         "$.entries[0].note: unknown field"},
        {"field twice", FileWith(R"({"key":"a","type":"int","type":"float","value":1})"),
         "field \"type\" appears twice"},
        {"top field twice",
         R"({"format":"gatewatch-prefs","version":1,"entries":[],"entries":[],"checksum":"00000000"})",
         "field \"entries\" appears twice"},
        {"int as text", FileWith(R"({"key":"a","type":"int","value":"1"})"),
         "$.entries[0].value: expected a 32-bit integer, found a string"},
        {"int with fraction", FileWith(R"({"key":"a","type":"int","value":1.5})"),
         "found a fractional number"},
        {"int too big", FileWith(R"({"key":"a","type":"int","value":2147483648})"),
         "2147483648 is outside the 32-bit integer range"},
        {"int too small", FileWith(R"({"key":"a","type":"int","value":-2147483649})"), "outside the 32-bit"},
        {"int far too big", FileWith(R"({"key":"a","type":"int","value":18446744073709551615})"),
         "outside the 32-bit"},
        {"float without bits", FileWith(R"({"key":"f","type":"float","value":1.0})"),
         "missing field \"bits\""},
        {"float bits upper case", FileWith(R"({"key":"f","type":"float","value":1.0,"bits":"3F800000"})"),
         "$.entries[0].bits: expected 8 lower-case hex digits"},
        {"float value disagrees", FileWith(R"({"key":"f","type":"float","value":2.0,"bits":"3f800000"})"),
         "$.entries[0].value: 2.0 does not match bits \"3f800000\""},
        {"float loses minus zero", FileWith(R"({"key":"f","type":"float","value":0.0,"bits":"80000000"})"),
         "does not match bits"},
        {"infinity with a number", FileWith(R"({"key":"f","type":"float","value":1e38,"bits":"7f800000"})"),
         "expected null for a value that is not finite"},
        {"text as number", FileWith(R"({"key":"s","type":"string","value":5})"),
         "$.entries[0].value: expected a string or null, found an integer"},
        {"duplicate key", FileWith(validInt + "," + R"({"key":"a","type":"string","value":"x"})"),
         "$.entries[1].key: duplicate key \"a\" (first at $.entries[0])"},
        {"nested too deep", FileWith(R"({"key":"a","type":"int","value":)" + deep + "}"),
         "nested deeper than 8"},
    };
    for (const Case& c : cases) {
        // Puts the name of the case into any failure, as the loop shares its checks among all
        // cases.
        SCOPED_TRACE(c.name);
        const PreferenceParseResult parsed = PreferenceFile::Parse(c.text);
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(PreferenceFile, EveryTruncationIsRejectedUnlessOnlyTheLastNewlineIsGone) {
    const std::string text = PreferenceFile::Serialise(AwkwardEntries());
    // Runs from the empty text to one byte short of the whole; the whole text is left to the
    // round-trip test.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const PreferenceParseResult parsed = PreferenceFile::Parse(std::string_view(text).substr(0, length));
        // Only the last byte is gone. It carries no data, so the entries must still be complete.
        if (length + 1 == text.size()) {
            ASSERT_TRUE(parsed) << parsed.error;
            EXPECT_TRUE(PreferenceFile::SameEntries(*parsed.entries, AwkwardEntries()));
        } else {
            ASSERT_FALSE(parsed) << "a file cut to " << length << " bytes was accepted";
            // A refusal without a reason would leave nothing to log.
            ASSERT_FALSE(parsed.error.empty());
        }
    }
}

TEST(PreferenceFile, EverySingleBitFlipIsRejectedOrChangesNothing) {
    // Small, so that every bit of it can be tried: one entry of each kind the format spells differently.
    const PreferenceEntries entries = {{"a\n", -5},
                                       {"f", 0.1f},
                                       {"m", -0.0f},
                                       {"n", FromBits(0x7FC00123u)},
                                       {"s", std::optional<std::string>("\xC3\xA9\"")},
                                       {"z", std::optional<std::string>()}};
    const std::string text = PreferenceFile::Serialise(entries);
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            // Flips one bit: with bit 5, 'a' (0x61) becomes 'A' (0x41). The shift works in int,
            // hence the cast back to char.
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const PreferenceParseResult parsed = PreferenceFile::Parse(flipped);
            // Acceptance is allowed where the changed text still spells the same data; what may
            // not happen is a changed value that goes unnoticed.
            if (parsed) {
                ASSERT_TRUE(PreferenceFile::SameEntries(*parsed.entries, entries))
                    << "flipping bit " << bit << " of byte " << at << " changed the entries silently";
            }
        }
    }
}

TEST(PreferenceFile, GarbageAndHugeNestingGiveAnErrorNotACrash) {
    // A fixed seed, so a failing round fails again on the next run.
    std::mt19937 random(20240501u);
    for (int round = 0; round < 2000; ++round) {
        // The length is 0 to 199. When it is 0, an odd round yields a file with no entries and the
        // made-up checksum, which must be refused as well.
        std::string bytes(random() % 200, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        if (round % 2 == 1) bytes = FileWith(bytes);  // Garbage inside a plausible frame.
        const PreferenceParseResult parsed = PreferenceFile::Parse(bytes);
        ASSERT_FALSE(parsed);
        ASSERT_FALSE(parsed.error.empty());
    }
    // A parser that recursed once per bracket could run out of stack here. The depth limit has to
    // stop it first, and has to be the reported reason although the closing brackets are missing
    // too.
    const PreferenceParseResult deep = PreferenceFile::Parse(std::string(1'000'000, '['));
    EXPECT_FALSE(deep);
    EXPECT_NE(deep.error.find("nested deeper"), std::string::npos) << deep.error;
}

TEST(PreferenceFile, StorableTextIsExactlyValidUtf8) {
    // The last of these is the highest code point there is; adding one to it gives the last of the
    // bad strings below.
    for (const char* good :
         {"", "plain", "\xC3\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x99\x82", "\xF4\x8F\xBF\xBF"}) {
        EXPECT_TRUE(PreferenceFile::IsStorableText(good)) << good;
    }
    // A stray byte, an over-long NUL, a lone surrogate, a cut sequence, beyond U+10FFFF.
    for (const char* bad : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(PreferenceFile::IsStorableText(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine::testing
