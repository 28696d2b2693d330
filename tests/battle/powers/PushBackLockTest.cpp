#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateManager.h"
#include "battle/units/GateUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "engine/physics/CircleCollider.h"
#include "tests/battle/powers/PowerTestKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::EnemyScript;
using battle::GateEffectData;
using battle::GateUnit;
using powertest::Action;
using powertest::kFrame;
using powertest::PowerField;

// A raider walking its lane from (4, 0) towards a gate at the origin (reach 0.5 against its body of
// 0.25, so they touch once it is within 0.75), striking once a second; the gate manager stands at
// (-10, 0), so a push sends the raider back up its lane.
class PushedRaider : public ::testing::Test {
protected:
    PushedRaider() {
        gate = &field.AddGate("Gate", {0, 0}, 100);
        battle::LaneScript& lane = wavetest::MakeLane(field.world, "Lane", {{4, 0}, {-4, 0}});
        raider = &field.AddEnemy("Raider", {4, 0}, 50);
        auto& body = raider->GetObject().AddComponent<engine::CircleCollider>();
        body.radius = 0.25f;
        body.isTrigger = true;
        raider->AttachedLaneScript = &lane;
        raider->_speed = 1.0f;
        raider->_laneOffset = {0.0f, 0.0f, 0.0f};
        raider->attackEverySec = 1.0f;
        raider->_attackDamage = 1;
        EXPECT_GE(field.FramesUntil([this] { return raider->attackObstacle; }), 0);
        field.world.RunFor(3.0, kFrame);  // a few blows land
        EXPECT_LT(gate->Health(), 100);
    }

    void Push(float force) {
        auto power = std::make_shared<GateEffectData>();
        power->_gateAction = Action::PushBackEnemies;
        power->_radius = 2.0f;
        power->_pushBackForce = force;
        power->_effectTime = 0.5f;
        field.manager->PushBackEnemiesInRange(*power);
    }

    [[nodiscard]] float X() const { return raider->GetTransform().Position().x; }

    PowerField field;
    GateUnit* gate = nullptr;
    EnemyScript* raider = nullptr;
};

TEST_F(PushedRaider, APushOutOfReachEndsTheLockAndItWalksBackAndLocksAgainOnContact) {
    const float stoodAt = X();
    Push(4.0f);  // 2 units along +x
    field.world.RunFor(0.75, kFrame);
    ASSERT_FALSE(raider->_enemyIsPushedBack);
    EXPECT_FALSE(raider->attackObstacle);
    EXPECT_FALSE(raider->AttackingUnit());

    // Two units from the gate it strikes nothing and walks back towards it.
    const int healthAway = gate->Health();
    const float pushedTo = X();
    EXPECT_NEAR(pushedTo, stoodAt + 2.0f, 0.26f);  // it may have walked a frame before the lock ended
    field.world.RunFor(1.0, kFrame);
    EXPECT_LT(X(), pushedTo);
    EXPECT_EQ(gate->Health(), healthAway);

    // On contact it locks again, stands, and the blows land once more.
    ASSERT_GE(field.FramesUntil([this] { return raider->attackObstacle; }), 0);
    EXPECT_TRUE(raider->AttackingUnit().Refers(gate));
    EXPECT_NEAR(X(), stoodAt, 0.26f);
    const float lockedAt = X();
    field.world.RunFor(2.0, kFrame);
    EXPECT_EQ(X(), lockedAt);
    EXPECT_LT(gate->Health(), healthAway);
}

TEST_F(PushedRaider, APushThatLeavesItTouchingTheUnitKeepsTheLockAndTheBlowsResume) {
    // From a manager beyond the raider the push goes towards the gate: it stays in touch.
    field.manager->GetTransform().SetPosition({10, 0, 0});
    const float stoodAt = X();
    Push(0.2f);  // 0.1 units
    field.world.RunFor(0.75, kFrame);
    ASSERT_FALSE(raider->_enemyIsPushedBack);
    EXPECT_NEAR(X(), stoodAt - 0.1f, 1e-4f);
    EXPECT_TRUE(raider->attackObstacle);
    EXPECT_TRUE(raider->AttackingUnit().Refers(gate));
    const int health = gate->Health();
    field.world.RunFor(2.0, kFrame);
    EXPECT_NEAR(X(), stoodAt - 0.1f, 1e-4f);  // it stands: locked, not walking on through the gate
    EXPECT_LT(gate->Health(), health);
}

}  // namespace
