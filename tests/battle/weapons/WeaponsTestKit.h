#pragma once

#include "tests/battle/BattleKit.h"

// Small battlefields for the bullet and melee tests, built in code: enemies that stand still (they have
// no lane), player units, a wallet for the rewards of kills, bullets armed like a shooter arms them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/points/PointScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/weapons/AttackScript.h"
#include "battle/weapons/BulletScript.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace weapontest {

using engine::Object;
using engine::Vector3;

// Sums of quarters are exact in float and double.
constexpr double kFrame = 0.25;

/// Records every run with its emitter's object name.
class RecordingEvent final : public VeskEngine::Events::IEvent {
public:
    explicit RecordingEvent(std::shared_ptr<std::vector<std::string>> runs) : m_runs(std::move(runs)) {}
    void Execute(engine::Transform* emitter) override {
        m_runs->push_back(emitter != nullptr ? emitter->Name() : std::string("<none>"));
    }

private:
    std::shared_ptr<std::vector<std::string>> m_runs;
};

class Battlefield {
public:
    Battlefield() {
        // Built apart and adopted whole, so that the wallet wakes with its label already set.
        auto points = Object::Make("Points");
        auto& label = points->AddComponent<engine::Text>();
        points->AddComponent<battle::PointScript>().pointsText = &label;
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(points));
        world.GetEngine().Adopt(std::move(roots));
    }

    /// An enemy standing at `at` with a trigger circle of `radius` on its own object (or on a child).
    battle::EnemyScript& AddEnemy(const std::string& name, Vector3 at, int health, float radius = 0.25f,
                                  int layer = 0, bool colliderOnChild = false) {
        Object& object = world.Create(name);
        object.SetTag("Enemy");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        auto& animator = battle::testing::AddEnemyAnimator(object);
        auto& enemy = object.AddComponent<battle::EnemyScript>();
        enemy._health = health;
        enemy._animator = &animator;
        enemy.healthImage = &object.AddComponent<engine::Image>();
        Object* holder = &object;
        if (colliderOnChild) {
            holder = &world.Create(name + " Body");
            holder->SetLayer(layer);
            holder->GetTransform().SetParent(&object.GetTransform(), false);
        }
        auto& circle = holder->AddComponent<engine::CircleCollider>();
        circle.radius = radius;
        circle.isTrigger = true;
        return enemy;
    }

    /// A player unit with `health`, a circle of `radius` and the given tag.
    battle::BaseUnit& AddUnit(const std::string& name, const std::string& tag, Vector3 at, int health,
                              float radius = 0.25f) {
        return battle::testing::AddUnit(world, name, tag, at, health, radius);
    }

    /// A bullet at `at` with a small trigger circle, not yet armed.
    battle::BulletScript& AddBullet(Vector3 at, float speed = 1.0f, float areaDamage = 0.0f) {
        Object& object = world.Create("Bullet");
        object.GetTransform().SetPosition(at);
        auto& circle = object.AddComponent<engine::CircleCollider>();
        circle.radius = 0.05f;
        circle.isTrigger = true;
        auto& bullet = object.AddComponent<battle::BulletScript>();
        bullet._speed = speed;
        bullet._areaDamage = areaDamage;
        return bullet;
    }

    /// A plain object to aim at (no collider, so nothing touches it).
    Object& AddMark(const std::string& name, Vector3 at) {
        Object& object = world.Create(name);
        object.GetTransform().SetPosition(at);
        return object;
    }

    /// A melee unit: the unit's health, an attacker with a circle of reach `reach` on the same object and a
    /// range circle child. Tagged so that no enemy locks onto it by contact: the tests list enemies
    /// themselves.
    battle::AttackScript& AddMelee(const std::string& name, Vector3 at, float reach,
                                   unsigned enemyLayers = 0xFFFFFFFFu, bool withCircle = true) {
        Object& object = world.Create(name);
        object.GetTransform().SetPosition(at);
        if (withCircle) {
            auto& circle = object.AddComponent<engine::CircleCollider>();
            circle.radius = reach;
            circle.isTrigger = true;
        }
        auto& animator = object.AddComponent<engine::Animator>();
        animator.parameters = {{"Attack", engine::AnimatorParameterType::Trigger},
                               {"Strike", engine::AnimatorParameterType::Trigger},
                               {"Hit", engine::AnimatorParameterType::Trigger},
                               {"Death", engine::AnimatorParameterType::Trigger}};
        auto& unit = object.AddComponent<battle::BaseUnit>();
        unit._health = 10;
        unit._animator = &animator;
        Object& range = world.Create(name + " Range");
        range.AddComponent<engine::LineRenderer>();
        unit.m_rangeCircle = &range.AddComponent<battle::RangeCircle>();
        range.GetTransform().SetParent(&object.GetTransform(), false);
        auto& attack = object.AddComponent<battle::AttackScript>();
        attack._colliderRadius = reach;
        attack._enemyLayerMask = enemyLayers;
        attack._animator = &animator;
        return attack;
    }

    engine::testing::World world;
};

}  // namespace weapontest
