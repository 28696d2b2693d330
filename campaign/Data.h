#pragma once

#include <string>

#include "battledata/LevelData.h"

namespace campaign {

/// The saved level results: for every level (by the build index of its scene) and mode, a finished flag
/// and the best star count, kept in the preference store. Everything else on the map (unlocks, star
/// badges, collected stars) is worked out from these entries each time the map loads.
class Data {
public:
    Data() = delete;

    /// Set to 1 when the class is first used; nothing reads it.
    static int START_COUNT_LEVEL_SELECTION_IS_0;

    /// Records a result: writes the finished flag (1 or 0) every time, and the star count only when none
    /// is stored yet or the stored one is lower. Leaves flushing to the store's own persistence.
    static void SaveData(int levelIndex, bool isFinished, battle::LevelModeData::LevelMode _levelMode,
                         int starsCount);

    /// The key of the finished flag of a level and mode: "isFinished" + index + mode name.
    [[nodiscard]] static std::string FinishedKey(int levelIndex, battle::LevelModeData::LevelMode levelMode);
    /// The key of the best star count of a level and mode: "startsCount" + index + mode name.
    [[nodiscard]] static std::string StarsCountKey(int levelIndex,
                                                   battle::LevelModeData::LevelMode levelMode);

    /// Whether the level was won in the mode; false when nothing is stored.
    [[nodiscard]] static bool IsFinished(int levelIndex, battle::LevelModeData::LevelMode levelMode);
    /// The best star count of the level in the mode; 0 when nothing is stored.
    [[nodiscard]] static int StarsCount(int levelIndex, battle::LevelModeData::LevelMode levelMode);
};

}  // namespace campaign
