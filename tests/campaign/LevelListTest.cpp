/*
 * Checks one map row, campaign::LevelList, from two sides. The content test loads a scene whose
 * LevelRows component owns a list of rows, then compares the row references with the objects found
 * in that scene. The other test sets stars on a row in memory and shows that the results kept by
 * Data for the same level index do not move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battledata/LevelData.h"
#include "campaign/Data.h"
#include "campaign/LevelList.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace campaigntest {

/// Holds map rows the way the map controller's editor list does.
class LevelRows final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        // The quoted name is the key that content uses, so it has to match "levelList" in the
        // scene text below.
        v("levelList", levelList);
    }
    std::vector<campaign::LevelList> levelList;
};
// Registration lets the scene text create this component by its type name "LevelRows".
GW_REGISTER_COMPONENT(LevelRows);

namespace {

using Mode = battle::LevelModeData::LevelMode;

class MapRows : public engine::testing::MemoryLoader {
protected:
    // The assets are added before a test calls Build, because the scene refers to them. A
    // reference drops the folder and the suffix: assets/levels/level-2.json is named
    // levels/level-2.
    void SetUp() override {
        files->Add("assets/levels/level-2.json", R"({"type": "LevelData"})");
        files->Add("assets/sprites/open.json", R"({"type": "Sprite"})");
        files->Add("assets/sprites/locked.json", R"({"type": "Sprite"})");
    }
};

TEST_F(MapRows, LoadFromContentByTheirFieldNamesWithTheirDefaults) {
    Build(R"({"objects": [
        {"name": "Marker 2", "components": [{"type": "SpriteRenderer"}],
         "children": [{"name": "Stats"}, {"name": "Bridge"}]},
        {"name": "Map", "components": [{"type": "LevelRows", "levelList": [
            {"LevelObject": {"object": "Marker 2", "component": "SpriteRenderer"},
             "Stats": {"object": "Marker 2/Stats"},
             "LevelRelatedUnlockVisualObject": {"object": "Marker 2/Bridge"},
             "LevelIndex": 2,
             "levelSettings": {"LevelUnlocked": {"asset": "sprites/open"},
                               "LevelLocked": {"asset": "sprites/locked"}},
             "LevelData": {"asset": "levels/level-2"}},
            {"LevelIndex": 2, "LevelData": {"asset": "levels/level-2"}, "expandLevelList": false}
        ]}]}
    ]})");
    const auto& rows = Get<LevelRows>("Map").levelList;
    // An assertion that stops the test, since both rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    const campaign::LevelList& first = rows[0];
    EXPECT_EQ(first.LevelObject.Get(), scene.Find("Marker 2")->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(first.Stats.Get(), scene.Find("Marker 2/Stats"));
    EXPECT_EQ(first.LevelRelatedUnlockVisualObject.Get(), scene.Find("Marker 2/Bridge"));
    EXPECT_EQ(first.LevelIndex, 2);
    ASSERT_TRUE(first.levelSettings.LevelUnlocked && first.levelSettings.LevelLocked);
    EXPECT_EQ(first.levelSettings.LevelUnlocked->Name(), "open");
    EXPECT_EQ(first.levelSettings.LevelLocked->Name(), "locked");
    // The first row's text leaves out both expand flags, so true is the member's own default. The
    // second row writes false for one of them, which shows that the field is read.
    EXPECT_TRUE(first.expandLevelList);
    EXPECT_TRUE(first.expandLevelSettings);
    EXPECT_FALSE(first.unlocked);
    EXPECT_EQ(first.StarsCount(), 0);
    EXPECT_EQ(first.HardModeFinished(), 0);

    const campaign::LevelList& second = rows[1];
    EXPECT_FALSE(second.expandLevelList);
    EXPECT_FALSE(second.LevelObject) << "an optional reference left out stays absent";
    EXPECT_FALSE(second.levelSettings.LevelUnlocked) << "each row starts with its own empty pictures";
    EXPECT_EQ(second.LevelData, first.LevelData) << "both rows share the one level asset";
}

TEST(MapRowResults, StarsSetOnARowStayInMemoryAndNeverReachTheSavedResults) {
    engine::testing::World world;
    // One saved star differs from the 3 set on the row, so a leak in either direction would change
    // a value checked below.
    campaign::Data::SaveData(2, true, Mode::NORMAL, 1);
    campaign::LevelList row;
    row.LevelIndex = 2;
    row.SetStarsCount(3);
    row.SetHardMode(2);
    EXPECT_EQ(row.StarsCount(), 3);
    EXPECT_EQ(row.HardModeFinished(), 2);
    EXPECT_EQ(campaign::Data::StarsCount(2, Mode::NORMAL), 1) << "the saved best is untouched";
    // No hard result was saved, so a missing key shows that SetHardMode(2) wrote nothing to the
    // store.
    EXPECT_FALSE(world.Prefs().HasKey(campaign::Data::StarsCountKey(2, Mode::HARD)));
    world.ReopenPrefs();
    EXPECT_EQ(campaign::Data::StarsCount(2, Mode::NORMAL), 1) << "and so it is after a restart";
    EXPECT_FALSE(campaign::Data::IsFinished(2, Mode::HARD));
}

}  // namespace
}  // namespace campaigntest
