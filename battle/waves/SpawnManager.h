#pragma once

#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battledata/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"

namespace battle {

class EnemyScript;
class LaneScript;

/// The level's wave spawner. When spawning starts it takes the level's waves, scales every entry's count
/// by the chosen mode and runs one routine per wave (in game time): announce the wave, wait its pause,
/// then create its enemies one by one on random lanes, each chosen by weight among the entries with a
/// count left. It keeps the enemies it created that are still alive and raises the match's win once the
/// last wave has created all of them and none is alive any more.
/// A scene singleton: a second spawner destroys its whole object.
class SpawnManager final : public engine::Component, public VeskHelper::IValidatable {
public:
    template <class V>
    void Reflect(V& v) {
        v("_levelData", _levelData);
        v("_laneScripts", _laneScripts);
        v("_laneContainer", _laneContainer);
        v("m_bTriggerStartSpawnExternal", m_bTriggerStartSpawnExternal);
        v.Method("TriggerSpawnStart", &SpawnManager::TriggerSpawnStart);
        v.Method("SetTempSpawnData", &SpawnManager::SetTempSpawnData);
        v.Method("StartNewWave", &SpawnManager::StartNewWave);
    }

    /// The scene's spawner; never cleared, so it tests absent once its scene is gone.
    static inline engine::SceneService<SpawnManager> Instance;

    // Hooks.
    /// The first spawner becomes Instance; a later one, while the first exists, destroys its own object.
    void Awake() override;
    /// Starts spawning unless it is left to an outside trigger.
    void Start() override;
    /// Once the last wave has created all its enemies, counts an enemy that left without dying (destroyed
    /// by an event, a power or a designer) as gone, so that it cannot hold the win back for ever.
    void Update() override;
    /// Fills an empty lane list from the lanes under the lane container and checks the level asset.
    void OnValidate() override;

    /// The level asset being played.
    [[nodiscard]] const std::shared_ptr<battle::LevelData>& LevelData() const noexcept { return _levelData; }
    /// Whether a level asset is set (as of the last validation).
    [[nodiscard]] bool IsValid() const override { return m_isValid; }

    /// Starts spawning: takes the waves, announces wave 0, recomputes every remaining count and starts
    /// the wave routine, whose first steps (wave 0's spawn announcement) run before this returns.
    void TriggerSpawnStart();
    /// Announces the current wave with the wave count; a valid current wave also becomes the one spawned.
    void SetCurrentLevel();
    /// Recomputes every remaining count from the active mode.
    void SetTempSpawnData();
    /// Starts a wave routine for the current wave, if it is a wave of the level.
    void StartNewWave();
    /// The routine of one wave, for the current wave; returns it for the engine to run.
    engine::Routine SpawnEnemies();
    /// Death handler of every created enemy: forgets it and runs the win test (the win is raised once).
    void OnEnemyIsDead(EnemyScript& obj);
    /// Picks an entry by weight among those with a count left, lowers its count and returns its template;
    /// absent when the draw finds none.
    [[nodiscard]] engine::Ref<engine::Object> ChooseSceneObject(
        std::vector<EnemyWithMaxNums>& enemyTemplates);

    /// Wave index (from 0) and wave count: when spawning starts, and when the next wave becomes current.
    engine::Signal<int, int> OnWaveChangeAction;
    /// The wave whose routine starts, before its pause.
    engine::Signal<const SpawnLevel&> OnWaveSpawnAction;
    /// A wave has created all its enemies.
    engine::Signal<> IncreaseLevelAction;
    /// The last wave has created all its enemies and none of them is alive.
    engine::Signal<> GameWonAction;

    // Editor fields.
    std::shared_ptr<battle::LevelData> _levelData;
    std::vector<engine::Ref<LaneScript>> _laneScripts;
    /// The lanes' parent; only validation reads it.
    engine::Ref<engine::Transform> _laneContainer;
    bool m_bTriggerStartSpawnExternal = false;

    // Run-time state.
    /// The waves being played: the level asset's own list (it keeps the asset alive).
    std::shared_ptr<std::vector<SpawnLevel>> Levels;
    int currentLevel = 0;
    float spawnEverySec = 3.0f;
    /// The current wave's own entries (not a copy).
    std::shared_ptr<std::vector<EnemyWithMaxNums>> enemyTemplates;
    /// Enemies of the current wave still to be created; whole numbers only.
    float numSpawnOfEnemies = 0.0f;
    bool allEnemiesAreSpawned = false;
    /// Enemies this spawner created that have not died yet.
    std::vector<engine::Ref<EnemyScript>> livingEnemies;

private:
    [[nodiscard]] int WaveCount() const noexcept { return Levels ? static_cast<int>(Levels->size()) : 0; }
    [[nodiscard]] bool LastWaveIsOut() const noexcept {
        return currentLevel + 1 == WaveCount() && numSpawnOfEnemies == 0.0f;
    }
    void RaiseWinIfNoneLeft();

    bool m_winRaised = false;

    bool m_isValid = false;
};

}  // namespace battle
