#include "battledata/SpawnLevel.h"

#include <cmath>

#include "engine/core/Saturating.h"

namespace battle {

void EnemyWithMaxNums::SetTempMaxSpawnsForPooling(float enemyMultiplier) noexcept {
    // Single precision on purpose: 5 x 1.2 must come out as 6, as the designers see it.
    const float product = std::ceil(static_cast<float>(m_iSpawnAmount) * enemyMultiplier);
    // A count beyond what a whole number holds (or no number at all) must not make the conversion undefined.
    SpawnAmount = engine::SaturatedTruncate(product);
}

}  // namespace battle
