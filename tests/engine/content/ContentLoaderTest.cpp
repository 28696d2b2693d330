/*
 * Checks how the loader behaves on sound content: the build list, scenes loaded through the
 * engine, validation, and assets and templates asked for by path. Tests of the normal path read
 * the fixture folder on disk, while those that need a broken build list or scene write it into
 * memory. Scenes are asked for by index, so the build list has to be read first, by LoadBuildList
 * or by ValidateAll. Both return an empty optional on success and the message otherwise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::testing {
namespace {

// A scene is named after the last part of its path, so "scenes/level-1" is "level-1", while
// ScenePath keeps the full path.
TEST(ContentLoader, TheBuildListNamesEachSceneAfterItsFile) {
    ContentLoader loader(kDataFolder);
    // Making the loader does not read the list; the count stays 0 until LoadBuildList succeeds.
    EXPECT_EQ(loader.SceneCount(), 0);
    ASSERT_EQ(loader.LoadBuildList(), std::nullopt);
    ASSERT_EQ(loader.SceneCount(), 2);
    EXPECT_EQ(loader.SceneName(0), "map");
    EXPECT_EQ(loader.SceneName(1), "level-1");
    EXPECT_EQ(loader.ScenePath(1), "scenes/level-1");
    // Index 2 is one past the end of two scenes and gives an empty name instead of an error.
    EXPECT_EQ(loader.SceneName(2), "");
}

TEST(ContentLoader, TheEngineLoadsScenesThroughItAndWakesWhatItBuilt) {
    ContentLoader loader(kDataFolder);
    // Also leaves the build list loaded, which is why LoadSceneNow can use index 1 without a call
    // to LoadBuildList.
    ASSERT_EQ(loader.ValidateAll(), std::nullopt);
    Engine engine;
    // The engine gets a plain pointer. The loader is declared before it and so is destroyed after
    // it.
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(1, error)) << error;
    EXPECT_EQ(engine.ActiveScene().Name(), "level-1");
    const Object& gate = *engine.ActiveScene().Find("Gate");
    // Already awake when LoadSceneNow returns, with no frame run in between.
    EXPECT_TRUE(gate.GetComponent<GateUnit>()->IsAwake());
    EXPECT_FALSE(engine.ActiveScene().Find("Canvas/Menu")->GetComponent<Menu>()->IsAwake())
        << "inactive objects wait";
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(gate.GetTransform().LocalPosition(), (Vector3{-6.0f, 1.5f, 0.0f}));

    EXPECT_FALSE(engine.LoadSceneNow(5, error));
    EXPECT_EQ(error, "build index 5 is outside the build list (2 scenes)");
}

// Builds the same scene twice from one loader to tell apart what belongs to a scene and what the
// loader shares between scenes.
TEST(ContentLoader, OnValidateRunsOnceOnEveryLoadedComponentAndAsset) {
    ContentLoader loader(kDataFolder);
    ASSERT_EQ(loader.LoadBuildList(), std::nullopt);
    Scene first("level-1", 1);
    std::string error;
    ASSERT_TRUE(loader.BuildScene(1, first, error)) << error;

    const Spawner& spawner = *first.Find("Spawner")->GetComponent<Spawner>();
    // Covers each way into a scene: components of its objects, those of a template and of the
    // template's child, and assets reached directly or through another asset.
    std::vector<int> counts = {spawner.counted.validated,
                               first.Find("Lanes/Lane 1")->GetComponent<Lane>()->counted.validated,
                               first.Find("Lanes/Lane 2")->GetComponent<Lane>()->counted.validated,
                               first.Find("Gate")->GetComponent<GateUnit>()->counted.validated,
                               spawner.enemyTemplate->GetComponent<Enemy>()->counted.validated,
                               spawner.enemyTemplate->Child(1).GetComponent<HealthBar>()->counted.validated,
                               spawner.level->counted.validated,
                               spawner.level->next->counted.validated,
                               spawner.level->mode->counted.validated};
    // Compares with a list of ones of the same length, so a failure prints all counts and the
    // position shows which instance is off.
    EXPECT_EQ(counts, std::vector<int>(counts.size(), 1));

    // A second load builds new objects (validated once each); shared assets and templates are not
    // revalidated.
    Scene second("level-1", 1);
    // `first` is still alive, so `spawner` stays valid and its address can be compared with the
    // new one.
    ASSERT_TRUE(loader.BuildScene(1, second, error)) << error;
    const Spawner& again = *second.Find("Spawner")->GetComponent<Spawner>();
    EXPECT_NE(&again, &spawner);
    EXPECT_EQ(again.counted.validated, 1);
    // Still 1 after two builds. A 2 would mean the shared level was validated again for the second
    // scene.
    EXPECT_EQ(again.level->counted.validated, 1);
    EXPECT_EQ(again.enemyTemplate->GetComponent<Enemy>()->counted.validated, 1);
}

// Two of the three scenes are bad, level-1 in a field and level-2 by having no file. The earlier
// one in list order is reported, and the later one only once the first is mended.
TEST(ContentLoader, ValidateAllReportsTheFirstBrokenSceneOfTheBuildList) {
    auto files = std::make_shared<MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/map", "scenes/level-1", "scenes/level-2"]})");
    files->Add("scenes/map.json", R"({"objects": []})");
    files->Add("scenes/level-1.json",
               R"({"objects": [{"name": "Lanes", "components": [{"type": "Lane", "points": 3}]}]})");
    ContentLoader loader(files);
    EXPECT_EQ(loader.ValidateAll(),
              "content/scenes/level-1.json: /objects/0/components/0/points: expected a list, got 3");
    // The same loader must read the replaced file anew, or it would repeat the old error.
    files->Add("scenes/level-1.json", R"({"objects": []})");
    EXPECT_EQ(loader.ValidateAll(), "content/scenes/level-2.json: no such file");
}

// Covers a missing file, an empty list, wrong types and bad paths.
TEST(ContentLoader, ABadBuildListIsAnError) {
    struct Case {
        const char* text;  // nullptr: no build.json at all
        const char* error;
    };
    // Names come from the last part of the path, so "scenes/map" and "other/map" both become "map"
    // and clash although the paths differ. The message points at the second and names the first.
    const Case cases[] = {
        {nullptr, "content/build.json: no such file"},
        {R"({"scenes": []})", "content/build.json: /scenes: the build list has no scenes"},
        {R"({"scenes": ["scenes/map", "other/map"]})",
         "content/build.json: /scenes/1: a second scene named \"map\" (the first is /scenes/0)"},
        {R"({"scenes": ["../map"]})",
         "content/build.json: /scenes/0: bad scene path \"../map\": the path leaves its folder"},
        {R"({"scenes": [7]})", "content/build.json: /scenes/0: expected a string, got 7"},
        {R"({"levels": []})", "content/build.json: /levels: the build list has no member \"levels\""},
        {R"({})", "content/build.json: the build list needs \"scenes\""},
        {R"({"scenes": "map"})", "content/build.json: /scenes: expected a list of scene paths, got a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto files = std::make_shared<MemoryContent>();
        if (c.text != nullptr) files->Add("build.json", c.text);
        ContentLoader loader(files);
        EXPECT_EQ(loader.LoadBuildList(), std::string(c.error));
        // Holds for the clashing pair too: its first entry was sound, yet no scene is kept.
        EXPECT_EQ(loader.SceneCount(), 0);
    }
}

// Needs no build list, as assets and templates are found by path alone.
TEST(ContentLoader, AssetsAndTemplatesLoadByPathWithClearErrors) {
    ContentLoader loader(kDataFolder);
    auto mode = loader.LoadAsset<Mode>("modes/hard");
    ASSERT_TRUE(mode) << mode.error;
    EXPECT_FLOAT_EQ(mode.value->multiplier, 1.5f);
    EXPECT_EQ(mode.value->Name(), "hard");
    // Asking for the base class Asset is allowed and gives the very same instance, not a second
    // copy.
    EXPECT_EQ(loader.LoadAsset<Asset>("modes/hard").value, mode.value);

    // The Mode is already loaded at this point, so the type must be checked on a cached asset as
    // well.
    const auto wrong = loader.LoadAsset<Level>("modes/hard");
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.error,
              "tests/engine/content/data/assets/modes/hard.json: the asset is a Mode, not a Level");
    EXPECT_EQ(loader.LoadAsset<Level>("levels/nope").error,
              "no asset \"levels/nope\" (tests/engine/content/data/assets/levels/nope.json: no such file)");
    // The message names no file, unlike the one for a missing asset: the path itself is refused.
    EXPECT_EQ(loader.LoadTemplate("/abs").error,
              "bad template path \"/abs\": the path starts or ends with \"/\"");
}

}  // namespace
}  // namespace engine::testing
