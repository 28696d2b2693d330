/*
 * Checks how campaign::Data turns wins into preference entries and reads them back. A test builds
 * a World first, because the static Data calls reach that World's preference store without being
 * handed it. It then calls SaveData and compares either the store's raw entries or the values that
 * IsFinished and StarsCount return. The raw comparison pins the exact key spelling, so renaming a
 * key, which would leave results already saved under the old name unread, fails here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "battledata/LevelData.h"
#include "campaign/Data.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/World.h"

namespace {

using campaign::Data;
using Mode = battle::LevelModeData::LevelMode;

/// Every integer entry of the store (other kinds are shown as -999, which no result holds).
std::map<std::string, int> Entries(const engine::PreferenceStore& prefs) {
    std::map<std::string, int> out;
    for (const auto& [key, value] : prefs.Entries())
        out[key] = std::holds_alternative<std::int32_t>(value) ? std::get<std::int32_t>(value) : -999;
    return out;
}

struct Win {
    int levelIndex;
    Mode mode;
    int stars;
};

TEST(LevelResults, KeepTheFinishedFlagAndTheBestStarsPerLevelAndMode) {
    struct Case {
        const char* what;
        std::vector<Win> wins;
        std::map<std::string, int> stored;
    };
    // A key joins a prefix, the level index and the mode name, so index 12 in hard mode gives
    // isFinished12HARD and startsCount12HARD. The spelling "starts" is part of the stored key and
    // has to stay.
    const Case cases[] = {
        {"a first normal win", {{1, Mode::NORMAL, 2}}, {{"isFinished1NORMAL", 1}, {"startsCount1NORMAL", 2}}},
        {"a worse win later keeps the best",
         {{1, Mode::NORMAL, 2}, {1, Mode::NORMAL, 1}},
         {{"isFinished1NORMAL", 1}, {"startsCount1NORMAL", 2}}},
        {"an equal win changes nothing",
         {{1, Mode::NORMAL, 2}, {1, Mode::NORMAL, 2}},
         {{"isFinished1NORMAL", 1}, {"startsCount1NORMAL", 2}}},
        {"a better win raises the stars",
         {{1, Mode::NORMAL, 2}, {1, Mode::NORMAL, 3}},
         {{"isFinished1NORMAL", 1}, {"startsCount1NORMAL", 3}}},
        {"hard mode has keys of its own",
         {{3, Mode::NORMAL, 3}, {3, Mode::HARD, 1}, {3, Mode::HARD, 2}, {3, Mode::HARD, 1}},
         {{"isFinished3NORMAL", 1},
          {"startsCount3NORMAL", 3},
          {"isFinished3HARD", 1},
          {"startsCount3HARD", 2}}},
        {"indices are plain decimal digits",
         {{12, Mode::HARD, 3}, {0, Mode::NORMAL, 1}},
         {{"isFinished12HARD", 1},
          {"startsCount12HARD", 3},
          {"isFinished0NORMAL", 1},
          {"startsCount0NORMAL", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World per case starts with no entries. The whole map is compared below, so a key
        // left by an earlier case would fail the next one.
        engine::testing::World world;
        for (const Win& win : c.wins) Data::SaveData(win.levelIndex, true, win.mode, win.stars);
        EXPECT_EQ(Entries(world.Prefs()), c.stored);
    }
}

TEST(LevelResults, WriteTheFinishedFlagOnEveryCallAndStarsOnlyWhenBetter) {
    engine::testing::World world;
    Data::SaveData(2, true, Mode::NORMAL, 3);
    // The flag follows the latest call and drops to 0, while the stars compare 1 with the stored 3
    // and stay at 3.
    Data::SaveData(2, false, Mode::NORMAL, 1);
    EXPECT_EQ(Entries(world.Prefs()),
              (std::map<std::string, int>{{"isFinished2NORMAL", 0}, {"startsCount2NORMAL", 3}}));
    EXPECT_FALSE(Data::IsFinished(2, Mode::NORMAL));
    EXPECT_EQ(Data::StarsCount(2, Mode::NORMAL), 3);
}

TEST(LevelResults, SurviveARestartWithoutAnExplicitSave) {
    engine::testing::World world;
    Data::SaveData(4, true, Mode::HARD, 2);
    world.Step();  // the store commits at the end of the frame on its own
    world.ReopenPrefs();
    EXPECT_TRUE(Data::IsFinished(4, Mode::HARD));
    EXPECT_EQ(Data::StarsCount(4, Mode::HARD), 2);
    EXPECT_FALSE(Data::IsFinished(4, Mode::NORMAL)) << "nothing stored is no result";
    EXPECT_EQ(Data::StarsCount(4, Mode::NORMAL), 0);
    EXPECT_FALSE(world.Prefs().HasKey("startsCount4NORMAL")) << "reading writes nothing";
}

TEST(LevelResults, AnEntryOfTheWrongKindCountsAsNoStarsAndAWinReplacesIt) {
    engine::testing::World world;
    world.Prefs().SetString("startsCount5NORMAL", "three");
    world.Prefs().SetFloat("isFinished5NORMAL", 1.0f);
    // These reads come before the win, while the entries still hold a float and a string. After
    // SaveData both are ints and would no longer be misread.
    EXPECT_FALSE(Data::IsFinished(5, Mode::NORMAL));
    EXPECT_EQ(Data::StarsCount(5, Mode::NORMAL), 0);

    // One star is enough to replace the text: the misread entry counts as 0, and 1 is better than
    // 0.
    Data::SaveData(5, true, Mode::NORMAL, 1);
    EXPECT_EQ(Entries(world.Prefs()),
              (std::map<std::string, int>{{"isFinished5NORMAL", 1}, {"startsCount5NORMAL", 1}}));
    // The store says which entries were misread, once each.
    EXPECT_EQ(
        world.Problems(),
        "warning: Preference \"isFinished5NORMAL\" holds a float, not an int; the default is used instead\n"
        "warning: Preference \"startsCount5NORMAL\" holds a string, not an int; the default is used "
        "instead\n");
}

}  // namespace
