#pragma once

#include "tests/battle/BattleKit.h"

// Small battlefields for the tower and enemy-combat tests, built in code: towers with their unit and
// turning, enemies that stand still (no lane) or walk a lane, player units, and recorders for events.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/towers/TowerScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/BulletScript.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace towertest {

using engine::Object;
using engine::Vector3;

// Sums of eighths are exact in float and double.
constexpr double kFrame = 0.125;

/// Records every value it receives.
class RecordingIntegerEvent final : public VeskEngine::Events::IIntegerEvent {
public:
    explicit RecordingIntegerEvent(std::shared_ptr<std::vector<int>> values) : m_values(std::move(values)) {}
    void Execute(engine::Transform* /*emitter*/, int value) override { m_values->push_back(value); }

private:
    std::shared_ptr<std::vector<int>> m_values;
};

/// Records every run with its emitter's object name.
class RecordingEvent final : public VeskEngine::Events::IEvent {
public:
    explicit RecordingEvent(std::shared_ptr<std::vector<std::string>> runs) : m_runs(std::move(runs)) {}
    void Execute(engine::Transform* emitter) override {
        m_runs->push_back("event on " + (emitter != nullptr ? emitter->Name() : std::string("<none>")));
    }

private:
    std::shared_ptr<std::vector<std::string>> m_runs;
};

class Battlefield {
public:
    Battlefield() {
        registry = &world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wavetest::MakeWallet(world, 0);
        bulletTemplate = Object::Make("Arrow");
        // A bullet that stays where it is made: it never reaches or touches anything, so tests can
        // count the shots and read how each was armed.
        bulletTemplate->AddComponent<battle::BulletScript>()._speed = 0.0f;
    }

    /// A tower tagged "Tower" at `at` with its unit (and range circle), its turning and a muzzle child.
    battle::TowerScript& AddTower(const std::string& name, Vector3 at, float range, float interval,
                                  battle::TowerScript::SortType sort) {
        Object& object = world.Create(name);
        object.SetTag("Tower");
        object.GetTransform().SetPosition(at);
        object.AddComponent<battle::LookAtTarget>();
        auto& animator = object.AddComponent<engine::Animator>();
        animator.parameters = {{"Shoot", engine::AnimatorParameterType::Trigger},
                               {"Hit", engine::AnimatorParameterType::Trigger},
                               {"Death", engine::AnimatorParameterType::Trigger}};
        auto& unit = object.AddComponent<battle::BaseUnit>();
        unit._health = 10;
        unit._animator = &animator;
        Object& circle = world.GetEngine().CreateObject(name + " Range", &object.GetTransform());
        circle.AddComponent<engine::LineRenderer>();
        unit.m_rangeCircle = &circle.AddComponent<battle::RangeCircle>();
        Object& muzzle = world.GetEngine().CreateObject(name + " Muzzle", &object.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        auto& tower = object.AddComponent<battle::TowerScript>();
        tower.bullet = bulletTemplate.get();
        tower.shootingStartTransform = &muzzle.GetTransform();
        tower.shootingDistance = range;
        tower.shootEverySec = interval;
        tower._sortType = sort;
        tower.towerIsActive = true;
        return tower;
    }

    /// An enemy standing at `at` (no lane, no collider), listed in the match's registry.
    battle::EnemyScript& AddEnemy(const std::string& name, Vector3 at, int health) {
        Object& object = world.Create(name);
        object.SetTag("Enemy");
        object.GetTransform().SetPosition(at);
        auto& animator = battle::testing::AddEnemyAnimator(object);
        object.AddComponent<battle::LookAtTarget>();
        auto& enemy = object.AddComponent<battle::EnemyScript>();
        enemy._health = health;
        enemy._animator = &animator;
        enemy.healthImage = &object.AddComponent<engine::Image>();
        registry->AllEnemies.emplace_back(&enemy);
        return enemy;
    }

    /// Gives `enemy` a trigger circle of `radius`, so that it touches the player's units.
    static void GiveBody(battle::EnemyScript& enemy, float radius) {
        auto& circle = enemy.GetObject().AddComponent<engine::CircleCollider>();
        circle.radius = radius;
        circle.isTrigger = true;
    }

    /// A player unit with `health` and a circle of `radius`, tagged `tag`.
    battle::BaseUnit& AddUnit(const std::string& name, const std::string& tag, Vector3 at, int health,
                              float radius = 0.25f) {
        return battle::testing::AddUnit(world, name, tag, at, health, radius);
    }

    /// Every bullet in the scene.
    [[nodiscard]] std::vector<battle::BulletScript*> Bullets() {
        return world.GetEngine().FindObjectsOfType<battle::BulletScript>();
    }

    /// The names of the objects the bullets in the scene aim at, in creation order.
    [[nodiscard]] std::vector<std::string> BulletTargets() {
        std::vector<std::string> names;
        for (battle::BulletScript* bullet : Bullets())
            names.push_back(bullet->_shootingTransform ? bullet->_shootingTransform->Name() : "<gone>");
        return names;
    }

    /// Steps frames until `done` holds (at most `limit` frames); returns whether it did.
    template <class Pred>
    bool StepUntil(Pred done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    engine::testing::World world;
    wavetest::RecordingRegistry* registry = nullptr;
    std::unique_ptr<Object> bulletTemplate;
};

}  // namespace towertest
