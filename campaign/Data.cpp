#include "campaign/Data.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsService.h"

namespace campaign {
namespace {

// Prefix, build index and mode name follow each other with nothing between: "startsCount3HARD".
std::string Key(const char* prefix, int levelIndex, battle::LevelModeData::LevelMode levelMode) {
    std::string key = prefix;
    key += std::to_string(levelIndex);
    key += battle::LevelModeName(levelMode);
    return key;
}

}  // namespace

int Data::START_COUNT_LEVEL_SELECTION_IS_0 = 1;

std::string Data::FinishedKey(int levelIndex, battle::LevelModeData::LevelMode levelMode) {
    return Key("isFinished", levelIndex, levelMode);
}

std::string Data::StarsCountKey(int levelIndex, battle::LevelModeData::LevelMode levelMode) {
    return Key("startsCount", levelIndex, levelMode);
}

void Data::SaveData(int levelIndex, bool isFinished, battle::LevelModeData::LevelMode _levelMode,
                    int starsCount) {
    engine::PreferenceStore& prefs = engine::Prefs();
    prefs.SetInt(FinishedKey(levelIndex, _levelMode), isFinished ? 1 : 0);
    // The stored stars are the best result of the level in this mode: a worse or equal win keeps them.
    const std::string starsKey = StarsCountKey(levelIndex, _levelMode);
    if (!prefs.HasKey(starsKey) || prefs.GetInt(starsKey) < starsCount) prefs.SetInt(starsKey, starsCount);
}

bool Data::IsFinished(int levelIndex, battle::LevelModeData::LevelMode levelMode) {
    return engine::Prefs().GetInt(FinishedKey(levelIndex, levelMode)) == 1;
}

int Data::StarsCount(int levelIndex, battle::LevelModeData::LevelMode levelMode) {
    return engine::Prefs().GetInt(StarsCountKey(levelIndex, levelMode));
}

}  // namespace campaign
