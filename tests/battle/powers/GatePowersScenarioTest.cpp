// A level's gate powers played through their buttons: two gates, a damage power with a cost modifier, a
// revive power that needs a destroyed gate, a shield and a locked power, against two enemies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateEvents.h"
#include "battle/powers/GateManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/GateUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleKit.h"
#include "tests/battle/powers/PowerTestKit.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::EnemyScript;
using battle::GateUnit;
using powertest::Action;
using powertest::Def;
using powertest::kFrame;
using powertest::PowerButton;
using powertest::PowerField;

TEST(GatePowersScenario, DamageReviveAndShieldPlayedThroughTheirButtons) {
    PowerField field(200);
    GateUnit& g1 = field.AddGate("G1", {0, 0}, 20);
    GateUnit& g2 = field.AddGate("G2", {3, 0}, 20);
    EnemyScript& e1 = field.AddEnemy("E1", {1.5f, 0}, 12);  // within reach of both gates
    EnemyScript& e2 = field.AddEnemy("E2", {10, 0}, 12);
    battle::BaseUnit& post = battle::testing::AddUnit(field.world, "Post", "Tower", {-3, 3}, 10);
    post.m_bShieldValue = field.shield;

    auto damagePower = field.Power("Damage", Action::DamageEnemies, 40);
    damagePower->_pointsModifier = Def<VeskValueSystem::IntegerValueData>("DamageEnemiesPointsModifier");
    field.store->SetValue(damagePower->_pointsModifier, -10);
    damagePower->_radius = 2.0f;
    damagePower->_amount = 5;
    damagePower->_gateCooldownDuration = 2.0f;
    auto revivePower = field.Power("Revive", Action::ReviveGate, 20);
    revivePower->_needsOneDeadGate = true;
    auto shieldPower = field.Power("Shield", Action::DefenceTowers, 0);
    shieldPower->_effectTime = 5.0f;
    shieldPower->_gateCooldownDuration = 1.0f;
    auto lockedPower = field.Power("Locked", Action::HealGates, 0, /*unlocked=*/false);

    const std::size_t listenersBefore = field.wallet->OnUpdatePointsAction.Count();
    PowerButton damage = field.AddButton("Damage", damagePower);
    PowerButton revive = field.AddButton("Revive", revivePower);
    PowerButton shield = field.AddButton("Shield", shieldPower);
    PowerButton locked = field.AddButton("Locked", lockedPower);
    field.world.Step(kFrame);

    // 1. The start: the locked power is hidden and listens to nothing; 200 covers the damage's 30.
    EXPECT_FALSE(locked.events->GetObject().ActiveSelf());
    EXPECT_EQ(field.wallet->OnUpdatePointsAction.Count(), listenersBefore + 3);
    EXPECT_EQ(damage.cost->text, "30");
    EXPECT_TRUE(damage.Interactable());
    EXPECT_FALSE(revive.Interactable());  // every gate stands
    EXPECT_TRUE(shield.Interactable());

    // 2. Damage: once per gate in reach, paid, cooling down for exactly 2 s of game time.
    engine::AudioSystem::Get().ClearHistory();
    PowerField::Click(damage);
    EXPECT_EQ(e1.Health(), 2);
    EXPECT_EQ(e2.Health(), 12);
    EXPECT_EQ(field.wallet->Points(), 170);
    EXPECT_FALSE(damage.Interactable());
    EXPECT_EQ(damage.cooldown->FillAmount(), 0.0f);
    EXPECT_NE(field.camera->GetTransform().ZAngle(), 0.0f);  // the power's shake has begun
    EXPECT_EQ(PowerField::Sounds(),
              (std::vector<std::string>{"TempAudio: Damage sound", "Audio: train villager"}));
    field.wallet->UpdatePointsAndText(500);
    EXPECT_FALSE(damage.Interactable());
    EXPECT_EQ(field.FramesUntil([&] { return damage.Interactable(); }), 8);
    EXPECT_EQ(damage.Reactivations(), 1);

    // ... twice as fast at scale 2, and not at all while the game stands still.
    PowerField::Click(damage);
    engine::Time::SetTimeScale(2.0f);
    EXPECT_EQ(field.FramesUntil([&] { return damage.Interactable(); }), 4);
    PowerField::Click(damage);
    engine::Time::SetTimeScale(0.0f);
    EXPECT_EQ(field.FramesUntil([&] { return damage.Interactable(); }, 40), -1);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(field.FramesUntil([&] { return damage.Interactable(); }), 8);

    // 3. Revive: a gate falling turns the revive power on without any change of the total.
    const int total = field.wallet->Points();
    std::vector<int> announced;
    const auto token = field.wallet->OnUpdatePointsAction.Subscribe(
        [&announced](int points) { announced.push_back(points); });
    while (g2.Health() > 0) g2.RemoveHealth(DamageMessage(7, DamageKind::None), nullptr);
    ASSERT_TRUE(g2.IsDestroyed());
    EXPECT_EQ(announced, std::vector<int>{total});
    EXPECT_TRUE(revive.Interactable());
    EXPECT_EQ(revive.Reactivations(), 1);
    announced.clear();
    PowerField::Click(revive);
    EXPECT_FALSE(g2.IsDestroyed());
    EXPECT_EQ(g2.Health(), 20);
    EXPECT_EQ(g1.Health(), 20);
    // The revive's own announcement, then the payment's.
    EXPECT_EQ(announced, (std::vector<int>{total, total - 20}));
    field.wallet->OnUpdatePointsAction.Unsubscribe(token);
    EXPECT_FALSE(revive.Interactable());
    field.world.RunFor(6.0, kFrame);
    EXPECT_FALSE(revive.Interactable());  // its cooldown is over, but no gate is down

    // 4. Shields 2 s apart: on from the first use until 5 s after it.
    const double start = engine::Time::GameTime();
    PowerField::Click(shield);
    EXPECT_TRUE(field.ShieldOn());
    field.world.RunFor(2.0, kFrame);
    ASSERT_TRUE(shield.Interactable());
    PowerField::Click(shield);
    field.world.RunFor(2.75, kFrame);
    ASSERT_DOUBLE_EQ(engine::Time::GameTime() - start, 4.75);
    post.RemoveHealth(DamageMessage(4, DamageKind::CloseRange), nullptr);
    EXPECT_EQ(post.Health(), 10);
    field.world.RunFor(0.5, kFrame);
    EXPECT_FALSE(field.ShieldOn());
    post.RemoveHealth(DamageMessage(4, DamageKind::CloseRange), nullptr);
    EXPECT_EQ(post.Health(), 6);
}

}  // namespace
