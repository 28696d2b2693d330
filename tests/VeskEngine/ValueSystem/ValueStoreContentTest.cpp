/*
 * Checks the global store as content delivers it: from a scene, from a template and from a scene
 * with a faulty record. One JSON object serves as both the scene's only object and the template,
 * so the same six record slots go through both routes. Each test loads the build list and then
 * scene 0, and looks at the store through GlobalSettings::Instance, the copied object or the load
 * error. Logged messages are part of the checked result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "tests/VeskEngine/ValueSystem/ValueStoreSupport.h"

namespace VeskValueSystem::testing {
namespace {

using engine::LogLevel;

// Covers the odd slots on purpose: a null record, a text record without a value and a time record
// without a value. The null takes a slot in InitValues but gives no entry in the table.
constexpr const char* kStore = R"({
  "name": "GS",
  "components": [{"type": "GlobalSettings", "InitValues": [
    {"type": "IntegerValue", "Index": {"asset": "values/Stars"}, "Value": 2},
    null,
    {"type": "EnumValue", "Index": {"asset": "values/Mode"}, "Value": "Hard"},
    {"type": "BooleanValue", "Index": {"asset": "values/Shield"}, "Value": true},
    {"type": "StringValue", "Index": {"asset": "values/Title"}},
    {"type": "TimeValue", "Index": {"asset": "values/Clock"}}
  ]}]
})";

class StoreContent : public ::testing::Test {
protected:
    StoreContent() {
        files->Add("build.json", R"({"scenes": ["scenes/map"]})");
        files->Add("scenes/map.json", std::string(R"({"objects": [)") + kStore + "]}");
        files->Add("templates/store.json", kStore);
        files->Add("assets/values/Stars.json", R"({"type": "IntegerValueData", "saveInPrefs": true})");
        files->Add("assets/values/Mode.json",
                   R"({"type": "EnumValueData", "Values": ["Easy", null, "Hard"]})");
        files->Add("assets/values/Shield.json", R"({"type": "BooleanValueData"})");
        files->Add("assets/values/Title.json", R"({"type": "StringValueData"})");
        files->Add("assets/values/Clock.json", R"({"type": "TimeValueData", "saveInPrefs": true})");
        world.GetEngine().SetSceneSource(&loader);
    }
    ~StoreContent() override { world.GetEngine().SetSceneSource(nullptr); }

    template <class T>
    std::shared_ptr<T> Asset(const std::string& path) {
        auto loaded = loader.LoadAsset<T>(path);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.value;
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so callers check
    // GlobalSettings::Instance themselves before using it.
    void LoadMap() {
        std::string error;
        ASSERT_TRUE(loader.LoadBuildList() == std::nullopt);
        ASSERT_TRUE(world.GetEngine().LoadSceneNow(0, error)) << error;
    }

    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    engine::ContentLoader loader{files};
    engine::testing::World world;
};

TEST_F(StoreContent, TheSceneStoreLoadsItsRecordsAndKeepsItsValuesAcrossARestartOfTheScene) {
    LoadMap();
    ASSERT_TRUE(GlobalSettings::Instance);
    GlobalSettings& store = *GlobalSettings::Instance;
    EXPECT_TRUE(store.IsBuilt());
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Null value in init values"));

    auto stars = Asset<IntegerValueData>("values/Stars");
    auto mode = Asset<EnumValueData>("values/Mode");
    EXPECT_EQ(store.GetValue(stars), 2);
    // The names are "Easy", null and "Hard"; the null keeps its position, so "Hard" reads as 2 and
    // not 1.
    EXPECT_EQ(store.GetValueAsInt(mode), 2);
    EXPECT_EQ(store.GetValue(Asset<BooleanValueData>("values/Shield")), true);
    EXPECT_EQ(store.GetValue(Asset<StringValueData>("values/Title")), nullptr)
        << "an unset text stays absent";
    EXPECT_EQ(store.Values()->Size(), 5u);

    // Stars is flagged saveInPrefs, so this 5 also goes to the preferences. The store of the next
    // load takes it from there; without the saved entry it would start at the record's 2.
    store.SetValue(stars, 5, true);
    LoadMap();  // a restart of the level: the old store goes before the new one is set up
    ASSERT_TRUE(GlobalSettings::Instance);
    // After the reload the old reference may no longer be read through, so only its address is
    // compared.
    EXPECT_NE(&*GlobalSettings::Instance, &store);
    EXPECT_EQ(GlobalSettings::Instance->GetValue(stars), 5);
    EXPECT_FALSE(world.Logged(LogLevel::Error, "Cannot have multiple instances")) << world.Problems();
}

TEST_F(StoreContent, ATemplateCopyIsASecondStoreWhileTheSceneHasOne) {
    LoadMap();
    auto templ = loader.LoadTemplate("store");
    ASSERT_TRUE(templ) << templ.error;
    GlobalSettings* templateStore = templ.value->GetComponent<GlobalSettings>();
    ASSERT_NE(templateStore, nullptr);
    templateStore->DeleteAllPrefs();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Template Reset is not allowed!"));

    engine::Object& copy = world.GetEngine().Instantiate(*templ.value);
    // Six, because the null slot is copied along. This has to be checked before the step, which
    // removes the copy.
    EXPECT_EQ(copy.GetComponent<GlobalSettings>()->InitValues.size(), 6u) << "the records are copied";
    EXPECT_TRUE(
        world.Logged(LogLevel::Error,
                     "Cannot have multiple instances of global settings, use InitGlobalSettings instead"));
    // The plain reference dangles once the object is removed, while a Ref can still be tested and
    // then gives false.
    engine::Ref<engine::Object> copied = &copy;
    world.Step();
    EXPECT_FALSE(copied);
}

TEST_F(StoreContent, ARecordOfTheWrongDefinitionKindIsALoadError) {
    // The Shield asset exists and loads, but it is a BooleanValueData, so the kind is the only
    // thing wrong with this integer record.
    files->Add("scenes/map.json", R"({"objects": [{"name": "GS", "components": [{"type": "GlobalSettings",
        "InitValues": [{"type": "IntegerValue", "Index": {"asset": "values/Shield"}}]}]}]})");
    ASSERT_TRUE(loader.LoadBuildList() == std::nullopt);
    std::string error;
    EXPECT_FALSE(world.GetEngine().LoadSceneNow(0, error));
    EXPECT_NE(error.find("content/scenes/map.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/InitValues/0/Index"), std::string::npos) << error;
}

}  // namespace
}  // namespace VeskValueSystem::testing
