/*
 * Checks how a level prepares its enemy counts for a run and answers questions about its settings.
 * Each wave entry holds an editor count, m_iSpawnAmount, and a working count, SpawnAmount;
 * SetSpawnData fills the working counts from the editor counts and the multiplier of the active
 * mode. SetActiveMode therefore has to come before SetSpawnData, or the working counts stay as
 * they were and an error is logged. The other tests cover the allowed soldier kinds and the names
 * of the modes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "battledata/LevelData.h"
#include "engine/testing/World.h"

namespace {

using battle::EnemyWithMaxNums;
using battle::LevelData;
using battle::LevelModeData;
using battle::SpawnLevel;
using engine::LogLevel;

TEST(LevelData, RemainingCountIsTheSinglePrecisionProductRoundedUp) {
    struct Case {
        int count;
        float multiplier;
        int expected;
    };
    // The row 5 x 1.2f depends on where rounding happens: 1.2f is slightly more than 1.2, so a
    // double product is about 6.0000002 and rounds up to 7, while the float product is exactly 6.
    const Case cases[] = {
        {3, 1.5f, 5},   // 4.5 rounds up
        {5, 1.25f, 7},  // 6.25 rounds up
        {4, 0.5f, 2},   // whole products give themselves
        {3, 1.0f, 3},
        {9, 0.0f, 0},    // a multiplier of 0 spawns nothing
        {5, 1.2f, 6},    // 6 in single precision; a double product would give 7
        {3, -1.0f, -3},  // negative multipliers leave nothing to spawn
        {3, -0.5f, -1},  // ceil(-1.5)
        {0, 2.0f, 0},
        {1000000000, 10.0f, std::numeric_limits<int>::max()},  // beyond a whole number: held at the top
        {1000000000, -10.0f, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        EnemyWithMaxNums entry;
        entry.m_iSpawnAmount = c.count;
        // Reads m_iSpawnAmount and writes SpawnAmount, so the editor count is still there for the
        // next run.
        entry.SetTempMaxSpawnsForPooling(c.multiplier);
        EXPECT_EQ(entry.SpawnAmount, c.expected) << c.count << " x " << c.multiplier;
        EXPECT_EQ(entry.m_iSpawnAmount, c.count) << "the editor count is never changed";
    }
}

// A level with editor counts 3 and 5 in its first wave and 4 in its second; the working counts are
// 0 until a test sets them.
class LevelWithTwoWaves : public ::testing::Test {
protected:
    LevelWithTwoWaves() {
        level->SetName("level-7");
        SpawnLevel first;
        first.enemyTemplates.resize(2);
        first.enemyTemplates[0].m_iSpawnAmount = 3;
        first.enemyTemplates[1].m_iSpawnAmount = 5;
        SpawnLevel second;
        second.enemyTemplates.resize(1);
        second.enemyTemplates[0].m_iSpawnAmount = 4;
        // The braced list copies both waves into the level, so they have to be filled in before
        // this line.
        level->enemyWaves = {first, second};
    }

    // Lists the working counts wave by wave in entry order, so a single comparison covers the
    // whole level.
    [[nodiscard]] std::vector<int> Counts() const {
        std::vector<int> counts;
        for (const SpawnLevel& wave : level->EnemyWaves())
            for (const EnemyWithMaxNums& entry : wave.EnemyTemplates()) counts.push_back(entry.SpawnAmount);
        return counts;
    }

    // Declared ahead of the level, so it is built first and destroyed last.
    engine::testing::World world;
    std::shared_ptr<LevelData> level = std::make_shared<LevelData>();
};

TEST_F(LevelWithTwoWaves, EveryStartRecomputesEveryEntryFromTheActiveMode) {
    auto hard = std::make_shared<LevelModeData>();
    hard->m_levelMode = LevelModeData::LevelMode::HARD;
    hard->m_bEnemyMultiplier = 1.5f;
    level->SetActiveMode(hard);
    EXPECT_EQ(level->LevelModeActive(), hard);

    level->SetSpawnData();
    // 3 x 1.5 = 4.5 gives 5, 5 x 1.5 = 7.5 gives 8, and 4 x 1.5 is exactly 6.
    EXPECT_EQ(Counts(), (std::vector<int>{5, 8, 6}));

    // A run lowers the counts on the shared asset; the next start (a restart) begins from the editor counts.
    level->EnemyWaves()[0].EnemyTemplates()[1].SpawnAmount = 0;
    level->EnemyWaves()[1].EnemyTemplates()[0].SpawnAmount = 2;
    // If this multiplied the working counts, the 0 would stay 0 and the 2 would become 3.
    level->SetSpawnData();
    EXPECT_EQ(Counts(), (std::vector<int>{5, 8, 6}));

    // The map may choose another mode for the next run.
    auto normal = std::make_shared<LevelModeData>();
    level->SetActiveMode(normal);
    level->SetSpawnData();
    // A mode left at its defaults hands the editor counts back unchanged, with nothing left over
    // from the hard mode.
    EXPECT_EQ(Counts(), (std::vector<int>{3, 5, 4}));
}

TEST_F(LevelWithTwoWaves, WithoutAnActiveModeTheCountsStayAndTheFaultIsLogged) {
    level->EnemyWaves()[0].EnemyTemplates()[0].SpawnAmount = 1;
    level->SetSpawnData();
    // The 1 set by hand survives and the other two are still 0, so without a mode nothing is
    // recomputed or cleared.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "LevelData/SetSpawnData: no active mode for level level-7"))
        << world.Problems();
}

TEST(LevelData, AnswersWhichSoldierKindsThePickAllows) {
    using Kind = battle::SoldierType;
    LevelData level;
    level._allowedSoldierTypes = {Kind::Crossbow, Kind::Farmer};
    EXPECT_TRUE(level.SoldierTypeIsIncluded(Kind::Crossbow));
    EXPECT_TRUE(level.SoldierTypeIsIncluded(Kind::Farmer));
    EXPECT_FALSE(level.SoldierTypeIsIncluded(Kind::Swordsman));
    // With an empty list no kind is let through, not even Untrained, the kind a new soldier asset
    // has.
    EXPECT_FALSE(LevelData().SoldierTypeIsIncluded(Kind::Untrained));
}

TEST(LevelModeData, NamesTheModesAsSavedResultsSpellThem) {
    EXPECT_EQ(battle::LevelModeName(LevelModeData::LevelMode::NORMAL), "NORMAL");
    EXPECT_EQ(battle::LevelModeName(LevelModeData::LevelMode::HARD), "HARD");
    // Pins the number as well as the name, so reordering the modes fails here.
    EXPECT_EQ(static_cast<int>(LevelModeData::LevelMode::HARD), 1);
}

}  // namespace
