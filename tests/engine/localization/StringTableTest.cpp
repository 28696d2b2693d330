/*
 * Checks how StringTable::Parse turns JSON text into entries and what it reports when it refuses.
 * The first test reads one good table back by position, by key, by id and by locale. The other two
 * feed in bad text and compare the whole error, which starts with the path passed as the third
 * argument and goes on with a JSON Pointer where a spot in the tree is at fault. The JSON itself
 * is passed in as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/localization/StringTable.h"

namespace engine::testing {
namespace {

TEST(StringTable, ReadsEntriesInFileOrderWithTheirTextsAndNumbers) {
    std::string error;
    const auto table = StringTable::Parse("MainMenuTable", R"({"entries": {
        "button-start": {"en": "Start", "de": "Los"},
        "GAME_WON": {"$id": 3, "en": "Victory!", "ja": "勝利"},
        "empty": {}
    }})",
                                          "content/strings/MainMenuTable.json", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Name(), "MainMenuTable");
    ASSERT_EQ(table->Entries().size(), 3u);
    EXPECT_EQ(table->Entries()[0].key, "button-start");
    EXPECT_EQ(table->Entries()[1].key, "GAME_WON");
    EXPECT_EQ(table->Entries()[2].key, "empty");

    // Find has two forms, by key and by id, and both give a null pointer for an entry that is not
    // there.
    const StringTable::Entry* start = table->Find("button-start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->id.has_value());
    EXPECT_EQ(*StringTable::TextFor(*start, "de"), "Los");
    // A locale the entry lacks gives a null pointer, so callers must test the result before they
    // dereference it. The lines that dereference at once ask for texts known to be there.
    EXPECT_EQ(StringTable::TextFor(*start, "fr"), nullptr);
    EXPECT_EQ(table->Find(3), table->Find("GAME_WON"));
    EXPECT_EQ(*StringTable::TextFor(*table->Find(3), "ja"), "勝利");
    EXPECT_EQ(table->Find(4), nullptr);
    EXPECT_EQ(table->Find("Button-Start"), nullptr) << "keys are case-sensitive";
    EXPECT_EQ(table->ToString(), "MainMenuTable (3 entries)");
}

TEST(StringTable, ABadFileIsAnErrorNamingTheFileAndTheEntry) {
    using namespace std::string_literals;
    struct Case {
        // Held as a std::string and not a C string because one case has a NUL byte in the middle.
        // Its s suffix keeps the literal's full length; a plain pointer would cut the text off at
        // that byte and leave valid JSON.
        std::string text;
        const char* error;  // after "content/strings/T.json: "
    };
    // In a JSON Pointer "~" is written "~0" and "/" is written "~1", so the key "a/b~" shows up as
    // "a~1b~0" and cannot be mistaken for two steps of the path.
    const Case cases[] = {
        {R"([1])", R"(expected an object {"entries": {...}}, got a list)"},
        {R"({})", R"(a string table needs "entries")"},
        {R"({"entries": {}, "extra": 1})", R"(/extra: a string table has no member "extra")"},
        {R"({"entries": []})", "/entries: expected an object of entries by key, got a list"},
        {R"({"entries": {"a": "Start"}})",
         R"(/entries/a: expected an object of texts by locale code, got the text "Start")"},
        {R"({"entries": {"a": {"en": "x", "de": 3}}})", "/entries/a/de: expected a text, got 3"},
        {R"({"entries": {"a/b~": {"de": null}}})", "/entries/a~1b~0/de: expected a text, got null"},
        {R"({"entries": {"": {}}})", "/entries/: an entry needs a key"},
        {R"({"entries": {"a": {"": "x"}}})", "/entries/a/: an empty locale code"},
        {R"({"entries": {"a": {"$id": -1}}})", "/entries/a/$id: expected a whole number from 0, got -1"},
        {R"({"entries": {"a": {"$id": 1.5}}})", "/entries/a/$id: expected a whole number from 0, got 1.5"},
        {R"({"entries": {"a": {"$id": 1}, "b": {"$id": 1}}})",
         R"(/entries/b/$id: the id 1 is already used by "a")"},
        // A key given twice would replace a translation or a whole entry with the later one.
        {R"({"entries": {"a": {"en": "x", "en": "y"}}})",
         R"(/entries/a/en: the key "en" appears twice in one object)"},
        {R"({"entries": {"a": {}, "a": {}}})", R"(/entries/a: the key "a" appears twice in one object)"},
        {R"({"entries": {"a": {"$id": 1, "en": "x", "$id": 2}}})",
         R"(/entries/a/$id: the key "$id" appears twice in one object)"},
        {R"({"entries": {}, "entries": {"a": {"en": "x"}}})",
         R"(/entries: the key "entries" appears twice in one object)"},
        {R"({"entries": {"a": {"$id": 1e400}}})", "/entries/a/$id: number overflow parsing '1e400'"},
        // The reader would stop at a NUL byte and never see the entries after it.
        {"{\"entries\": {\"a\": {\"en\": \"x\"}}}\0, \"b\": {}}"s,
         "line 1, column 32: a NUL byte, which is not JSON text"},
        // A byte that is not UTF-8 is quoted as \xNN.
        {"{\"entries\": {\"a\": {\"en\": \"\xFF\"}}}",
         "parse error at line 1, column 27: syntax error while parsing value - invalid string: ill-formed "
         "UTF-8 "
         "byte; last read: '\"\\xFF'"},
        {R"({"entries": {"a": {"en": "x"})",
         "parse error at line 1, column 30: syntax error while parsing object - "
         "unexpected end of input; expected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(StringTable::Parse("T", c.text, "content/strings/T.json", error));
        EXPECT_EQ(error, std::string("content/strings/T.json: ") + c.error);
    }
}

TEST(StringTable, DeepNestingIsRefusedBeforeItCostsStack) {
    const std::string deep =
        R"({"entries": {"a": {"en": )" + std::string(100000, '[') + std::string(100000, ']') + "}}}";
    std::string error;
    EXPECT_FALSE(StringTable::Parse("T", deep, "content/strings/T.json", error));
    // The root object is level 1, "entries" level 2, "a" level 3 and the first "[" level 4, which
    // is where this path points. Each "/0" goes one level deeper, so the 13 rounds of the loop
    // lead from level 4 to level 17.
    std::string path = "/entries/a/en";
    for (int level = 4; level < 17; ++level) path += "/0";  // the 17th level is the one refused
    EXPECT_EQ(error, "content/strings/T.json: " + path + ": the JSON nests deeper than 16 levels");
}

}  // namespace
}  // namespace engine::testing
