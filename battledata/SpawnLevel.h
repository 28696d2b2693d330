#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace battle {

/// One entry of a wave: an enemy template, how many of it the wave holds and its weight in the random choice.
struct EnemyWithMaxNums {
    template <class V>
    void Reflect(V& v) {
        v("enemyTemplate", enemyTemplate);
        v("m_iSpawnAmount", m_iSpawnAmount);
        v("SpawnAmount", SpawnAmount);
        v("probability", probability);
    }

    /// Recomputes the remaining count: the editor count times `enemyMultiplier` in single precision,
    /// rounded up to the next whole number (a whole-number product gives itself).
    void SetTempMaxSpawnsForPooling(float enemyMultiplier) noexcept;
    /// The entry's weight in the spawner's choice; weights of a wave need not add up to 1.
    [[nodiscard]] float Probability() const noexcept { return probability; }

    // Editor fields.
    engine::Ref<engine::Object> enemyTemplate;  ///< a template whose root carries an EnemyScript
    int m_iSpawnAmount = 1;                     ///< the count at enemy multiplier 1; never changed in play
    /// The count still to be created in this run; recomputed when spawning starts, lowered by each pick.
    int SpawnAmount = 0;
    float probability = 1.0f;
};

/// One wave: the pause before it, the time between two spawns and its entries in choice order.
struct SpawnLevel {
    template <class V>
    void Reflect(V& v) {
        v("m_iPauseBetweenWaves", m_iPauseBetweenWaves);
        v("spawnEverySec", spawnEverySec);
        v("enemyTemplates", enemyTemplates);
    }

    /// Whole seconds of pause at the wave's start, before the mode's factor.
    [[nodiscard]] int PauseBetweenWaves() const noexcept { return m_iPauseBetweenWaves; }
    /// Seconds between two spawns of the wave.
    [[nodiscard]] float SpawnEverySec() const noexcept { return spawnEverySec; }
    /// The wave's own entries (not a copy); the first one is the spawner's fallback.
    [[nodiscard]] std::vector<EnemyWithMaxNums>& EnemyTemplates() noexcept { return enemyTemplates; }
    [[nodiscard]] const std::vector<EnemyWithMaxNums>& EnemyTemplates() const noexcept {
        return enemyTemplates;
    }

    // Editor fields.
    int m_iPauseBetweenWaves = 8;
    float spawnEverySec = 3.0f;
    std::vector<EnemyWithMaxNums> enemyTemplates;
};

}  // namespace battle
