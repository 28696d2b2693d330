#pragma once

// Small scenes for the wave tests: lanes, enemy templates, a wallet and a stand-in for the match's enemy
// registry, all built in code.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/match/IEnemyRegistry.h"
#include "battle/points/PointScript.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battledata/Damage.h"
#include "battledata/LevelData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/battle/BattleKit.h"

namespace wavetest {

using engine::Object;
using engine::Ref;
using engine::Vector3;

/// Stands in for the match controller's registry: records every enemy the spawner appends and when.
class RecordingRegistry final : public engine::Component, public battle::IEnemyRegistry {
public:
    void Awake() override { IEnemyRegistry::Instance.Set(*this); }

    void AppendEnemy(const Ref<battle::EnemyScript>& enemy) override {
        if (appended) appended(*enemy);
        AllEnemies.push_back(enemy);
        appendedAt.push_back(engine::Time::GameTime());
        appendedNames.push_back(enemy->Name());
    }
    std::vector<Ref<battle::EnemyScript>>& GetAllLivingEnemies() override {
        ++purges;
        std::erase_if(AllEnemies, [](const Ref<battle::EnemyScript>& e) { return !e; });
        std::erase_if(AllEnemies, [](const Ref<battle::EnemyScript>& e) { return e->Health() <= 0; });
        return AllEnemies;
    }

    std::vector<Ref<battle::EnemyScript>> AllEnemies;
    /// Told about every appended enemy, before it joins the list.
    std::function<void(battle::EnemyScript&)> appended;
    std::vector<double> appendedAt;
    std::vector<std::string> appendedNames;
    int purges = 0;
};

/// Everything an enemy template carries: the enemy, its turning, its animation controller with the
/// five parameters, and a health bar on a child.
inline std::unique_ptr<Object> MakeEnemyTemplate(const std::string& name, float speed, int health, int points,
                                                 std::vector<battle::DamageResistance> resistances = {}) {
    auto root = Object::Make(name);
    root->SetTag("Enemy");
    auto& animator = battle::testing::AddEnemyAnimator(*root);
    root->AddComponent<battle::LookAtTarget>();
    auto& enemy = root->AddComponent<battle::EnemyScript>();
    enemy._speed = speed;
    enemy._health = health;
    enemy.enemyPoints = points;
    enemy._damageResistances = std::move(resistances);
    enemy._animator = &animator;
    auto bar = Object::Make("Health Bar");
    enemy.healthImage = &bar->AddComponent<engine::Image>();
    root->AddChild(std::move(bar));
    return root;
}

/// A lane object with one child point per position, listed in order.
inline battle::LaneScript& MakeLane(engine::testing::World& world, const std::string& name,
                                    const std::vector<Vector3>& points) {
    Object& laneObject = world.Create(name);
    auto& lane = laneObject.AddComponent<battle::LaneScript>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Object& point = world.GetEngine().CreateObject("P" + std::to_string(i), &laneObject.GetTransform());
        point.GetTransform().SetPosition(points[i]);
        lane.lanePoints.emplace_back(&point.GetTransform());
    }
    return lane;
}

/// Puts a built tree into the running scene and wakes it, as a scene load would.
inline Object& Adopt(engine::testing::World& world, std::unique_ptr<Object> root) {
    Object& adopted = *root;
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(std::move(root));
    world.GetEngine().Adopt(std::move(roots));
    return adopted;
}

/// The wallet with its label.
inline battle::PointScript& MakeWallet(engine::testing::World& world, int startPoints = 0) {
    auto object = Object::Make("Points");
    auto& label = object->AddComponent<engine::Text>();
    auto& wallet = object->AddComponent<battle::PointScript>();
    wallet.pointsText = &label;
    wallet._points = startPoints;
    Adopt(world, std::move(object));
    return wallet;
}

/// A mode with these factors.
inline std::shared_ptr<battle::LevelModeData> MakeMode(float enemyMultiplier, float waveTimeMultiplier) {
    auto mode = std::make_shared<battle::LevelModeData>();
    mode->SetName("mode");
    mode->m_bEnemyMultiplier = enemyMultiplier;
    mode->m_fTimeBetweenWaveMultiplier = waveTimeMultiplier;
    return mode;
}

/// One entry of a wave.
inline battle::EnemyWithMaxNums Entry(const Object* enemyTemplate, int count, float weight = 1.0f) {
    battle::EnemyWithMaxNums entry;
    entry.enemyTemplate = const_cast<Object*>(enemyTemplate);
    entry.m_iSpawnAmount = count;
    entry.probability = weight;
    return entry;
}

/// One wave.
inline battle::SpawnLevel Wave(int pause, float interval, std::vector<battle::EnemyWithMaxNums> entries) {
    battle::SpawnLevel wave;
    wave.m_iPauseBetweenWaves = pause;
    wave.spawnEverySec = interval;
    wave.enemyTemplates = std::move(entries);
    return wave;
}

/// Kills an enemy outright with one blow no resistance of the test enemies stops.
inline void Kill(battle::EnemyScript& enemy) {
    enemy.HurtCharacter(battle::DamageMessage(1000, battle::DamageKind::None));
}

}  // namespace wavetest
