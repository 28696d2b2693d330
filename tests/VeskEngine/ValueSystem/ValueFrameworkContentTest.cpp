/*
 * Loads a scene and a template, written as JSON in in-memory content files, through the content
 * loader and engine, and checks how the loaded watchers react when the store changes. The fixture
 * registers the files and makes its loader the engine's scene source; a test then loads the build
 * list and scene 0, steps the world and writes values with notify on. Assets fetched by path from
 * that same loader serve as keys, so the tests and the scene's components address the same
 * entries. The last test edits the map before loading it and reads the error instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/OnValueChangeEvent.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

// A map whose watcher reacts to the star count: five or more stars make the label "rich", fewer "poor";
// the speed is mirrored into a second value, and the shield toggling on grants a star.
constexpr const char* kMap = R"({"objects": [
  {"name": "GS", "components": [{"type": "GlobalSettings", "InitValues": [
    {"type": "IntegerValue", "Index": {"asset": "values/Stars"}, "Value": 0},
    {"type": "StringValue", "Index": {"asset": "values/Label"}, "Value": "none"},
    {"type": "FloatValue", "Index": {"asset": "values/Speed"}, "Value": 1},
    {"type": "FloatValue", "Index": {"asset": "values/Mirror"}, "Value": 0},
    {"type": "BooleanValue", "Index": {"asset": "values/Shield"}, "Value": false}
  ]}]},
  {"name": "Watch", "components": [{"type": "OnValueChangeEvent", "m_bGetGlobalSettings": true, "actions": [
    {"Data": {"asset": "values/Stars"},
     "Events": [{"type": "IfConditionEvent",
       "_ifConditions": [{"type": "ValueCondition", "m_bUseGlobalSettings": true, "Index": {"asset": "values/Stars"},
                          "NumberOp": "GreaterEqual", "IntValue": 5},
                         {"type": "RandomExecutionCondition", "_executionProb": 100}],
       "_thenEvents": [{"type": "SetGlobalSettings", "Index": {"asset": "values/Label"}, "StringValue": "rich"}],
       "_elseEvents": [{"type": "SetGlobalSettings", "Index": {"asset": "values/Label"}, "StringValue": "poor"}]}],
     "IIntEvents": [{"type": "IfIntegerConditionEvent",
       "_ifConditions": [{"type": "IntCondition", "NumberOp": "Equal", "Value": 142}, {"type": "IsPositiveCondition"},
                         {"type": "BiggerThanValueIntegerCondition", "value": -5}],
       "_thenEvents": [{"type": "ClearGlobalSettings"}],
       "_elseIFEvents": [null, {"type": "IfIntegerConditionEvent",
         "_ifConditions": [{"type": "SmalerThanValueIntegerCondition", "tresholdValue": 9}]}],
       "_elseEvents": [null]}]},
    {"Data": {"asset": "values/Speed"},
     "FloatEvents": [{"type": "IfFloatConditionEvent", "_ifConditions": [{"type": "FloatCondition", "NumberOp": 4, "Value": 1}]},
                     {"type": "SetFloatGlobalSettings", "Index": {"asset": "values/Mirror"}},
                     {"type": "AddFloatGlobalSettings", "Index": {"asset": "values/Mirror"}}]},
    {"Data": {"asset": "values/Shield"},
     "BoolEvents": [{"type": "IfConditionBoolEvent",
       "_thenEvents": [{"type": "AddGlobalSettings", "Index": {"asset": "values/Stars"}, "IntValue": 1}],
       "_elseEvents": []}]},
    {"StartEvents": [{"type": "SetGlobalSettings", "Index": {"asset": "values/Label"}, "StringValue": "started"}]}
  ]}]}
]})";

// A watcher kept as a template: a copy of it must carry its own copies of the nested lists.
constexpr const char* kWatchTemplate = R"({"name": "Copy", "components": [{"type": "OnValueChangeEvent",
  "m_bGetGlobalSettings": true, "actions": [{"Data": {"asset": "values/Stars"},
    "Events": [{"type": "IfConditionEvent",
      "_ifConditions": [{"type": "ValueCondition", "m_bUseGlobalSettings": true, "Index": {"asset": "values/Stars"},
                         "NumberOp": "Greater", "IntValue": 10}],
      "_thenEvents": [{"type": "SetGlobalSettings", "Index": {"asset": "values/Mirror"}, "FloatValue": 7}]}]}]}]})";

class FrameworkContent : public ::testing::Test {
protected:
    FrameworkContent() {
        files->Add("build.json", R"({"scenes": ["scenes/map"]})");
        files->Add("scenes/map.json", kMap);
        files->Add("templates/watch.json", kWatchTemplate);
        for (const char* name : {"Stars", "Label", "Speed", "Mirror", "Shield"}) {
            // Speed and Mirror match none of the three tests and fall through to the float kind.
            // The name is wrapped in std::string because comparing a const char* with a literal
            // would compare addresses, not letters.
            const std::string kind = std::string(name) == "Stars"    ? "IntegerValueData"
                                     : std::string(name) == "Label"  ? "StringValueData"
                                     : std::string(name) == "Shield" ? "BooleanValueData"
                                                                     : "FloatValueData";
            // The maps refer to "values/Stars"; the file itself is registered as
            // "assets/values/Stars.json", with the folder and extension that references leave out.
            files->Add(std::string("assets/values/") + name + ".json", R"({"type": ")" + kind + R"("})");
        }
        world.GetEngine().SetSceneSource(&loader);
    }
    // The engine holds a plain pointer to the loader member, so it is taken back here, before any
    // member is destroyed.
    ~FrameworkContent() override { world.GetEngine().SetSceneSource(nullptr); }

    template <class T>
    std::shared_ptr<T> Asset(const std::string& path) {
        auto loaded = loader.LoadAsset<T>(path);
        // An EXPECT, because the ASSERT macros return without a value and don't compile in a
        // function that returns one. After a failure the caller still receives whatever value came
        // back.
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.value;
    }

    // Hands the error text back instead of asserting, so that a test can also inspect a load that
    // should fail. The build list must come first: scene 0 is a position in it, here "scenes/map".
    bool LoadMap(std::string& error) {
        if (auto failed = loader.LoadBuildList()) {
            error = *failed;
            return false;
        }
        return world.GetEngine().LoadSceneNow(0, error);
    }

    // Needs a loaded map, since it goes through GlobalSettings::Instance unchecked. An absent text
    // becomes "(none)", which makes a failed comparison readable and avoids dereferencing null.
    [[nodiscard]] std::string LabelText() {
        const StoredValue::TextPtr text =
            GlobalSettings::Instance->GetValue(Asset<StringValueData>("values/Label"));
        return text ? *text : "(none)";
    }

    // The loader is initialised from files, so files must stay declared above it. The world comes
    // last and is therefore destroyed first, while loader and files still exist.
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(FrameworkContent, AWatcherFromContentBranchesOnTheStarCountWithTheConditionsAndValueEvents) {
    std::string error;
    ASSERT_TRUE(LoadMap(error)) << error;
    world.Step();
    ASSERT_TRUE(GlobalSettings::Instance);
    GlobalSettings& store = *GlobalSettings::Instance;
    EXPECT_EQ(LabelText(), "started");

    auto stars = Asset<IntegerValueData>("values/Stars");
    // A count of 3 is below the condition's 5 and takes the else branch; adding 2 then gives
    // exactly 5, which shows that the limit itself already counts as rich.
    store.SetValue(stars, 3, true);
    EXPECT_EQ(LabelText(), "poor");
    store.AddValue(stars, 2, true);
    EXPECT_EQ(LabelText(), "rich");

    // The order of the two mirror events shows in the result: adding first and setting afterwards
    // would leave 2.5 instead of 5.
    store.SetValue(Asset<FloatValueData>("values/Speed"), 2.5f, true);
    EXPECT_EQ(store.GetValue(Asset<FloatValueData>("values/Mirror")), 5.0f) << "set to 2.5, then 2.5 added";

    // Switching the shield on runs the then list, which adds one star to the 5 already there.
    // Switching it off reaches an empty else list, so the count stays 6.
    store.SetValue(Asset<BooleanValueData>("values/Shield"), true, true);
    EXPECT_EQ(store.GetValue(stars), 6);
    store.SetValue(Asset<BooleanValueData>("values/Shield"), false, true);
    EXPECT_EQ(store.GetValue(stars), 6);
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();

    // The integer branch's then list holds a plain-only event: it loaded, and fails only once reached.
    try {
        // The integer branch asks for a count equal to 142, so 3, 5 and 6 never reached its then
        // list. The exception passes out through SetValue to this caller.
        store.SetValue(stars, 142, true);
        ADD_FAILURE() << "the branch ran a plain-only event through the integer kind";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "IfIntegerConditionEvent: slot 0 of _thenEvents holds a ClearGlobalSettings, which is not an "
            "integer event");
    }
}

TEST_F(FrameworkContent, ACopyOfAWatcherTemplateRunsItsOwnCopyOfTheNestedLists) {
    std::string error;
    ASSERT_TRUE(LoadMap(error)) << error;
    auto templ = loader.LoadTemplate("watch");
    ASSERT_TRUE(templ) << templ.error;
    engine::Object& copy = world.GetEngine().Instantiate(*templ.value);
    world.Step();
    GlobalSettings& store = *GlobalSettings::Instance;
    auto mirror = Asset<FloatValueData>("values/Mirror");

    // The copy asks for more than 10, so 11 triggers it. The scene's own watcher reacts to the
    // same change but writes only the label, so the 7 in Mirror must come from the copy.
    store.SetValue(Asset<IntegerValueData>("values/Stars"), 11, true);
    EXPECT_EQ(store.GetValue(mirror), 7.0f);

    const auto* original = templ.value->GetComponent<OnValueChangeEvent>();
    const auto* copied = copy.GetComponent<OnValueChangeEvent>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->actions.size(), 1u);
    // Pointers are compared, not contents: an event shared with the template would make the two
    // equal.
    EXPECT_NE(copied->actions[0].Events[0].get(), original->actions[0].Events[0].get());
    EXPECT_EQ(copied->actions[0].Data, original->actions[0].Data) << "definitions are shared, never copied";
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST_F(FrameworkContent, AMisspeltFieldNameIsALoadErrorThatSaysWhere) {
    std::string map = kMap;
    const std::string exact = R"("tresholdValue")";
    // The quotes belong to the search text, so the whole field name is matched. If the map stopped
    // using that name, find would give npos and replace would throw.
    map.replace(map.find(exact), exact.size(), R"("thresholdValue")");
    files->Add("scenes/map.json", map);
    std::string error;
    EXPECT_FALSE(LoadMap(error));
    EXPECT_NE(error.find("content/scenes/map.json"), std::string::npos) << error;
    // The nested event sits at position 1 because the null before it still counts as position 0.
    EXPECT_NE(error.find("/_elseIFEvents/1/_ifConditions/0"), std::string::npos) << error;
    EXPECT_NE(error.find("thresholdValue"), std::string::npos) << error;
}

}  // namespace
}  // namespace VeskValueSystem::testing
