/*
 * Feeds the content loader malformed scenes, assets, templates and build lists, and checks the
 * message as well as the failure: which file, which JSON path inside it, and what is wrong there.
 * Most tests are tables of texts and expected errors, with a loop that builds each text into a
 * scene of its own. The files a text refers to live in memory, so a test can add one, break it or
 * mend it and ask the same loader again. Several tests also check what a failure leaves behind: no
 * objects in the scene, no scenes in the build list, and nothing in the caches.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::testing {
namespace {

// Puts two good files and two broken ones within reach of the scenes under test. The loader shares
// `files` with the fixture, so what a test adds later is seen by the loader that already exists.
class BadContent : public MemoryLoader {
protected:
    // Runs before each test body on a newly made fixture, so a file that one test replaces is back
    // to this state for the next.
    void SetUp() override {
        // The two good files have different classes, which lets a test name an existing asset of
        // the wrong type. The two broken ones parse as JSON and fail on a single field, a number
        // for `title` and a string for `speed`, so their errors carry a path inside the referred
        // file.
        files->Add("assets/levels/one.json", R"({"type": "Level"})");
        files->Add("assets/modes/hard.json", R"({"type": "Mode"})");
        files->Add("assets/broken.json", R"({"type": "Level", "title": 3})");
        files->Add("templates/broken.json",
                   R"({"name": "Broken", "components": [{"type": "Enemy", "speed": "fast"}]})");
    }
};

/// A scene whose object "A" has one Everything with `fields`, next to an object "B" with a HealthBar
/// and two objects named "Twin".
std::string SceneWith(const std::string& fields) {
    // `fields` is pasted after a comma, so it must hold at least one JSON member and no trailing
    // comma. For `"b": 1` the component becomes `{"type": "Everything", "b": 1}`. It is the first
    // component of the first object, which is why the expected paths start with
    // /objects/0/components/0. B and the Twins are there as targets for references: one that is
    // found, with a HealthBar but no Lane, and one name that matches two objects.
    return R"({"objects": [{"name": "A", "components": [{"type": "Everything", )" + fields +
           R"(}]}, {"name": "B", "components": [{"type": "HealthBar"}]}, {"name": "Twin"}, {"name": "Twin"}]})";
}

// Goes through wrong types, ranges, names, references and file shapes one mistake at a time. The
// wording of the messages is part of what is tested, so rewording one in the loader means changing
// its row here.
TEST_F(BadContent, EachErrorNamesTheFileTheJsonPathAndWhatIsWrong) {
    struct Case {
        std::string text;
        // A piece the message must contain, not the whole of it. Rows that leave out the file name
        // or the front of the path still pass with any text before or after the piece.
        const char* error;
    };
    // The numbers sit just outside what the field can take. 3000000000 is above the largest int,
    // 2147483647, but is still a whole number, so the error is about range and not type. Speed
    // ends at Crazy = 2, so 3 has no name. The Phase flags are 1, 2 and 4: 8 is none of them, and
    // 13 = 8 + 4 + 1 still holds the unknown 8. The unfinished text `{"objects": [` has 13
    // characters, so its parse error is at column 14. An error inside a referred asset or template
    // gives that file first, then the place in the scene that led there.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "content/scenes/test.json: /objects/0/components/0/type: unknown type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Level"}]}]})",
         "\"Level\" is not a component class"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         "every object has its transform; set it with \"transform\""},
        {R"({"objects": [{"name": "A", "components": [{"enabled": true}]}]})",
         "content/scenes/test.json: /objects/0/components/0: a component needs a \"type\""},
        {SceneWith(R"("nope": 1)"), "/objects/0/components/0/nope: Everything has no field \"nope\""},
        {SceneWith(R"("i": "3")"), "/components/0/i: expected a whole number, got \"3\""},
        {SceneWith(R"("i": 2.5)"), "/components/0/i: expected a whole number, got 2.5"},
        {SceneWith(R"("i": 3000000000)"), "/components/0/i: 3000000000 is out of range for an int"},
        {SceneWith(R"("mask": -1)"), "/components/0/mask: -1 is out of range for an unsigned int"},
        {SceneWith(R"("f": 1e300)"), "/components/0/f: 1e+300 is out of range for a float"},
        {SceneWith(R"("b": 1)"), "/components/0/b: expected true or false, got 1"},
        {SceneWith(R"("s": null)"), "/components/0/s: expected a string, got null"},
        {SceneWith(R"("opt": 5)"), "/components/0/opt: expected a string, got 5"},
        {SceneWith(R"("speed": "Warp")"),
         "/components/0/speed: unknown Speed \"Warp\" (known: Slow, Fast, Crazy)"},
        {SceneWith(R"("speed": true)"), "/components/0/speed: expected a name or number of Speed, got true"},
        {SceneWith(R"("phases": -1)"), "/components/0/phases: -1 is out of range for Phase"},
        {SceneWith(R"("phases": ["Awake", 2])"), "/components/0/phases/1: expected a name of Phase, got 2"},
        // A number without a name would be read as whichever case the game's code falls to.
        {SceneWith(R"("speed": 3)"),
         "/components/0/speed: no Speed has the number 3 (known: Slow = 0, Fast = 1, Crazy = 2)"},
        {SceneWith(R"("speed": -1)"),
         "/components/0/speed: no Speed has the number -1 (known: Slow = 0, Fast = 1, Crazy = 2)"},
        {SceneWith(R"("speed": ["Fast", "Crazy"])"),
         "/components/0/speed: Speed is one value, not a set of flags: give one name or number"},
        {SceneWith(R"("phases": 8)"),
         "/components/0/phases: 8 is not a set of Phase flags (known: None = 0, Awake = 1, Start = 2, "
         "Update = 4)"},
        {SceneWith(R"("phases": 13)"), "/components/0/phases: 13 is not a set of Phase flags"},
        {SceneWith(R"("color": "#12345")"), "/components/0/color: expected a colour"},
        {SceneWith(R"("color": [1, 2, 0])"),
         "/components/0/color/1: a colour channel is between 0 and 1, got 2"},
        {SceneWith(R"("color": {"r": 1, "q": 0})"), "/components/0/color/q: a colour has no member \"q\""},
        {SceneWith(R"("v2": [1])"), "/components/0/v2: expected a point [x, y], got a list"},
        {SceneWith(R"("v3": [1, 2, 3, 4])"), "/components/0/v3: expected a point [x, y(, z)], got a list"},
        {SceneWith(R"("q": [0, 0, 1])"),
         "/components/0/q: expected a rotation in degrees about z, got a list"},
        {SceneWith(R"("triple": [1, 2])"), "/components/0/triple: expected a list of 3 values"},
        {SceneWith(R"("ints": [1, "two"])"), "/components/0/ints/1: expected a whole number, got \"two\""},
        {SceneWith(R"("curve": [[0]])"), "/components/0/curve/0: expected a key [time, value]"},
        {SceneWith(R"("waves": [{"pause": 1, "entries": [{"cont": 2}]}])"),
         "/components/0/waves/0/entries/0/cont: EnemyCount has no field \"cont\""},
        {SceneWith(R"("wave": [])"), "/components/0/wave: expected an object for Wave, got a list"},
        // References.
        {SceneWith(R"("object": {"object": "Lanes/Lane 9"})"),
         "content/scenes/test.json: /objects/0/components/0/object: no object \"Lanes/Lane 9\" in this "
         "scene"},
        {SceneWith(R"("object": {"object": "Twin"})"),
         "/components/0/object: the object path \"Twin\" is ambiguous: 2 objects match"},
        {SceneWith(R"("lane": {"object": "B"})"), "/components/0/lane: no Lane on object \"B\""},
        {SceneWith(R"("lane": {"object": "B", "component": "HealthBar"})"),
         "/components/0/lane: HealthBar is not a Lane"},
        {SceneWith(R"("lane": {"object": "B", "component": "Nope"})"),
         "/components/0/lane: unknown component \"Nope\""},
        {SceneWith(R"("object": {"object": "B", "component": "HealthBar"})"),
         "/components/0/object/component: a reference to an object takes no \"component\""},
        {SceneWith(R"("object": {"asset": "levels/one"})"),
         "/components/0/object: expected an object or component reference, got an asset reference"},
        {SceneWith(R"("object": {"object": "B", "template": "x"})"),
         "/components/0/object: a reference has one of \"object\" and \"template\""},
        {SceneWith(R"("object": "B")"),
         "/components/0/object: expected a reference {\"object\": path} or {\"template\": path}"},
        {SceneWith(R"("level": {"object": "B"})"),
         "/components/0/level: expected an asset reference {\"asset\": path}, got an object reference"},
        {SceneWith(R"("level": {"asset": "levels/none"})"),
         "/components/0/level: no asset \"levels/none\" (content/assets/levels/none.json: no such file)"},
        {SceneWith(R"("level": {"asset": "../secrets"})"),
         "/components/0/level/asset: bad asset path \"../secrets\": the path leaves its folder"},
        {SceneWith(R"("level": {"asset": "modes/hard"})"),
         "/components/0/level: the asset \"modes/hard\" is a Mode, not a Level"},
        {SceneWith(R"("level": {"asset": "broken"})"),
         "content/assets/broken.json: /title: expected a string, got 3 (referred to from "
         "content/scenes/test.json: "
         "/objects/0/components/0/level)"},
        {SceneWith(R"("object": {"template": "broken"})"),
         "content/templates/broken.json: /components/0/speed: expected a number, got \"fast\" (referred to "
         "from "
         "content/scenes/test.json: /objects/0/components/0/object)"},
        {SceneWith(R"("object": {"template": "missing"})"),
         "/components/0/object: no template \"missing\" (content/templates/missing.json: no such file)"},
        // Polymorphic slots.
        {SceneWith(R"("single": {"type": "ScaleEvent"})"),
         "/components/0/single/type: \"ScaleEvent\" does not implement IEvent"},
        {SceneWith(R"("single": {"type": "Lane"})"),
         "/components/0/single/type: \"Lane\" does not implement IEvent"},
        {SceneWith(R"("events": [{"text": "x"}])"),
         "/components/0/events/0: expected a \"type\" naming a class that implements IEvent"},
        {SceneWith(R"("events": [{"type": "LogEvent", "txt": "x"}])"),
         "/components/0/events/0/txt: LogEvent has no field \"txt\""},
        {SceneWith(R"("events": [3])"),
         "/components/0/events/0: expected an object whose \"type\" implements IEvent, or null, got 3"},
        // Objects and files.
        {R"({"objects": [{"components": []}]})",
         "content/scenes/test.json: /objects/0: an object needs a \"name\""},
        {R"({"objects": [{"name": "A", "layer": 32}]})", "/objects/0/layer: a layer is 0 to 31, got 32"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})",
         "/objects/0/colour: an object has no member \"colour\""},
        {R"({"objects": [{"name": "A", "transform": {"position": [0, 0], "angle": 5}}]})",
         "/objects/0/transform/angle: a transform has no member \"angle\""},
        {R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
         "/objects/0/children/0/name: expected a string, got 5"},
        {R"({"objects": {}})", "content/scenes/test.json: /objects: expected a list, got an object"},
        {R"({"object": []})", "content/scenes/test.json: /object: a scene file has no member \"object\""},
        {R"([])", "content/scenes/test.json: expected a scene {\"objects\": [...]}, got a list"},
        {R"({"objects": [)", "content/scenes/test.json: parse error at line 1, column 14"},
        {"", "content/scenes/test.json: parse error"},
        {R"({"objects": [], "x": 1e999})", "content/scenes/test.json: /x: number overflow parsing '1e999'"},
    };
    // One loader serves the whole table, so a row also shows that the failures before it did not
    // upset the loader.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new scene for each row: with a shared one, objects left by an earlier failure would be
        // blamed on a later row.
        Scene fresh("test", 0);
        std::string error;
        EXPECT_FALSE(loader.BuildSceneFromText(c.text, "content/scenes/test.json", fresh, error));
        // The full message is printed on a mismatch, since a failed search alone would not show
        // what the loader said instead.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A failed build must leave no root objects, even when the mistake sits in the last field
        // read.
        EXPECT_TRUE(fresh.Roots().empty());
    }
}

// Pins the limit from both sides: 64 nested levels get as far as the scene reader, 65 do not. It
// also checks that the limit holds inside a field and for input that never closes its lists.
TEST_F(BadContent, NestingDeeperThanTheLimitIsRefusedWhileParsing) {
    // Gives `depth` opening brackets and as many closing ones, so nested(2) is `[[]]`, a list
    // whose only element is an empty list.
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // 64 levels are still JSON the loader reads (and rejects for what they are) ...
    EXPECT_EQ(BuildError(nested(64)),
              "content/scenes/test.json: expected a scene {\"objects\": [...]}, got a list");
    // ... 65 are refused by the parser, and so is input deep enough to exhaust any recursive reader. The
    // message gives the path of the list that is one too deep.
    auto zeros = [](int count) {
        // In nested lists each step down goes to element 0, so the path grows by one "/0" per
        // level: zeros(2) is "/0/0".
        std::string path;
        for (int i = 0; i < count; ++i) path += "/0";
        return path;
    };
    // The outermost list has the empty path and counts as level 1. The list at level 65 therefore
    // lies 64 steps down, which gives 64 times "/0".
    EXPECT_EQ(BuildError(nested(65)),
              "content/scenes/test.json: " + zeros(64) + ": the JSON nests deeper than 64 levels");
    // A million open brackets with none closed give the same message as 65 levels. The limit is
    // thus met on the way down, before the missing closing brackets could be reported.
    EXPECT_EQ(BuildError(std::string(1'000'000, '[')),
              "content/scenes/test.json: " + zeros(64) + ": the JSON nests deeper than 64 levels");

    // Inside a field the limit counts from the top of the file: the file, the list of objects, the
    // object, its components and the component are five levels, the field's own list the sixth.
    std::string deepField = SceneWith(R"("ints": )" + nested(70));
    // With the `ints` list as level 6, 59 more steps reach level 65, the first one refused. The 70
    // lists of nested(70) go past that point, so the limit ends the parse and not the field's type
    // check.
    EXPECT_EQ(BuildError(deepField), "content/scenes/test.json: /objects/0/components/0/ints" + zeros(59) +
                                         ": the JSON nests deeper than 64 levels");
}

// Covers texts that a plain JSON reader could accept with a different meaning: repeated keys,
// numbers too large for a double, and NUL bytes. The whole message is compared, so the position
// must be exact and nothing may follow it.
TEST_F(BadContent, ADocumentTheJsonReaderWouldMisreadIsRefusedWithWhereItBreaks) {
    using namespace std::string_literals;
    struct Case {
        // Must be a std::string: a const char* would end at the first NUL byte and drop the part
        // these rows are about. The `s` suffix on those literals keeps the bytes after it.
        std::string text;
        const char* error;  // the whole message after "content/scenes/test.json: "
    };
    const Case cases[] = {
        // A key given twice: the reader would keep the last one, and a gate of 60 health would load at -5.
        {SceneWith(R"("i": 60, "i": -5)"),
         R"(/objects/0/components/0/i: the key "i" appears twice in one object)"},
        {R"({"objects": [{"name": "A", "components": [], "name": "B"}]})",
         R"(/objects/0/name: the key "name" appears twice in one object)"},
        {R"({"objects": [], "objects": [{"name": "A"}]})",
         R"(/objects: the key "objects" appears twice in one object)"},
        {SceneWith(R"("level": {"asset": "levels/one", "asset": "modes/hard"})"),
         R"(/objects/0/components/0/level/asset: the key "asset" appears twice in one object)"},
        {SceneWith(R"("color": {"r": 1, "r": 0})"),
         R"(/objects/0/components/0/color/r: the key "r" appears twice in one object)"},
        {R"({"objects": [{"name": "A", "a/b": 1, "a/b": 2}]})",
         R"(/objects/0/a~1b: the key "a/b" appears twice in one object)"},
        // Numbers beyond a double: the path of the value, or the line and column where nothing has one.
        {SceneWith(R"("f": 1e400)"), "/objects/0/components/0/f: number overflow parsing '1e400'"},
        {SceneWith(R"("ints": [1, -1e400])"),
         "/objects/0/components/0/ints/1: number overflow parsing '-1e400'"},
        {"1e400", "line 1, column 1: number overflow parsing '1e400'"},
        {"\n\n   1e400\n", "line 3, column 4: number overflow parsing '1e400'"},
        // A NUL byte would end the document there, and the objects after it would be lost unseen.
        {"{\"objects\": []}\0{\"objects\": [{\"name\": \"Lost\"}]}"s,
         "line 1, column 16: a NUL byte, which is not JSON text"},
        {"{\"objects\": [\n  {\"name\": \"A\0B\"}\n]}"s,
         "line 2, column 14: a NUL byte, which is not JSON text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scene fresh("test", 0);
        std::string error;
        EXPECT_FALSE(loader.BuildSceneFromText(c.text, "content/scenes/test.json", fresh, error));
        // Equality, not a search: a wrong column or an extra piece of text fails the row.
        EXPECT_EQ(error, std::string("content/scenes/test.json: ") + c.error);
        EXPECT_TRUE(fresh.Roots().empty());
    }
}

// Scenes are not the only files read: the same check must hold for the three other kinds, each
// through its own loading call.
TEST_F(BadContent, AKeyGivenTwiceIsRefusedInAssetsTemplatesAndTheBuildList) {
    // Both values are valid titles, so only the repeated key can make this load fail.
    files->Add("assets/twice.json", R"({"type": "Level", "title": "Easy", "title": "Hard"})");
    files->Add("templates/twice.json",
               R"({"name": "Raider", "components": [{"type": "Enemy", "speed": 1, "speed": 9}]})");
    // Both lists would be accepted alone. Taking either one silently would change which scenes
    // exist.
    files->Add("build.json", R"({"scenes": ["scenes/map"], "scenes": ["scenes/level-1"]})");

    // Loaded directly, the message ends after the path; the "referred to from" part appears only
    // when another file led here.
    EXPECT_EQ(loader.LoadAsset<Level>("twice").error,
              R"(content/assets/twice.json: /title: the key "title" appears twice in one object)");
    EXPECT_EQ(
        loader.LoadTemplate("twice").error,
        R"(content/templates/twice.json: /components/0/speed: the key "speed" appears twice in one object)");
    // LoadBuildList returns the error itself, or an empty optional on success, so the result is
    // compared with the message.
    EXPECT_EQ(loader.LoadBuildList(),
              R"(content/build.json: /scenes: the key "scenes" appears twice in one object)");
    // A refused build list leaves no scenes, neither the first list's nor the second's.
    EXPECT_EQ(loader.SceneCount(), 0);
    // Referred to from a scene, the asset's message says from where, and the scene is not built.
    EXPECT_EQ(
        BuildError(SceneWith(R"("level": {"asset": "twice"})")),
        "content/assets/twice.json: /title: the key \"title\" appears twice in one object (referred to from "
        "content/scenes/test.json: /objects/0/components/0/level)");
    // BuildError builds into the fixture's own `scene`, so that is the one that must still be
    // empty.
    EXPECT_TRUE(scene.Roots().empty());
}

// Messages repeat pieces of the input, which may hold stray bytes or line breaks. Such bytes must
// come out as a visible \x and two hex digits, while valid UTF-8 passes unchanged.
TEST_F(BadContent, MessagesQuotingBrokenBytesStayValidTextOnOneLine) {
    struct Case {
        std::string text;
        // Differs per row because the file name is quoted in the message too and needs the same
        // treatment as the text.
        std::string fileName;
        std::string error;
    };
    // In the first row the byte C3 is column 27, and the reader gives up at the quote after it,
    // column 28, where the sequence should have gone on. In the second, the JSON escape \n becomes
    // a real line break in the object path and is shown as \x0A, which keeps the message on one
    // line; the B after it belongs to the name. In the last row FF can start no UTF-8 sequence and
    // E2 82 is cut short by the dot, so all three bytes are escaped.
    const Case cases[] = {
        // A byte that starts no UTF-8 sequence, inside a name: the reader's own message quotes it.
        {"{\"objects\": [{\"name\": \"Caf\xC3\"}]}", "content/scenes/test.json",
         "content/scenes/test.json: parse error at line 1, column 28: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"Caf\\xC3\"'"},
        // Control characters written as JSON escapes reach the message as their bytes.
        {SceneWith(R"("object": {"object": "Lane\u0001\nB"})"), "content/scenes/test.json",
         "content/scenes/test.json: /objects/0/components/0/object: no object \"Lane\\x01\\x0AB\" in this "
         "scene"},
        // Valid UTF-8 is quoted as it is.
        {SceneWith(R"("object": {"object": "Café"})"), "content/scenes/test.json",
         "content/scenes/test.json: /objects/0/components/0/object: no object \"Café\" in this scene"},
        // A file name that is not valid UTF-8 (names on disk are bytes).
        {R"({"objects": {}})", "content/scenes/\xFFmap\xE2\x82.json",
         "content/scenes/\\xFFmap\\xE2\\x82.json: /objects: expected a list, got an object"},
    };
    for (const Case& c : cases) {
        // Traces the expected error and not the text, because the error is printable while the
        // text may hold the stray byte.
        SCOPED_TRACE(c.error);
        Scene fresh("test", 0);
        std::string error;
        EXPECT_FALSE(loader.BuildSceneFromText(c.text, c.fileName, fresh, error));
        EXPECT_EQ(error, c.error);
    }
}

// A path is judged as a whole. Two objects may share the name of a step on the way as long as the
// full path ends at exactly one object.
TEST_F(BadContent, APathThroughObjectsOfTheSameNameMustStillNameExactlyOne) {
    // Two walls of one name: only the second has a post, and the first has two gaps.
    auto sceneReferring = [](const std::string& path) {
        // The referring object A comes third and has one component, which fixes the prefix
        // /objects/2/components/0/object used for the errors below.
        return R"({"objects": [
            {"name": "Wall", "children": [{"name": "Gap"}, {"name": "Gap"}]},
            {"name": "Wall", "children": [{"name": "Post"}]},
            {"name": "A", "components": [{"type": "Everything", "object": {"object": ")" +
               path + R"("}}]}]})";
    };
    // Two walls match the first step, but only one of them has a Post, so the path is not
    // ambiguous. A search that settled on the first Wall would miss it.
    Build(sceneReferring("Wall/Post"));
    const Object* post = Get<Everything>("A").object.Get();
    // Stops the test here when the reference is empty, since the next lines follow the pointer.
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->Name(), "Post");
    EXPECT_EQ(post->GetTransform().Parent()->GetObject().Name(), "Wall");

    struct Case {
        const char* path;
        const char* error;
    };
    // "Wall/Gap" is ambiguous within a single wall, as both gaps are children of the first one.
    // "Wall/Post/Gap" does not borrow a Gap from the other wall, and a bare "Gap" finds nothing
    // because the path starts at the root objects.
    const Case cases[] = {
        {"Wall", "the object path \"Wall\" is ambiguous: 2 objects match"},
        {"Wall/Gap", "the object path \"Wall/Gap\" is ambiguous: 2 objects match"},
        {"Wall/Post/Gap", "no object \"Wall/Post/Gap\" in this scene"},
        {"Gap", "no object \"Gap\" in this scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The fixture's scene already holds the objects built above, so the failing paths get
        // scenes of their own.
        Scene fresh("test", 0);
        std::string error;
        EXPECT_FALSE(
            loader.BuildSceneFromText(sceneReferring(c.path), "content/scenes/test.json", fresh, error));
        EXPECT_EQ(error, std::string("content/scenes/test.json: /objects/2/components/0/object: ") + c.error);
    }
}

// A scene that fails late must take everything read on its behalf with it: objects, components,
// the asset, the template and the Mode they both use. A second load then has to start from
// nothing.
TEST_F(BadContent, ASceneLoadsWholeOrNotAtAll) {
    // The new level and the new template both refer to modes/hard, so one failed load pulls in a
    // shared asset by two routes.
    files->Add("assets/fresh.json", R"({"type": "Level", "mode": {"asset": "modes/hard"}})");
    files->Add("templates/fresh.json",
               R"({"name": "Fresh", "components": [{"type": "Enemy", "mode": {"asset": "modes/hard"}}]})");
    // Taken before the load and compared afterwards, because the counter is global to the program
    // and need not be zero here.
    const int liveBefore = Counted::Live();
    // Object A is sound and its references load. Only the second point of B's Lane is dangling;
    // the first one, B itself, resolves, hence index 1 in the expected path.
    const std::string text = R"({"objects": [
        {"name": "A", "components": [{"type": "Spawner", "level": {"asset": "fresh"}, "enemyTemplate": {"template": "fresh"}}]},
        {"name": "B", "components": [{"type": "HealthBar"}, {"type": "Lane", "points": [{"object": "B"}, {"object": "Nowhere"}]}]}
    ]})";
    // The dangling reference is found after the asset and the template were read.
    EXPECT_NE(BuildError(text).find("/objects/1/components/1/points/1: no object \"Nowhere\" in this scene"),
              std::string::npos);
    EXPECT_TRUE(scene.Roots().empty());
    // Each asset and component class used here holds a Counted, so one that stayed alive in a
    // cache or in the scene would leave the number above `liveBefore`.
    EXPECT_EQ(Counted::Live(), liveBefore)
        << "no object, component, asset or template of the failed load is left";

    // Nothing half-loaded was kept: loading them again gives fresh instances, each validated once.
    Build(R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "level": {"asset": "fresh"},
                                                         "enemyTemplate": {"template": "fresh"}}]}]})");
    const Spawner& spawner = Get<Spawner>("A");
    ASSERT_TRUE(spawner.level);
    // A count of 2 would mean an instance was validated again, and 0 that one was handed out
    // without being validated.
    EXPECT_EQ(spawner.level->counted.validated, 1);
    EXPECT_EQ(spawner.level->mode->counted.validated, 1);
    EXPECT_EQ(spawner.enemyTemplate->GetComponent<Enemy>()->counted.validated, 1);
    // Compares pointers: the template's Enemy and the level must share one Mode, although each
    // file names it separately.
    EXPECT_EQ(spawner.enemyTemplate->GetComponent<Enemy>()->mode, spawner.level->mode);
}

// A failure must not be remembered. The same loader is asked for the same two paths again after
// the files were replaced.
TEST_F(BadContent, AFailedTemplateOrAssetIsNotCachedAndLoadsOnceMended) {
    EXPECT_FALSE(loader.LoadTemplate("broken"));
    EXPECT_FALSE(loader.LoadAsset<Level>("broken"));
    // Adding a file under an existing path replaces it, so the loader finds the mended text at its
    // next read.
    files->Add("templates/broken.json",
               R"({"name": "Broken", "components": [{"type": "Enemy", "speed": 4}]})");
    files->Add("assets/broken.json", R"({"type": "Level", "title": "mended"})");
    auto raider = loader.LoadTemplate("broken");
    // The value is used only after this check; on a failure the test stops here and prints the
    // loader's message.
    ASSERT_TRUE(raider) << raider.error;
    EXPECT_FLOAT_EQ(raider.value->GetComponent<Enemy>()->speed, 4.0f);
    auto level = loader.LoadAsset<Level>("broken");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level.value->title, "mended");
}

}  // namespace
}  // namespace engine::testing
