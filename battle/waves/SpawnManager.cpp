/*
 * Runs the level's waves one after another and decides when the match is won. TriggerSpawnStart
 * points Levels at the asset's own waves, and SetCurrentLevel selects the entries and spawn
 * interval that the SpawnEnemies routine then works from. Each routine creates its wave's enemies
 * and starts the routine of the next wave. Deaths arrive through OnEnemyIsDead, while Update
 * catches enemies that vanished without dying; both end in RaiseWinIfNoneLeft, which relies on
 * currentLevel, numSpawnOfEnemies and livingEnemies agreeing.
 */
#include "battle/waves/SpawnManager.h"

#include <optional>
#include <string>

#include "battle/match/IEnemyRegistry.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace battle {

void SpawnManager::Awake() {
    if (!Instance.Claim(*this)) engine::Destroy(GetObject());
}

void SpawnManager::Start() {
    if (!Instance.Is(*this)) return;  // a second spawner on its way out
    if (!m_bTriggerStartSpawnExternal) TriggerSpawnStart();
}

void SpawnManager::OnValidate() {
    // Lanes assigned by hand win: the container is searched just when the list is empty.
    if (_laneScripts.empty() && _laneContainer)
        for (LaneScript* lane : _laneContainer->GetObject().GetComponentsInChildren<LaneScript>())
            _laneScripts.emplace_back(lane);
    m_isValid = static_cast<bool>(_levelData);
    if (!m_isValid)
        engine::Log::Error("SpawnManager/OnValidate: no _levelData (the level asset) is set", &GetObject());
}

void SpawnManager::TriggerSpawnStart() {
    if (!_levelData) {
        engine::Log::Error("SpawnManager/TriggerSpawnStart: no _levelData (the level asset) is set", this);
        return;
    }
    // The asset's own list: the remaining counts written during play are the shared asset's.
    Levels = std::shared_ptr<std::vector<SpawnLevel>>(_levelData, &_levelData->EnemyWaves());
    SetCurrentLevel();
    // The counts must be recomputed before the routine starts, because SpawnEnemies adds them up
    // in its first steps, ahead of its pause.
    _levelData->SetSpawnData();
    StartNewWave();
}

void SpawnManager::SetCurrentLevel() {
    OnWaveChangeAction.Raise(currentLevel, WaveCount());
    // Listeners have been told by now even if the level has no waves; in that case the previous
    // interval and entries stay in place.
    if (currentLevel < 0 || currentLevel >= WaveCount()) return;
    SpawnLevel& wave = (*Levels)[static_cast<std::size_t>(currentLevel)];
    spawnEverySec = wave.SpawnEverySec();
    enemyTemplates = std::shared_ptr<std::vector<EnemyWithMaxNums>>(Levels, &wave.EnemyTemplates());
}

void SpawnManager::SetTempSpawnData() {
    if (_levelData) _levelData->SetSpawnData();
}

void SpawnManager::StartNewWave() {
    if (currentLevel < WaveCount()) engine::StartRoutine(*this, SpawnEnemies());
}

engine::Routine SpawnManager::SpawnEnemies() {
    // The list of waves stays alive with the routine even if spawning is started over.
    const std::shared_ptr<std::vector<SpawnLevel>> levels = Levels;
    const SpawnLevel& wave = (*levels)[static_cast<std::size_t>(currentLevel)];

    // Filled before the pause because LastWaveIsOut reads zero on the last wave as finished; a
    // late sum could let the win come while that wave is still waiting. Entries with 3 and 2 left
    // give 5.
    numSpawnOfEnemies = 0.0f;
    for (const EnemyWithMaxNums& entry : wave.EnemyTemplates())
        numSpawnOfEnemies += static_cast<float>(entry.SpawnAmount);
    OnWaveSpawnAction.Raise(wave);

    const std::shared_ptr<LevelModeData> mode = _levelData ? _levelData->LevelModeActive() : nullptr;
    // Leaving early keeps the count above zero for a wave that has enemies, so neither the next
    // wave nor the win follows from it.
    if (!mode) {
        engine::Log::Error("SpawnManager/SpawnEnemies: the level has no active mode", this);
        co_return;
    }
    const float pause = mode->TimeBetweenWaveMultiplier() * static_cast<float>(wave.PauseBetweenWaves());
    co_await engine::WaitGameSeconds(pause);

    while (numSpawnOfEnemies > 0.0f) {
        allEnemiesAreSpawned = false;

        if (_laneScripts.empty()) {
            engine::Log::Error("SpawnManager/SpawnEnemies: no lanes to spawn on", this);
            co_return;
        }
        const int laneIndex = engine::GetRandom().Range(0, static_cast<int>(_laneScripts.size()));
        const engine::Ref<LaneScript> lane = _laneScripts[static_cast<std::size_t>(laneIndex)];
        if (!lane) {
            engine::Log::Error("Please use the first point of the lane for the spawn transform", this);
            co_return;
        }

        // The entries of the wave that is current now.
        const std::shared_ptr<std::vector<EnemyWithMaxNums>> entries = enemyTemplates;
        engine::Ref<engine::Object> enemyTemplate = ChooseSceneObject(*entries);
        // An empty draw (or an entry without a template) falls back to the first entry, whose count stays.
        if (!enemyTemplate && !entries->empty()) enemyTemplate = entries->front().enemyTemplate;
        if (!enemyTemplate) {
            engine::Log::Error("SpawnManager/SpawnEnemies: the wave's first entry has no enemyTemplate",
                               this);
            co_return;
        }
        // Template and start point are checked before anything is created, so a failure leaves no
        // stray object in the scene, and the component looked up on the new enemy can be used
        // without a test.
        if (enemyTemplate->GetComponent<EnemyScript>() == nullptr) {
            engine::Log::Error(
                "SpawnManager/SpawnEnemies: the template " + enemyTemplate->Name() + " has no EnemyScript",
                this);
            co_return;
        }
        const std::optional<engine::Vector3> start = lane->GetFirstLanePoint();
        if (!start) {
            engine::Log::Error("SpawnManager/SpawnEnemies: the lane " + lane->Name() + " has no points",
                               this);
            co_return;
        }

        engine::Object& created = engine::Instantiate(*enemyTemplate);
        created.GetTransform().SetPosition(*start);
        EnemyScript* enemy = created.GetComponent<EnemyScript>();
        enemy->AttachedLaneScript = lane;
        enemy->OnEnemyDeath.Subscribe(this, &SpawnManager::OnEnemyIsDead);
        livingEnemies.emplace_back(enemy);
        if (IEnemyRegistry* registry = IEnemyRegistry::Instance.Get())
            registry->AppendEnemy(engine::Ref<EnemyScript>(enemy));

        // Counts creations, not successful draws: a fallback enemy lowers no entry's count but
        // still lowers this one. The wave therefore creates as many enemies as its entries summed
        // to at the start, though their mix may differ.
        numSpawnOfEnemies -= 1.0f;
        // The wait also follows the last enemy, so the next wave is announced one interval after
        // it. On the last wave the count is already zero here, and the win can come during this
        // wait.
        co_await engine::WaitGameSeconds(spawnEverySec);
    }

    allEnemiesAreSpawned = true;
    IncreaseLevelAction.Raise();
    if (currentLevel + 1 < WaveCount()) {
        // The count is still zero at this point, so stepping onto the last wave makes
        // LastWaveIsOut true until the new routine sums its entries. Starting that routine in the
        // same step closes the gap before the next Update.
        ++currentLevel;
        SetCurrentLevel();
        engine::StartRoutine(*this, SpawnEnemies());
    }
}

void SpawnManager::OnEnemyIsDead(EnemyScript& obj) {
    std::erase_if(livingEnemies, [&obj](const engine::Ref<EnemyScript>& e) { return e.Refers(&obj); });
    RaiseWinIfNoneLeft();
}

void SpawnManager::Update() {
    // Leavers are only looked for at the end: before it, the win cannot come anyway.
    if (m_winRaised || !LastWaveIsOut()) return;
    std::erase_if(livingEnemies, [](const engine::Ref<EnemyScript>& e) { return !e; });
    RaiseWinIfNoneLeft();
}

void SpawnManager::RaiseWinIfNoneLeft() {
    if (m_winRaised || !LastWaveIsOut() || !livingEnemies.empty()) return;
    // Set before raising, so a listener that causes another death cannot raise the win a second
    // time.
    m_winRaised = true;
    GameWonAction.Raise();
}

engine::Ref<engine::Object> SpawnManager::ChooseSceneObject(std::vector<EnemyWithMaxNums>& enemyTemplates) {
    float total = 0.0f;
    // Used-up entries keep their weight in the total. With weights 1 and 3 and a draw of 2.5, r
    // goes to 1.5, then -1.5, and the second entry is taken. A draw of 0.5 lands on the first; if
    // that is used up, r stays negative and the second is taken instead. If the second is used up,
    // a draw of 2.5 finds nothing and the result is absent.
    for (const EnemyWithMaxNums& entry : enemyTemplates) total += entry.Probability();
    float r = engine::GetRandom().Range(0.0f, total);
    // Entries before the one the draw lands on are never reconsidered.
    for (EnemyWithMaxNums& entry : enemyTemplates) {
        r -= entry.Probability();
        if (r <= 0.0f && entry.SpawnAmount > 0) {
            // This writes to the level asset's own entry, so the lower count lasts until
            // SetSpawnData recomputes it.
            --entry.SpawnAmount;
            return entry.enemyTemplate;
        }
    }
    return {};
}

GW_REGISTER_COMPONENT(SpawnManager);

}  // namespace battle
