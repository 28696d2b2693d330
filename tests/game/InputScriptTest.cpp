/*
 * Checks how a JSON input script becomes a list of timed actions, and how a bad one is refused.
 * Both ReadInputScript, which takes text, and LoadInputScript, which takes a path, return a
 * variant: an InputScript on success or one line of error text. Each test therefore asserts which
 * alternative it got before taking the value out. The cases sit in tables, and two small helpers
 * build the expected actions for comparison with those read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "game/InputScript.h"

namespace gatewatch {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScriptAction and outside the unnamed one below. Without it a failed comparison would print the
// actions as raw bytes.
void PrintTo(const ScriptAction& a, std::ostream* os) {
    *os << "/" << a.index << " at " << a.at << " " << ToString(a.kind) << " ";
    // Only one half of a target means anything, the path or the point, and isObject tells which.
    if (a.target.isObject)
        *os << '"' << a.target.object << '"';
    else
        *os << "[" << a.target.x << ", " << a.target.y << "]";
}

namespace {

// The index is the entry's place in the script's list, counted from 0, the same number that opens
// the JSON paths in the error messages. The object path stays empty for a point.
ScriptAction AtPoint(std::size_t index, double at, ScriptActionKind kind, double x, double y) {
    return {at, kind, ScriptTarget{false, x, y, ""}, index};
}

// The mirror of AtPoint: isObject is true, the path is filled in and the unused coordinates are
// zero.
ScriptAction OnObject(std::size_t index, double at, ScriptActionKind kind, std::string path) {
    return {at, kind, ScriptTarget{true, 0.0, 0.0, std::move(path)}, index};
}

TEST(InputScript, ReadsTimedPressesReleasesClicksAndMoves) {
    using K = ScriptActionKind;
    struct Case {
        const char* name;
        std::string text;
        std::vector<ScriptAction> actions;
    };
    // The accepted edges are covered here: equal times in a row, "at" written after the action, an
    // empty list, fractional and negative pixels, and numbers with exponents (1e3 is read as
    // 1000). A coordinate of exactly 1e6 either way is still allowed, while the refusal cases
    // below use 1e7.
    const Case cases[] = {
        {"objects and a point",
         R"([{"at": 12.0, "press": {"object": "Barracks/Crossbow Barracks"}},
             {"at": 12.1, "release": {"object": "Barracks/Crossbow Barracks"}},
             {"at": 30, "click": [640, 360]}])",
         {OnObject(0, 12.0, K::Press, "Barracks/Crossbow Barracks"),
          OnObject(1, 12.1, K::Release, "Barracks/Crossbow Barracks"), AtPoint(2, 30.0, K::Click, 640, 360)}},
        {"a drag: the time may repeat and the action may come before its time",
         R"([{"at": 0, "press": [10.5, 20]}, {"move": [-15, 800], "at": 0}, {"at": 0.25, "release": [-15, 800]}])",
         {AtPoint(0, 0.0, K::Press, 10.5, 20), AtPoint(1, 0.0, K::Move, -15, 800),
          AtPoint(2, 0.25, K::Release, -15, 800)}},
        {"a script that does nothing", "[]", {}},
        {"a point at the edge of how far off the screen it may be",
         R"([{"at": 1e3, "move": [1e6, -1e6]}])",
         {AtPoint(0, 1000.0, K::Move, 1e6, -1e6)}},
    };
    for (const Case& c : cases) {
        auto read = ReadInputScript(c.text, "script.json");
        // The streamed message is evaluated only when the assertion fails, that is, when the
        // variant does hold a string. On success std::get<std::string> is never reached, where it
        // would throw.
        ASSERT_TRUE(std::holds_alternative<InputScript>(read))
            << c.name << ": " << std::get<std::string>(read);
        EXPECT_EQ(std::get<InputScript>(read).actions, c.actions) << c.name;
        // The name is kept just as it was passed in, because later messages about the script quote
        // it.
        EXPECT_EQ(std::get<InputScript>(read).file, "script.json");
    }
}

// Each error is compared as a whole line, so its wording, the path and the name in front are all
// fixed by these cases. Changing a message in the reader means changing it here too.
TEST(InputScript, RefusesABadFileWithOneLineNamingTheFileAndTheJsonPath) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Some positions can be worked out by hand. The unclosed list is 27 characters long, so its
    // end is reported at column 28. In the nesting case the outer list and its object take two
    // levels and the fifteen inner lists bring it to 17, one past the limit of 16. In the case of
    // times 2, 2 and 1.5, the repeated 2 passes and only the third entry, /2, is refused. In the
    // last case the key holds a slash and a newline: the pointer writes the slash as ~1, the
    // message leaves it as it is, and both show the newline as \x0A.
    const Case cases[] = {
        // Not JSON, or JSON the engine's reader refuses as it refuses it in content.
        {"[{\"at\": 1, \"click\": [1, 2]}",
         "s.json: parse error at line 1, column 28: syntax error while "
         "parsing array - unexpected end of input; expected ']'"},
        {R"([{"at": 1, "at": 2, "click": [1, 2]}])",
         "s.json: /0/at: the key \"at\" appears twice in one object"},
        {R"([{"at": 1, "click": [1, 2], "click": [3, 4]}])",
         "s.json: /0/click: the key \"click\" appears twice in one object"},
        {"[{\"at\": 1, \"click\": " + std::string(15, '[') + std::string(15, ']') + "}]",
         "s.json: /0/click/0/0/0/0/0/0/0/0/0/0/0/0/0/0: the JSON nests deeper than 16 levels"},
        {R"([{"at": 1e400, "click": [1, 2]}])", "s.json: /0/at: number overflow parsing '1e400'"},
        // The shape of the list and its entries.
        {R"({"at": 1, "click": [1, 2]})",
         "s.json: expected a list of actions [{\"at\": seconds, \"click\": [x, y]}, ...], got an object"},
        {R"([{"at": 1, "click": [1, 2]}, 3])",
         "s.json: /1: expected an action {\"at\": seconds, \"<action>\": target}, got a number"},
        {R"([{"at": 1, "tap": [1, 2]}])",
         "s.json: /0/tap: unknown action \"tap\" (press, release, click or move)"},
        {R"([{"at": 1}])", "s.json: /0: the action needs one of press, release, click or move"},
        {R"([{"at": 1, "press": [1, 2], "release": [1, 2]}])",
         "s.json: /0/release: a second action in one entry (it has \"press\" already)"},
        // Times.
        {R"([{"click": [1, 2]}])", "s.json: /0: the action needs \"at\" (its time in seconds)"},
        {R"([{"at": "1", "click": [1, 2]}])", "s.json: /0/at: expected a time in seconds, got a string"},
        {R"([{"at": true, "click": [1, 2]}])",
         "s.json: /0/at: expected a time in seconds, got true or false"},
        {R"([{"at": -0.5, "click": [1, 2]}])",
         "s.json: /0/at: the time -0.5 is negative (times are seconds from the start of the run)"},
        {R"([{"at": 2, "click": [1, 2]}, {"at": 2, "move": [1, 2]}, {"at": 1.5, "click": [1, 2]}])",
         "s.json: /2/at: the time 1.5 comes before 2, the time of the action before it (actions are listed "
         "in time order)"},
        // Points.
        {R"([{"at": 1, "click": [1]}])",
         "s.json: /0/click: expected a point [x, y] of two numbers, got a list of 1"},
        {R"([{"at": 1, "click": [1, 2, 3]}])",
         "s.json: /0/click: expected a point [x, y] of two numbers, got a list of 3"},
        {R"([{"at": 1, "click": [1, "2"]}])",
         "s.json: /0/click/1: expected a number of pixels, got a string"},
        {R"([{"at": 1, "move": [[1, 2], 3]}])",
         "s.json: /0/move/0: expected a number of pixels, got a list of 2"},
        {R"([{"at": 1, "click": [1e7, 2]}])",
         "s.json: /0/click/0: 10000000 pixels is too far off the screen (at most 1000000 either way)"},
        {R"([{"at": 1, "click": "Canvas/Start"}])",
         "s.json: /0/click: expected a point [x, y] or {\"object\": \"path\"}, got a string"},
        // Objects.
        {R"([{"at": 1, "press": {"object": 7}}])",
         "s.json: /0/press/object: expected a scene object path, got a number"},
        {R"([{"at": 1, "press": {"object": ""}}])", "s.json: /0/press/object: the object path is empty"},
        {R"([{"at": 1, "press": {}}])",
         "s.json: /0/press: the target needs \"object\" (a scene object path)"},
        {R"([{"at": 1, "press": {"object": "A", "name": "B"}}])",
         "s.json: /0/press/name: a target has no member \"name\" (it is a point [x, y] or {\"object\": "
         "\"path\"})"},
        // What the file holds is shown on one line, escaped, and its path as a JSON pointer.
        {"[{\"at\": 1, \"a/b\\n\": [1, 2]}]",
         "s.json: /0/a~1b\\x0A: unknown action \"a/b\\x0A\" (press, release, click or move)"},
    };
    for (const Case& c : cases) {
        auto read = ReadInputScript(c.text, "s.json");
        // An ASSERT, because std::get on the next line would throw if the text had been accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
        EXPECT_EQ(std::get<std::string>(read), c.error) << c.text;
    }
}

// Covers what reading from disk adds to parsing: the path goes in front of every error, and a path
// that is absent or is a folder gets a message of its own.
TEST(InputScript, ReadsTheFileItIsGivenAndNamesOneThatIsNotThere) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gatewatch-input-script-" + std::to_string(::getpid()));
    // A failed ASSERT leaves the test before the removal at its end, so a folder from an earlier
    // run with the same process id may still be here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.json").string();
    // The stream is a temporary that is destroyed at the end of the statement, so the text is
    // flushed and the file closed before it is loaded.
    std::ofstream(good) << R"([{"at": 1, "click": {"object": "Canvas/Start Panel/Start"}}])";
    const std::string bad = (folder / "bad.json").string();
    std::ofstream(bad) << R"([{"at": 1, "click": {"object": ["Canvas"]}}])";

    auto read = LoadInputScript(good);
    ASSERT_TRUE(std::holds_alternative<InputScript>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<InputScript>(read).actions,
              (std::vector{OnObject(0, 1.0, ScriptActionKind::Click, "Canvas/Start Panel/Start")}));
    // The whole path is kept as the script's name, not just good.json.
    EXPECT_EQ(std::get<InputScript>(read).file, good);

    // Three ways to be refused: a file that opens but holds a bad target, a path where nothing
    // exists, and a folder, which exists but cannot be read as a script. Only the first error
    // carries a JSON path, since the other two stop before any parsing.
    const std::pair<std::string, std::string> refused[] = {
        {bad, bad + ": /0/click/object: expected a scene object path, got a list of 1"},
        {(folder / "missing.json").string(), (folder / "missing.json").string() + ": no such file"},
        {folder.string(), folder.string() + ": not a regular file"},
    };
    for (const auto& [path, error] : refused) {
        auto result = LoadInputScript(path);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << path;
        EXPECT_EQ(std::get<std::string>(result), error);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gatewatch
