#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/PoolSoldier.h"
#include "battle/SoldierTypeObject.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace battle {

/// One mode of a level (normal or hard): the stars a win can earn and how it scales the waves.
class LevelModeData final : public engine::Asset {
public:
    /// The mode's kind. Its names end the keys of saved level results, so they are spelled exactly so.
    enum class LevelMode : std::int32_t { NORMAL = 0, HARD = 1 };

    template <class V>
    void Reflect(V& v) {
        v("m_levelMode", m_levelMode);
        v("StarsToEarn", StarsToEarn);
        v("m_bUnlocked", m_bUnlocked);
        v("m_bEnemyMultiplier", m_bEnemyMultiplier);
        v("m_fTimeBetweenWaveMultiplier", m_fTimeBetweenWaveMultiplier);
        v("m_imageMode", m_imageMode);
    }

    /// Which mode this is.
    [[nodiscard]] LevelMode SelectedLevelMode() const noexcept { return m_levelMode; }
    /// The factor on every wave entry's count, applied when spawning starts.
    [[nodiscard]] float EnemyMultiplier() const noexcept { return m_bEnemyMultiplier; }
    /// The factor on every wave's pause; 0 starts every wave at once.
    [[nodiscard]] float TimeBetweenWaveMultiplier() const noexcept { return m_fTimeBetweenWaveMultiplier; }
    /// The mode's picture for the menu panel; may be absent.
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& ModeImage() const noexcept { return m_imageMode; }

    // Editor fields.
    LevelMode m_levelMode = LevelMode::NORMAL;
    /// 1: a win always earns exactly one star; any other value lets the health left decide (one to three).
    int StarsToEarn = 1;
    bool m_bUnlocked = false;         // stored with the asset; nothing reads it
    float m_bEnemyMultiplier = 1.0f;  // a float despite its prefix
    float m_fTimeBetweenWaveMultiplier = 0.0f;
    std::shared_ptr<engine::Sprite> m_imageMode;
};

/// The name of a mode as saved level results spell it ("NORMAL", "HARD").
[[nodiscard]] std::string_view LevelModeName(LevelModeData::LevelMode mode) noexcept;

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

/// One level: its waves in play order, its soldier types, its barracks count, its texts and the mode of
/// the current run. Loaded once and shared: the map stores the chosen mode here before the level loads,
/// and the spawner writes the remaining counts of the entries; nothing else changes at run time.
class LevelData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("includingSoldierTypeObjects", includingSoldierTypeObjects);
        v("_allowedSoldierTypes", _allowedSoldierTypes);
        v("_pickedSoldiers", _pickedSoldiers);
        v("_strlevelLanguageKey", _strlevelLanguageKey);
        v("levelName", levelName);
        v("description", description);
        v("_scene", _scene);
        v("_buildingsCount", _buildingsCount);
        v("enemyWaves", enemyWaves);
        v("m_levelModeActive", m_levelModeActive);
    }

    /// Soldier kinds the pre-level pick lets the player use in this level.
    [[nodiscard]] const std::vector<PoolSoldier::SoldierType>& allowedSoldierTypes() const noexcept {
        return _allowedSoldierTypes;
    }
    /// The barracks' soldier types: the barracks at position i trains entry i.
    [[nodiscard]] const std::vector<std::shared_ptr<SoldierTypeObject>>& PickedSoldiers() const noexcept {
        return _pickedSoldiers;
    }
    /// Localisation key of the level's title.
    [[nodiscard]] const std::string& LevelLanguageKey() const noexcept { return _strlevelLanguageKey; }
    [[nodiscard]] const std::string& LevelName() const noexcept { return levelName; }
    [[nodiscard]] const std::string& Description() const noexcept { return description; }
    /// The level's scene as content names it ("scenes/level-1"); levels are loaded by build index instead.
    [[nodiscard]] const std::string& Scene() const noexcept { return _scene; }
    /// Number of barracks; the pre-level pick accepts at most this many cards.
    [[nodiscard]] int BuildingsCount() const noexcept { return _buildingsCount; }
    /// The waves in play order (the asset's own list).
    [[nodiscard]] std::vector<SpawnLevel>& EnemyWaves() noexcept { return enemyWaves; }
    [[nodiscard]] const std::vector<SpawnLevel>& EnemyWaves() const noexcept { return enemyWaves; }
    /// The mode of the current run; absent until the map (or SetActiveMode) sets it.
    [[nodiscard]] const std::shared_ptr<LevelModeData>& LevelModeActive() const noexcept {
        return m_levelModeActive;
    }

    /// Soldier types available in the level.
    [[nodiscard]] const std::vector<std::shared_ptr<SoldierTypeObject>>& GetAllAvailableSoldiers()
        const noexcept {
        return includingSoldierTypeObjects;
    }
    /// Whether the pre-level pick allows this soldier kind here.
    [[nodiscard]] bool SoldierTypeIsIncluded(
        PoolSoldier::SoldierType assignedSoldierSoldierType) const noexcept;
    /// Makes `levelModeData` the mode of the current run (held in memory only).
    void SetActiveMode(std::shared_ptr<LevelModeData> levelModeData) noexcept;
    /// Gives every entry of every wave, in order, its remaining count from the active mode's enemy
    /// multiplier. Without an active mode it logs an error and changes nothing.
    void SetSpawnData();

    // Editor fields.
    std::vector<std::shared_ptr<SoldierTypeObject>> includingSoldierTypeObjects;
    std::vector<PoolSoldier::SoldierType> _allowedSoldierTypes;
    std::vector<std::shared_ptr<SoldierTypeObject>> _pickedSoldiers;
    std::string _strlevelLanguageKey;
    std::string levelName;
    std::string description;
    std::string _scene;
    int _buildingsCount = 2;
    std::vector<SpawnLevel> enemyWaves;
    std::shared_ptr<LevelModeData> m_levelModeActive;
};

/// An asset kind with no fields; levels keep their waves themselves.
class SpawnLevelsData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::LevelModeData::LevelMode> {
    static constexpr engine::EnumName<battle::LevelModeData::LevelMode> values[] = {
        {battle::LevelModeData::LevelMode::NORMAL, "NORMAL"},
        {battle::LevelModeData::LevelMode::HARD, "HARD"}};
};
