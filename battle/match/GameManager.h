#pragma once

#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/match/IEnemyRegistry.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

namespace battle {

class BaseUnit;
class EnemyScript;
class ITutorialComponent;

/// The level's match controller. It keeps the registry of every enemy the spawner created, ends the
/// match once, as won when the spawner raises its win (stars from the mode and the health left to the
/// main base, the result saved, the win panel opened, the win events run) or as lost when a loss event
/// calls it, holds a lives counter, and relays the game's tutorial events to the running tutorial.
/// A scene singleton: a second controller destroys its whole object.
class GameManager final : public engine::Component, public IEnemyRegistry {
public:
    template <class V>
    void Reflect(V& v) {
        v("livesLeft", livesLeft);
        v("m_liGameWonEvents", m_liGameWonEvents);
        v("_enemiesInSceneScripts", _enemiesInSceneScripts);
        v("_bossBaseUnit", _bossBaseUnit);
        v("_tutorialComponent", _tutorialComponent);
        v("AllEnemies", AllEnemies);
        v.Method("GameWon", &GameManager::GameWon);
        v.Method("GameLost", &GameManager::GameLost);
        v.Method("LooseLives", &GameManager::LooseLives);
    }

    /// The scene's match controller; never cleared, so it tests absent once its scene is gone.
    static inline engine::SceneService<GameManager> Instance;

    // Hooks.
    /// The first controller becomes Instance and the current enemy registry, and makes sure its object
    /// carries a UIManager and a PrefsSaveManager; a later one, while the first exists, destroys its object.
    void Awake() override;
    /// Listens for the spawner's win.
    void Start() override;
    /// Rebuilds AllEnemies from the scene's objects tagged "Enemy" (when the controller is in a scene)
    /// and reports a missing main base.
    void OnValidate() override;

    // The enemy registry.
    /// Appends an enemy the spawner created, in creation order.
    void AppendEnemy(const engine::Ref<EnemyScript>& enemy) override;
    /// Drops from AllEnemies, in place, first the enemies that no longer exist, then those with health 0
    /// or below, and returns AllEnemies itself (not a copy).
    std::vector<engine::Ref<EnemyScript>>& GetAllLivingEnemies() override;
    /// A new list of the entries of the second registry that exist and have health above 0.
    [[nodiscard]] std::vector<engine::Ref<EnemyScript>> EnemiesInSceneScripts() const;
    /// Appends to the second registry.
    void SubscribeNewEnemy(EnemyScript& enemyScript);

    // The match.
    /// The win: fast forward off, stars worked out and saved under the scene's build index and the mode,
    /// the win panel, then the win events. Ignored once the match has ended.
    void GameWon();
    /// The loss: fast forward off and the loss panel; nothing is saved. Ignored once the match has ended.
    void GameLost();
    /// Whether the match has ended with a win or a loss.
    [[nodiscard]] bool MatchIsOver() const noexcept { return m_matchIsOver; }
    /// The stars a win earns: 1 when the mode earns only one; else 3 from 0.8 of the main base's health
    /// up, 2 from 0.5 up and 1 below.
    [[nodiscard]] static int StarsFor(int starsToEarn, float healthPercentage) noexcept;

    /// One life less, unless none are left; raises OnLooseLives, and OnNoMoreLives on reaching 0.
    void LooseLives();

    /// Advances the tutorial when `_tutorialObject` is the text of its current step (both absent counts
    /// as the same); a missing text object is logged with the emitter's name and the relay goes on.
    void OnNextTutorialStepIfActive(std::shared_ptr<const engine::Asset> _tutorialObject,
                                    engine::Transform* _emitter);

    /// A life was lost.
    engine::Signal<> OnLooseLives;
    /// The last life was lost.
    engine::Signal<> OnNoMoreLives;

    // Editor fields.
    int livesLeft = 10;
    /// Run with the controller's transform as emitter when the level is won.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> m_liGameWonEvents;
    std::vector<engine::Ref<EnemyScript>> _enemiesInSceneScripts;
    /// The level's main base, whose health left decides the stars.
    engine::Ref<BaseUnit> _bossBaseUnit;
    /// The level's tutorial, when it has one: a component implementing ITutorialComponent (or an object
    /// carrying one).
    engine::Ref<engine::Component> _tutorialComponent;
    /// Every enemy created in this level, in creation order; may hold dead or destroyed ones between two
    /// purges, so callers that need living enemies go through GetAllLivingEnemies.
    std::vector<engine::Ref<EnemyScript>> AllEnemies;

private:
    [[nodiscard]] ITutorialComponent* Tutorial() const;
    void StopFastForward();
    void AddMissingComponent(const char* typeName);

    bool m_matchIsOver = false;
};

}  // namespace battle
