/*
 * Ends a level once as won or lost, and keeps the enemy lists, the lives counter and the tutorial
 * relay that the rest of the battle calls into. Awake claims the scene's single slot, and Start
 * hooks GameWon to the spawner's win signal, so the spawner has to be available by then. GameWon
 * and GameLost share m_matchIsOver, so whichever comes first shuts out the other. A win goes from
 * the level's active mode and the main base's health to a star count, which is then passed to the
 * save and the win panel before the win events run.
 */
#include "battle/match/GameManager.h"

#include <algorithm>
#include <string>
#include <typeindex>
#include <utility>

#include "VeskEngine/Events/Utility.h"
#include "battle/match/ITutorialComponent.h"
#include "battle/match/MenuManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "campaign/Data.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace battle {

void GameManager::Awake() {
    // Claim fails while another controller holds the slot. Returning at once keeps the losing one
    // from replacing the enemy registry or adding components to an object that is about to go.
    if (!Instance.Claim(*this)) {
        engine::Destroy(GetObject());
        return;
    }
    IEnemyRegistry::Instance.Set(*this);
    AddMissingComponent("UIManager");
    AddMissingComponent("PrefsSaveManager");
}

// The figures' range circles and the saving of settings ride on the controller's object. Their classes
// come with the parts of the game that define them; a build without them simply has nothing to add.
void GameManager::AddMissingComponent(const char* typeName) {
    const engine::TypeRegistry::Entry* entry = engine::TypeRegistry::Instance().Find(typeName);
    if (entry == nullptr || !entry->create) return;
    for (const auto& component : GetObject().Components()) {
        // Applied to a reference to a polymorphic object, typeid gives its dynamic class. The
        // match is exact, so a subclass does not count as present, and neither does a component
        // already being destroyed.
        const engine::Component& present = *component;
        if (std::type_index(typeid(present)) == entry->type && !present.IsBeingDestroyed()) return;
    }
    GetObject().AddComponent(entry->create());
}

void GameManager::Start() {
    if (!Instance.Is(*this)) return;  // a second controller on its way out
    const engine::Ref<SpawnManager> spawner = SpawnManager::Instance.Get();
    if (!spawner) {
        engine::Log::Error("GameManager/Start: no SpawnManager in the level, so no win can be raised",
                           &GetObject());
        return;
    }
    spawner->GameWonAction.Subscribe(this, &GameManager::GameWon);
}

void GameManager::OnValidate() {
    if (engine::Scene* scene = GetObject().GetScene()) {
        // Emptying the list first keeps a repeated validation from listing the same enemy twice.
        AllEnemies.clear();
        for (EnemyScript* enemy : scene->FindAll<EnemyScript>(true))
            if (enemy->GetObject().CompareTag("Enemy")) AllEnemies.emplace_back(enemy);
    }
    if (!_bossBaseUnit)
        engine::Log::Error("GameManager/OnValidate: no _bossBaseUnit (the level's main base) is set",
                           &GetObject());
}

void GameManager::AppendEnemy(const engine::Ref<EnemyScript>& enemy) {
    AllEnemies.push_back(enemy);
}

std::vector<engine::Ref<EnemyScript>>& GameManager::GetAllLivingEnemies() {
    // Missing references must go first, because the health test in the second pass dereferences
    // each entry that is left. Callers get the member itself, so a later AppendEnemy can
    // invalidate iterators they hold.
    std::erase_if(AllEnemies, [](const engine::Ref<EnemyScript>& enemy) { return !enemy; });
    std::erase_if(AllEnemies, [](const engine::Ref<EnemyScript>& enemy) { return enemy->Health() <= 0; });
    return AllEnemies;
}

// Filters into a fresh list and leaves the stored one unpurged, so dead entries stay in
// _enemiesInSceneScripts.
std::vector<engine::Ref<EnemyScript>> GameManager::EnemiesInSceneScripts() const {
    std::vector<engine::Ref<EnemyScript>> living;
    for (const engine::Ref<EnemyScript>& enemy : _enemiesInSceneScripts)
        if (enemy && enemy->Health() > 0) living.push_back(enemy);
    return living;
}

void GameManager::SubscribeNewEnemy(EnemyScript& enemyScript) {
    _enemiesInSceneScripts.emplace_back(&enemyScript);
}

int GameManager::StarsFor(int starsToEarn, float healthPercentage) noexcept {
    // A one-star mode gives 1 even at full health. In other modes 0.79 gives 2 stars, exactly 0.5
    // still gives 2, and 0.49 gives 1.
    if (starsToEarn == 1) return 1;
    // The single-precision fraction is compared in double: 0.8f itself lies just above 0.8.
    const double h = healthPercentage;
    if (h >= 0.8) return 3;
    if (h >= 0.5) return 2;
    return 1;
}

void GameManager::StopFastForward() {
    if (PoolScript* pool = PoolScript::Instance.Get()) pool->StopFastForward();
}

void GameManager::GameWon() {
    // The match ends once: towers that go on killing behind the loss panel must not turn the loss into
    // a saved win, and a loss event after the win changes nothing.
    if (m_matchIsOver) return;
    // Set before the checks below, so a win that cannot be scored still ends the match and a later
    // GameLost is ignored.
    m_matchIsOver = true;

    StopFastForward();
    const engine::Ref<SpawnManager> spawner = SpawnManager::Instance.Get();
    const std::shared_ptr<LevelData> level = spawner ? spawner->LevelData() : nullptr;
    const std::shared_ptr<LevelModeData> mode = level ? level->LevelModeActive() : nullptr;
    if (!mode) {
        engine::Log::Error(
            "GameManager/GameWon: the level being played has no active mode, so the win "
            "cannot be scored or saved",
            &GetObject());
        return;
    }
    if (!_bossBaseUnit) {
        engine::Log::Error("GameManager/GameWon: no _bossBaseUnit, so the win cannot be scored or saved",
                           &GetObject());
        return;
    }
    const int stars = StarsFor(mode->StarsToEarn, _bossBaseUnit->GetHealthPercentage());
    // Saving comes before the panel, so a missing menu costs the display but not the result. With
    // StarsToEarn at 3 and 0.6 of the base's health left, 2 stars are stored.
    campaign::Data::SaveData(engine::Engine::Get().ActiveScene().BuildIndex(), true,
                             mode->SelectedLevelMode(), stars);
    if (MenuManager::Instance)
        MenuManager::Instance->SetupMenuType(MenuManager::GameStateEnum::GAME_WON, stars);
    else
        engine::Log::Error("GameManager/GameWon: no MenuManager to show the win panel", &GetObject());
    // Reached with or without a menu, but not after the early returns above, so these events run
    // only for a win that could be scored.
    VeskEngine::Events::Utility::Emit(&GetTransform(), m_liGameWonEvents);
}

void GameManager::GameLost() {
    if (m_matchIsOver) return;
    m_matchIsOver = true;

    StopFastForward();
    if (MenuManager::Instance)
        MenuManager::Instance->SetupMenuType(MenuManager::GameStateEnum::GAME_OVER, 0);
    else
        engine::Log::Error("GameManager/GameLost: no MenuManager to show the loss panel", &GetObject());
}

void GameManager::LooseLives() {
    if (livesLeft == 0) return;
    // The count drops before the signals, so listeners see the new value. Going from 1 to 0 raises
    // OnLooseLives first and OnNoMoreLives second; a call at 0 raises neither.
    --livesLeft;
    OnLooseLives.Raise();
    if (livesLeft == 0) OnNoMoreLives.Raise();
}

ITutorialComponent* GameManager::Tutorial() const {
    engine::Component* referenced = _tutorialComponent.Get();
    if (referenced == nullptr) return nullptr;
    // The referenced component itself is tried first, so it wins over another tutorial on the same
    // object.
    if (auto* tutorial = dynamic_cast<ITutorialComponent*>(referenced)) return tutorial;
    // A reference to the tutorial's object (its first component) still means the tutorial on it.
    for (const auto& component : referenced->GetObject().Components())
        if (auto* tutorial = dynamic_cast<ITutorialComponent*>(component.get());
            tutorial != nullptr && !component->IsBeingDestroyed())
            return tutorial;
    return nullptr;
}

void GameManager::OnNextTutorialStepIfActive(std::shared_ptr<const engine::Asset> _tutorialObject,
                                             engine::Transform* _emitter) {
    ITutorialComponent* tutorial = Tutorial();
    if (tutorial == nullptr) {
        engine::Log::Warning("GameManager/OnNextTutorialStep: no _tutorialComponent", &GetObject());
        return;
    }
    if (!_tutorialObject) {
        const std::string emitterName = _emitter != nullptr ? _emitter->Name() : std::string();
        engine::Log::Error("[GameManager/OnNextTutorialStepIfActive: no tutorial object assigned " +
                               tutorial->CurrentTutorialPointText() + " " + emitterName + "]",
                           &GetObject());
    }
    // Past the last step the current text is null and would equal a missing _tutorialObject, so
    // this test has to come before the comparison.
    if (!tutorial->HasCurrentTutorialPoint()) return;
    if (tutorial->CurrentTutorialTextObject() == _tutorialObject) tutorial->ProceedWithTutorial();
}

GW_REGISTER_COMPONENT(GameManager);

}  // namespace battle
