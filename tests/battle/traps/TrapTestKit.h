#pragma once

// A stretch of lane built in code for the trap tests: the match's enemy registry and the wallet,
// traps on the "Trap" layer, and enemies with their trigger circle on the "Enemy" layer that the tests
// walk in and out of the traps by moving them (their contacts follow in the next contact pass).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/points/PointScript.h"
#include "battle/traps/MudTrapScript.h"
#include "battle/traps/SpikeTrapScript.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider.h"
#include "engine/testing/World.h"
#include "tests/battle/BattleKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace traptest {

using engine::Object;
using engine::Vector3;

// Eighths are exact in float and double.
constexpr double kFrame = 0.125;
constexpr int kEnemyLayer = 8;
constexpr int kTrapLayer = 12;
// Where enemies wait, well away from every trap.
inline const Vector3 kFarAway{20.0f, 0.0f, 0.0f};

/// The parts of a spike trap a player sees.
struct Spikes {
    battle::SpikeTrapScript* trap = nullptr;
    Object* armedLook = nullptr;
    Object* firedLook = nullptr;
};

class TrapField {
public:
    TrapField() {
        registry = &world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wallet = &wavetest::MakeWallet(world, 0);
    }
    TrapField(const TrapField&) = delete;
    TrapField& operator=(const TrapField&) = delete;

    /// A mud trap with `health` at `at`, its trigger circle of radius 0.5 and a death animation.
    battle::MudTrapScript& AddMud(Vector3 at, int health = 4) {
        auto object = MakeTrapObject("Mud", at);
        auto& mud = object->AddComponent<battle::MudTrapScript>();
        mud._health = health;
        mud._animator = &AddUnitAnimator(*object);
        return *wavetest::Adopt(world, std::move(object)).GetComponent<battle::MudTrapScript>();
    }

    /// A spike trap with `threshold` at `at`, with its armed and fired looks as children.
    Spikes AddSpikes(Vector3 at, int threshold = 4) {
        auto object = MakeTrapObject("Spikes", at);
        auto& spikes = object->AddComponent<battle::SpikeTrapScript>();
        spikes._trapExecuteTreshhold = threshold;
        spikes._health = 7;
        spikes._animator = &AddUnitAnimator(*object);
        Object& armed = object->AddChild(Object::Make("Armed"));
        Object& fired = object->AddChild(Object::Make("Fired"));
        spikes._notExecutedSceneObject = &armed;
        spikes._executionSceneObject = &fired;
        // Content draws both looks as designed; the trap decides which one shows.
        armed.SetActive(true);
        fired.SetActive(true);
        wavetest::Adopt(world, std::move(object));
        return {&spikes, &armed, &fired};
    }

    /// An enemy standing far from the traps (no lane: it does not walk), with weight `weight` and speed
    /// 1 before its jitter, and a trigger circle of radius 0.2; listed in the match's registry.
    battle::EnemyScript& AddEnemy(const std::string& name, int health = 10, int weight = 1,
                                  std::vector<battle::DamageResistance> resistances = {}) {
        auto root = wavetest::MakeEnemyTemplate(name, 1.0f, health, 10, std::move(resistances));
        root->SetLayer(kEnemyLayer);
        root->GetTransform().SetPosition(kFarAway);
        auto& circle = root->AddComponent<engine::CircleCollider>();
        circle.radius = 0.2f;
        circle.isTrigger = true;
        auto& enemy = *root->GetComponent<battle::EnemyScript>();
        enemy.enemyWeight = weight;
        wavetest::Adopt(world, std::move(root));
        registry->AllEnemies.emplace_back(&enemy);
        return enemy;
    }

    /// Moves the enemy to `at`; the trap hears of it in the next frame's contact pass.
    void WalkTo(battle::EnemyScript& enemy, Vector3 at) {
        enemy.GetTransform().SetPosition(at);
        Step();
    }
    void WalkOut(battle::EnemyScript& enemy) { WalkTo(enemy, kFarAway); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void RunFor(double seconds) { world.RunFor(seconds, kFrame); }

    /// Whether an object of this name is still in the scene.
    [[nodiscard]] bool Exists(const std::string& name) {
        return world.GetEngine().ActiveScene().Find(name) != nullptr;
    }

    engine::testing::World world;
    wavetest::RecordingRegistry* registry = nullptr;
    battle::PointScript* wallet = nullptr;

private:
    static std::unique_ptr<Object> MakeTrapObject(const std::string& name, Vector3 at) {
        auto object = Object::Make(name);
        object->SetLayer(kTrapLayer);
        object->GetTransform().SetPosition(at);
        auto& circle = object->AddComponent<engine::CircleCollider>();
        circle.radius = 0.5f;
        circle.isTrigger = true;
        return object;
    }
    static engine::Animator& AddUnitAnimator(Object& object) {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.parameters = {{"Hit", engine::AnimatorParameterType::Trigger},
                               {"Shoot", engine::AnimatorParameterType::Trigger},
                               {"Death", engine::AnimatorParameterType::Trigger}};
        return animator;
    }
};

}  // namespace traptest
