/*
 * Drives the content loader with inline scene text and compares what lands in the fields of an
 * Everything component with what the text spelled. The path is the same throughout: JSON goes in,
 * the loader builds objects and components, and the test fetches a component by object name and
 * reads its members. Build, Get, files, loader and scene come from the MemoryLoader base. The
 * table-driven test calls the loader directly and gives each row a Scene of its own, so that
 * objects from one row cannot answer for another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::testing {
namespace {

class ContentFieldKinds : public MemoryLoader {
protected:
    // Runs before each test, so the level is there when a field asks for it. Content refers to it
    // as "levels/one", without the assets folder or the file extension.
    void SetUp() override { files->Add("assets/levels/one.json", R"({"type": "Level", "title": "One"})"); }
};

// The values are picked to expose a wrong conversion: 4294967295 fits an unsigned 32-bit field but
// not a signed one, and "opt" and "optEmpty" set empty text against null.
TEST_F(ContentFieldKinds, EveryKindLoadsFromItsJsonSpelling) {
    Build(R"({"objects": [
        {"name": "Target", "components": [{"type": "Lane"}]},
        {"name": "A", "components": [{"type": "Everything",
            "b": true, "i": -42, "mask": 4294967295, "f": 1.25, "d": 0.1, "s": "hello",
            "opt": "", "optEmpty": null,
            "speed": "Crazy", "phases": ["Awake", "Update"],
            "color": "#FF800040", "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3}, "q": 90,
            "curve": [[0, 0], [1, 10]],
            "ints": [1, 2, 3], "triple": [0.5, 1.5, 2.5], "flags": [true, false, true],
            "wave": {"pause": 2, "every": 0.25, "entries": [{"count": 3}, {"enemy": null}]},
            "waves": [{"pause": 1}, {}],
            "level": {"asset": "levels/one"},
            "object": {"object": "Target"},
            "lane": {"object": "Target"},
            "single": {"type": "LogEvent", "text": "only"},
            "floats": [{"type": "ScaleEvent", "factor": 2}],
            "onDone": []
        }]}
    ]})");
    const auto& e = Get<Everything>("A");
    EXPECT_TRUE(e.b);
    EXPECT_EQ(e.i, -42);
    EXPECT_EQ(e.mask, 4294967295u);
    EXPECT_FLOAT_EQ(e.f, 1.25f);
    EXPECT_DOUBLE_EQ(e.d, 0.1);
    EXPECT_EQ(e.s, "hello");
    ASSERT_TRUE(e.opt.has_value()) << "empty text is text, not absence";
    EXPECT_EQ(*e.opt, "");
    EXPECT_FALSE(e.optEmpty.has_value()) << "null is absence";
    EXPECT_EQ(e.speed, Speed::Crazy);
    // "Awake" contributes 1 and "Update" contributes 4, so the list reads as 5.
    EXPECT_EQ(static_cast<unsigned>(e.phases), 1u | 4u) << "a list of names or-s the flags";
    // Eight hex digits are read as red, green, blue, alpha: FF is 255/255, 80 is 128/255, 00 is 0
    // and 40 is 64/255.
    EXPECT_EQ(e.color, (Color{1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f}));
    EXPECT_EQ(e.v2, (Vector2{1, 2}));
    EXPECT_EQ(e.v3, (Vector3{1, 2, 3}));
    // A bare number is an angle in degrees about z. The tolerance absorbs the rounding of going
    // through a rotation and back.
    EXPECT_NEAR(e.q.ZDegrees(), 90.0f, 1e-4f);
    // Each key is a [time, value] pair. Halfway between equal-sloped keys the curve is at the
    // mean, (0 + 10) / 2, so this checks the keys and says nothing about the slopes chosen for
    // them.
    EXPECT_FLOAT_EQ(e.curve.Evaluate(0.5f), 5.0f);
    EXPECT_EQ(e.ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.triple, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(e.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e.wave.pause, 2);
    EXPECT_FLOAT_EQ(e.wave.every, 0.25f);
    ASSERT_EQ(e.wave.entries.size(), 2u);
    EXPECT_EQ(e.wave.entries[0].count, 3);
    EXPECT_EQ(e.wave.entries[1].count, 1) << "a record's missing fields keep their defaults";
    ASSERT_EQ(e.waves.size(), 2u);
    EXPECT_EQ(e.waves[0].pause, 1);
    // The second wave is an empty object, so its pause is the record's own default of 5 and not
    // the 1 of the wave before it.
    EXPECT_EQ(e.waves[1].pause, 5);
    ASSERT_TRUE(e.level);
    EXPECT_EQ(e.level->title, "One");
    EXPECT_EQ(e.object.Get(), scene.Find("Target"));
    // The text names just the object; the Lane on it is picked by the class the field refers to.
    EXPECT_EQ(e.lane.Get(), scene.Find("Target")->GetComponent<Lane>());
    // The pointer cast is asserted first because the reference cast below throws when the class is
    // another one.
    ASSERT_NE(dynamic_cast<LogEvent*>(e.single.get()), nullptr);
    EXPECT_EQ(dynamic_cast<LogEvent&>(*e.single).text, "only");
    ASSERT_EQ(e.floats.size(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<ScaleEvent&>(*e.floats[0]).factor, 2.0f);
    EXPECT_TRUE(e.onDone.Empty());
}

// The component gives nothing but its type, so each value checked here comes from the class
// itself. A changed default in Everything has to be changed here too.
TEST_F(ContentFieldKinds, MissingFieldsKeepTheirInClassDefaults) {
    Build(R"({"objects": [{"name": "A", "components": [{"type": "Everything"}]}]})");
    const auto& e = Get<Everything>("A");
    EXPECT_FALSE(e.b);
    EXPECT_EQ(e.i, 7);
    EXPECT_EQ(e.mask, 0xFFFFFFFFu);
    EXPECT_EQ(e.s, "default");
    EXPECT_FALSE(e.opt.has_value());
    EXPECT_EQ(e.speed, Speed::Slow);
    EXPECT_EQ(e.color, Color{});
    EXPECT_TRUE(e.curve.Keys().empty());
    EXPECT_FALSE(e.level);
    EXPECT_FALSE(e.object);
    EXPECT_EQ(e.single, nullptr);
    EXPECT_TRUE(e.IsEnabled());
}

// A null entry takes up a place, so the indices after it match the text: four entries give four
// slots, with the ActivateEvent at index 2. The nested "then" list follows the same rule.
TEST_F(ContentFieldKinds, PolymorphicListsKeepTheirEmptySlots) {
    Build(R"({"objects": [{"name": "A", "components": [{"type": "Everything",
        "events": [
            {"type": "LogEvent", "text": "first"},
            null,
            {"type": "ActivateEvent", "invert": true, "target": {"object": "A"},
             "then": [null, {"type": "LogEvent", "text": "inner"}]},
            null
        ]}]}]})");
    const auto& events = Get<Everything>("A").events;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(dynamic_cast<LogEvent&>(*events[0]).text, "first");
    EXPECT_EQ(events[1], nullptr);
    EXPECT_EQ(events[3], nullptr);
    auto* activate = dynamic_cast<ActivateEvent*>(events[2].get());
    ASSERT_NE(activate, nullptr) << "one class may serve several interfaces";
    EXPECT_TRUE(activate->invert);
    // The target is the object that owns this component, so a reference may lead back to the
    // object being described.
    EXPECT_EQ(activate->target.Get(), scene.Find("A"));
    ASSERT_EQ(activate->then.size(), 2u);
    EXPECT_EQ(activate->then[0], nullptr);
    EXPECT_EQ(dynamic_cast<LogEvent&>(*activate->then[1]).text, "inner");
}

TEST_F(ContentFieldKinds, OtherSpellingsOfValuesAreAccepted) {
    // A row holds a fragment of JSON members and the check to run on the component built from it.
    struct Case {
        const char* fields;
        std::function<void(const Everything&)> check;
    };
    // Rows without a note of their own cover enums given by number, flags given as a number or a
    // single name, and a whole number written as 3.0. The lowest int is spelled -2147483647 - 1
    // because 2147483648 does not fit an int before the minus sign is applied.
    const Case cases[] = {
        {R"("color": [0.5, 0.25, 1])",
         [](const Everything& e) {
             EXPECT_EQ(e.color, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
         }},
        {R"("color": {"g": 0, "a": 0.5})",
         [](const Everything& e) {
             // Red and blue are left out and come out as 1, not 0.
             EXPECT_EQ(e.color, (Color{1.0f, 0.0f, 1.0f, 0.5f}));
         }},
        {R"("color": "#00ff00")",
         [](const Everything& e) {
             // Six digits leave out alpha, which is then fully opaque.
             EXPECT_EQ(e.color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
         }},
        {R"("v2": {"x": 3})",
         [](const Everything& e) {
             // Vectors differ from colors here: a missing component is 0.
             EXPECT_EQ(e.v2, (Vector2{3, 0}));
         }},
        {R"("v3": [1, 2])",
         [](const Everything& e) {
             EXPECT_EQ(e.v3, (Vector3{1, 2, 0}));
         }},
        {R"("speed": 1)", [](const Everything& e) { EXPECT_EQ(e.speed, Speed::Fast); }},
        {R"("phases": 6)", [](const Everything& e) { EXPECT_EQ(static_cast<unsigned>(e.phases), 6u); }},
        {R"("phases": "Start")", [](const Everything& e) { EXPECT_EQ(e.phases, Phase::Start); }},
        {R"("i": 3.0)", [](const Everything& e) { EXPECT_EQ(e.i, 3); }},
        {R"("i": -2147483648)", [](const Everything& e) { EXPECT_EQ(e.i, -2147483647 - 1); }},
        {R"("curve": {"keys": [{"time": 0, "value": 1, "outTangent": 2}, {"time": 1, "value": 3, "inTangent": 2}]})",
         [](const Everything& e) { EXPECT_FLOAT_EQ(e.curve.Evaluate(0.5f), 2.0f); }},
        {R"("curve": [[1, 3, 2, 2], [0, 1, 2, 2]])",
         [](const Everything& e) {
             EXPECT_FLOAT_EQ(e.curve.Evaluate(0.25f), 1.5f) << "keys are put in time order";
         }},
        {R"("s": "", "opt": "x")",
         [](const Everything& e) {
             // The class default is "default", so empty text has to overwrite it and not count as
             // missing.
             EXPECT_EQ(e.s, "");
             EXPECT_EQ(e.opt, "x");
         }},
        {R"("enabled": false)", [](const Everything& e) { EXPECT_FALSE(e.IsEnabled()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Scene fresh("test", 0);
        std::string error;
        // The fragment is spliced in after the type member, and the tail closes the component, its
        // list, the object, the object list and the root.
        const std::string text =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Everything", )") + c.fields +
            "}]}]}";
        // A row that fails to load ends the whole test, since the check below would have no object
        // to look at.
        ASSERT_TRUE(loader.BuildSceneFromText(text, "content/scenes/test.json", fresh, error)) << error;
        c.check(*fresh.Find("A")->GetComponent<Everything>());
    }
}

TEST_F(ContentFieldKinds, ObjectMembersSetNameTagLayerActivityAndTransform) {
    Build(R"({"objects": [
        {"name": "Gate", "tag": "Obstacle", "layer": 31, "active": false,
         "transform": {"position": [1, 2, 3], "rotation": -45, "scale": [2, 4]},
         "children": [{"name": "Child", "transform": {"scale": 3}}]}
    ]})");
    const Object& gate = *scene.Find("Gate");
    EXPECT_EQ(gate.Tag(), "Obstacle");
    EXPECT_EQ(gate.Layer(), 31);
    EXPECT_FALSE(gate.ActiveSelf());
    EXPECT_EQ(gate.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(gate.GetTransform().LocalRotation().ZDegrees(), -45.0f, 1e-4f);
    EXPECT_EQ(gate.GetTransform().LocalScale(), (Vector3{2, 4, 1})) << "a two-number scale keeps z at 1";
    // A single number scales all three axes, z included. The value is local, so the parent's scale
    // of 2 and 4 does not enter into it.
    EXPECT_EQ(scene.Find("Gate/Child")->GetTransform().LocalScale(), (Vector3{3, 3, 3}));
    // The tag is not inherited: the parent is an "Obstacle", yet the child has the default.
    EXPECT_EQ(scene.Find("Gate/Child")->Tag(), "Untagged");
}

}  // namespace
}  // namespace engine::testing
