#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battledata/LevelModeData.h"
#include "battledata/SoldierType.h"
#include "battledata/SoldierTypeObject.h"
#include "battledata/SpawnLevel.h"
#include "engine/core/Asset.h"

namespace battle {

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
    [[nodiscard]] const std::vector<SoldierType>& allowedSoldierTypes() const noexcept {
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
    [[nodiscard]] bool SoldierTypeIsIncluded(SoldierType assignedSoldierSoldierType) const noexcept;
    /// Makes `levelModeData` the mode of the current run (held in memory only).
    void SetActiveMode(std::shared_ptr<LevelModeData> levelModeData) noexcept;
    /// Gives every entry of every wave, in order, its remaining count from the active mode's enemy
    /// multiplier. Without an active mode it logs an error and changes nothing.
    void SetSpawnData();

    // Editor fields.
    std::vector<std::shared_ptr<SoldierTypeObject>> includingSoldierTypeObjects;
    std::vector<SoldierType> _allowedSoldierTypes;
    std::vector<std::shared_ptr<SoldierTypeObject>> _pickedSoldiers;
    std::string _strlevelLanguageKey;
    std::string levelName;
    std::string description;
    std::string _scene;
    int _buildingsCount = 2;
    std::vector<SpawnLevel> enemyWaves;
    std::shared_ptr<LevelModeData> m_levelModeActive;
};

}  // namespace battle
