/*
 * Checks which soldier kinds a level allows and scales its waves for the current run; a mode must
 * be set before SetSpawnData, which takes its multiplier from it.
 */
#include "battledata/LevelData.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace battle {

bool LevelData::SoldierTypeIsIncluded(SoldierType assignedSoldierSoldierType) const noexcept {
    return std::find(_allowedSoldierTypes.begin(), _allowedSoldierTypes.end(), assignedSoldierSoldierType) !=
           _allowedSoldierTypes.end();
}

void LevelData::SetActiveMode(std::shared_ptr<LevelModeData> levelModeData) noexcept {
    m_levelModeActive = std::move(levelModeData);
}

void LevelData::SetSpawnData() {
    if (!m_levelModeActive) {
        engine::Log::Error("LevelData/SetSpawnData: no active mode for level " + Name());
        return;
    }
    // Counts are recomputed from the unchanged editor amount, so repeated calls do not compound: 5
    // at 1.2 gives 6 each time.
    const float multiplier = m_levelModeActive->EnemyMultiplier();
    for (SpawnLevel& wave : enemyWaves)
        for (EnemyWithMaxNums& entry : wave.EnemyTemplates()) entry.SetTempMaxSpawnsForPooling(multiplier);
}

GW_REGISTER_ASSET(LevelData);

}  // namespace battle
