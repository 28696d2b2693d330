/*
 * Turns a level's chosen mode into spawn counts and answers small lookups on modes and soldier
 * types. SetActiveMode must come before SetSpawnData, which hands the mode's multiplier to each
 * wave entry. The entry derives SpawnAmount from its unchanged m_iSpawnAmount, so a repeated call
 * starts afresh instead of multiplying twice.
 */
#include "battle/LevelData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace battle {

std::string_view LevelModeName(LevelModeData::LevelMode mode) noexcept {
    return mode == LevelModeData::LevelMode::HARD ? "HARD" : "NORMAL";
}

void EnemyWithMaxNums::SetTempMaxSpawnsForPooling(float enemyMultiplier) noexcept {
    // Single precision on purpose: 5 x 1.2 must come out as 6, as the designers see it.
    const float product = std::ceil(static_cast<float>(m_iSpawnAmount) * enemyMultiplier);
    // A count beyond what a whole number holds (or no number at all) would make the conversion undefined.
    constexpr float kLimit = 2147483648.0f;
    // Tested first because ordered comparisons with NaN are false, which would let it reach the
    // cast. The upper test includes 2147483648, one past the largest int, while -2147483648 still
    // fits.
    if (std::isnan(product))
        SpawnAmount = 0;
    else if (product >= kLimit)
        SpawnAmount = std::numeric_limits<int>::max();
    else if (product < -kLimit)
        SpawnAmount = std::numeric_limits<int>::min();
    else
        SpawnAmount = static_cast<int>(product);
}

bool LevelData::SoldierTypeIsIncluded(PoolSoldier::SoldierType assignedSoldierSoldierType) const noexcept {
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
    const float multiplier = m_levelModeActive->EnemyMultiplier();
    // Both loops need references: copies would leave the asset's own counts unchanged.
    for (SpawnLevel& wave : enemyWaves)
        for (EnemyWithMaxNums& entry : wave.EnemyTemplates()) entry.SetTempMaxSpawnsForPooling(multiplier);
}

GW_REGISTER_ASSET(LevelModeData);
GW_REGISTER_ASSET(LevelData);
GW_REGISTER_ASSET(SpawnLevelsData);

}  // namespace battle
