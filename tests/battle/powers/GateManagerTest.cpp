/*
 * Calls the gate powers of GateManager directly, without buttons: a test places gates and enemies,
 * steps the world once so that they have started, then hands the manager a GateEffectData made by
 * Effect. Reach is measured from each living gate in turn, so one enemy may be affected through
 * several gates, while a push takes its direction from the manager's own position. The shield
 * works differently: it is one boolean in the value store, read by any unit that carries its key.
 * The later tests therefore follow that value through time, a paused game, a second manager and
 * changes of scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/GateUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "tests/battle/BattleKit.h"
#include "tests/battle/powers/PowerTestKit.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::DamageResistance;
using battle::EnemyScript;
using battle::GateEffectData;
using battle::GateManager;
using battle::GateUnit;
using engine::Object;
using engine::Vector3;
using powertest::Action;
using powertest::kFrame;
using powertest::PowerField;
using Names = std::vector<std::string>;

// A power asset made in code with the values an action reads.
std::shared_ptr<GateEffectData> Effect(Action action, float radius, int amount, float effectTime = 0.0f) {
    // Fields not passed in, such as the push force and the effect templates, keep their defaults;
    // a test that needs them sets them on the result.
    auto power = std::make_shared<GateEffectData>();
    power->_gateAction = action;
    power->_radius = radius;
    power->_amount = amount;
    power->_effectTime = effectTime;
    return power;
}

// The names of the objects under `target`, in child order.
Names ChildrenOf(const engine::Component& target) {
    Names names;
    const engine::Transform& transform = target.GetTransform();
    // Lists direct children only and keeps repeats, so the result also tells how many effects were
    // attached to one target.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) names.push_back(transform.GetChild(i).Name());
    return names;
}

// A field with two living gates whose reach (radius 2) overlaps: G1 at (0,0) and G2 at (3,0).
class TwoGates : public ::testing::Test {
protected:
    TwoGates() {
        first = &field.AddGate("G1", {0, 0}, 20);
        second = &field.AddGate("G2", {3, 0}, 20);
        effect = Object::Make("Sparks");
        spark = Object::Make("Glow");
    }
    PowerField field;
    // The gates belong to the world inside the field; these pointers only refer to them.
    GateUnit* first = nullptr;
    GateUnit* second = nullptr;
    // Powers refer to the templates by raw pointer, so the fixture owns them and keeps them alive
    // for the whole test.
    std::unique_ptr<Object> effect;  // a target effect template
    std::unique_ptr<Object> spark;   // a gate effect template
};

// Damage is dealt gate by gate. "Both" stands 1.5 from each gate and loses 5 twice, 12 to 2; "Near
// G2" is 4.5 from G1 and loses 5 once, 12 to 7; "Far" is 7 from the nearer gate and loses nothing.
TEST_F(TwoGates, DamageHitsAnEnemyOncePerGateInReachAndSkipsOneTheFirstGateKilled) {
    EnemyScript& both = field.AddEnemy("Both", {1.5f, 0}, 12);
    EnemyScript& near = field.AddEnemy("Near G2", {4.5f, 0}, 12);
    EnemyScript& fragile = field.AddEnemy("Fragile", {1.5f, 0.5f}, 4);
    EnemyScript& far = field.AddEnemy("Far", {10, 0}, 12);
    field.world.Step(kFrame);

    auto power = Effect(Action::DamageEnemies, 2.0f, 5, 1.0f);
    power->_effectOnTarget = effect.get();
    field.manager->DamageAllEnemiesInRange(*power);
    EXPECT_EQ(both.Health(), 2);
    EXPECT_EQ(near.Health(), 7);
    // Killed by G1's hit; G2 finds it no longer living (a corpse would go on losing health).
    EXPECT_EQ(fragile.Health(), -1);
    EXPECT_EQ(far.Health(), 12);
    // One effect is attached per hit, so the number of children repeats the number of gates that
    // reached the enemy.
    EXPECT_EQ(ChildrenOf(both), (Names{"Sparks", "Sparks"}));
    EXPECT_EQ(ChildrenOf(fragile), Names{"Sparks"});
    EXPECT_EQ(ChildrenOf(far), Names{});
}

// The radius is inclusive: "Edge" at exactly 2 is found with radius 2, and "Beyond" at 2.01 is
// not. "Deep" differs from the centre only in z, so a flat measurement would already have found it
// at radius 0.
TEST_F(TwoGates, EnemiesInRangeAreTheLivingOnesWithinTheRadiusMeasuredInThreeDimensions) {
    field.AddEnemy("On gate", {0, 0, 0}, 5);
    field.AddEnemy("Deep", {0, 0, 1.5f}, 5);
    field.AddEnemy("Edge", {0, 2, 0}, 5);
    // Well inside the larger radii, but with 0 health it does not count as living and must be
    // missing from the results.
    field.AddEnemy("Dead", {0.5f, 0}, 0);
    field.AddEnemy("Beyond", {2.01f, 0}, 5);
    field.world.Step(kFrame);

    struct Case {
        float radius;
        Names found;
    };
    for (const Case& c : {Case{0.0f, {"On gate"}}, Case{1.5f, {"On gate", "Deep"}},
                          Case{2.0f, {"On gate", "Deep", "Edge"}}}) {
        SCOPED_TRACE(c.radius);
        Names found;
        for (const auto& enemy : field.manager->GetEnemiesInRange({0, 0, 0}, c.radius))
            found.push_back(enemy->Name());
        // The comparison is ordered too: enemies come back in the order in which they were added.
        EXPECT_EQ(found, c.found);
    }
}

// Kept as designed: the fire power burns the gates themselves, three times its amount each, through
// their own damage path (shield and resistances count), and then sets the enemies near them burning.
TEST_F(TwoGates, FireHitsEachLivingGateThreeTimesItsAmountThenBurnsTheEnemiesNearIt) {
    GateUnit& fallen = field.AddGate("G3", {20, 0}, 20);
    GateUnit& sturdy = field.AddGate("G4", {30, 0}, 50);
    // The resistance applies because the fire hits gates as CloseRange damage. Three times 5 is
    // 15, half of that is 7.5, and the whole-number health drops by 7, from 50 to 43.
    sturdy._damageResistances = {DamageResistance(DamageKind::CloseRange, 0.5f)};
    EnemyScript& enemy = field.AddEnemy("Raider", {-1, 0}, 100);
    field.world.Step(kFrame);
    // Destroyed with its health still at 20, so any hit that reached it would show in the number.
    fallen.OnDestroyGate();

    field.manager->FireOnAllEnemies(*Effect(Action::FireOnEnemies, 2.0f, 5, 5.0f));
    EXPECT_EQ(first->Health(), 5);
    EXPECT_EQ(second->Health(), 5);
    EXPECT_EQ(fallen.Health(), 20);  // destroyed gates are left alone
    EXPECT_EQ(sturdy.Health(), 43);  // 15, halved
    // Within reach of G1 only: five burns of 5 at 0, 1, 2, 3 and 4 s.
    EXPECT_EQ(enemy.Health(), 95);
    // Four more burns fall at 1, 2, 3 and 4 s, 95 - 20 = 75. The further 2 s below show that no
    // burn comes at 5 s, when the effect time is over.
    field.world.RunFor(4.0, kFrame);
    EXPECT_EQ(enemy.Health(), 75);
    field.world.RunFor(2.0, kFrame);
    EXPECT_EQ(enemy.Health(), 75);

    // A fire strong enough kills the gates with their own hit.
    field.manager->FireOnAllEnemies(*Effect(Action::FireOnEnemies, 0.0f, 2, 5.0f));
    // Each gate had 5 left and this fire hits for 3 times 2 = 6. The radius of 0 plays no part,
    // since the gates' own hit does not depend on reach; the sturdy gate loses half of 6, 43 to
    // 40.
    EXPECT_TRUE(first->UnitIsDead());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(sturdy.Health(), 40);
}

// The fire's 15 to each gate goes through the normal damage path, so a raised shield absorbs it
// completely.
TEST_F(TwoGates, UnderTheShieldTheFireLeavesTheGatesWhole) {
    field.world.Step(kFrame);
    field.manager->SetDefencesForAllTowers(*Effect(Action::DefenceTowers, 0.0f, 0, 5.0f));
    field.manager->FireOnAllEnemies(*Effect(Action::FireOnEnemies, 2.0f, 5, 5.0f));
    EXPECT_EQ(first->Health(), 20);
    EXPECT_EQ(second->Health(), 20);
}

TEST_F(TwoGates, APushGoesAwayFromTheManagersPositionWhicheverGateReachedTheEnemy) {
    // The manager stands at (-10, 0). The enemy beside G2 is pushed along +x although G2 lies to its left;
    // the one below G1 is pushed away from the manager, not straight down from the gate.
    EnemyScript& right = field.AddEnemy("Right", {4, 0}, 10);
    EnemyScript& below = field.AddEnemy("Below", {0, -1}, 10);
    field.world.Step(kFrame);
    auto power = Effect(Action::PushBackEnemies, 1.5f, 0, 0.5f);
    // A force of 4 over 0.5 s moves an enemy 2 units, which takes "Right" from x = 4 to 6.
    power->_pushBackForce = 4.0f;
    field.manager->PushBackEnemiesInRange(*power);
    EXPECT_TRUE(right._enemyIsPushedBack);
    // Runs twice as long as the push, so the positions below also show that the movement stopped
    // in time.
    field.world.RunFor(1.0, kFrame);
    EXPECT_NEAR(right.GetTransform().Position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(right.GetTransform().Position().y, 0.0f, 1e-4f);
    const Vector3 at = below.GetTransform().Position();
    // From the manager at (-10, 0) to the enemy at (0, -1) is (10, -1). It is normalised first, so
    // the distance pushed does not depend on how far away the manager stands.
    const Vector3 expected = Vector3(0, -1, 0) + Vector3(10, -1, 0).Normalized() * 2.0f;
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
}

TEST_F(TwoGates, WeakeningDoublesCloseRangeAndRangeHitsForTheEffectTime) {
    // 1 from G1 and 2 from G2: beyond a radius of 0.5 for both gates, and within a radius of 2 for
    // both.
    EnemyScript& enemy = field.AddEnemy("Raider", {1, 0}, 100);
    field.world.Step(kFrame);
    field.manager->WeakenAllEnemiesInRange(*Effect(Action::WeakenEnemies, 0.5f, 3, 2.0f));
    enemy.HurtCharacter(DamageMessage(5, DamageKind::Range));
    EXPECT_EQ(enemy.Health(), 95);  // out of reach of both gates: not weakened
    field.manager->WeakenAllEnemiesInRange(*Effect(Action::WeakenEnemies, 2.0f, 3, 2.0f));
    enemy.HurtCharacter(DamageMessage(5, DamageKind::Range));
    // Both gates weakened it, yet the hit is doubled just once: 95 - 10 = 85, where doubling twice
    // would have left 75. The power's amount of 3 is not taken off either.
    EXPECT_EQ(enemy.Health(), 85);
    // One frame past the effect time of 2 s, after which a hit of 5 costs 5 again.
    field.world.RunFor(2.25, kFrame);
    enemy.HurtCharacter(DamageMessage(5, DamageKind::Range));
    EXPECT_EQ(enemy.Health(), 80);
}

// The three gates cover the cases: 8 + 5 = 13 is healed in full, 18 + 5 stops at the maximum of
// 20, and the destroyed gate stays at 8 and gets no effect.
TEST_F(TwoGates, HealRaisesTheLivingGatesUpToFullHealthAndLeavesDestroyedOnes) {
    GateUnit& fallen = field.AddGate("G3", {20, 0}, 20);
    field.world.Step(kFrame);
    first->RemoveHealth(DamageMessage(12, DamageKind::None), nullptr);
    second->RemoveHealth(DamageMessage(2, DamageKind::None), nullptr);
    fallen.RemoveHealth(DamageMessage(12, DamageKind::None), nullptr);
    // Destroyed is a state of its own: the gate still has 8 health, so it is not the health that
    // makes the heal pass it by.
    fallen.OnDestroyGate();

    auto power = Effect(Action::HealGates, 0.0f, 5, 1.0f);
    power->_gateParticleEffect = spark.get();
    field.manager->HealAllGates(*power);
    EXPECT_EQ(first->Health(), 13);
    EXPECT_EQ(second->Health(), 20);
    EXPECT_EQ(fallen.Health(), 8);
    EXPECT_EQ(ChildrenOf(*first), Names{"Glow"});
    EXPECT_EQ(ChildrenOf(fallen), Names{});
}

// One call revives all the destroyed gates, not one of them, and announces the wallet's total once
// however many there were. Buttons that need a living or a dead gate check themselves on that
// announcement.
TEST_F(TwoGates, ReviveBringsBackEveryDestroyedGateAndAnnouncesTheTotalEvenWithNoneToRevive) {
    std::vector<int> announced;
    const auto token =
        field.wallet->OnUpdatePointsAction.Subscribe([&announced](int total) { announced.push_back(total); });
    field.world.Step(kFrame);
    field.manager->ReviveAGate(*Effect(Action::ReviveGate, 0.0f, 0));
    EXPECT_EQ(announced, std::vector<int>{200});

    // 50 against 20 health, so each gate falls through its own damage path and not through a
    // direct OnDestroyGate call.
    first->RemoveHealth(DamageMessage(50, DamageKind::None), nullptr);
    second->RemoveHealth(DamageMessage(50, DamageKind::None), nullptr);
    ASSERT_EQ(field.manager->GetDeadGates(), 2);
    ASSERT_EQ(field.manager->GetAliveGates(), 0);
    // Drops anything announced while the gates fell, so the list below holds only what the revival
    // sends.
    announced.clear();
    field.manager->ReviveAGate(*Effect(Action::ReviveGate, 0.0f, 0));
    for (GateUnit* gate : {first, second}) {
        EXPECT_FALSE(gate->IsDestroyed());
        EXPECT_FALSE(gate->UnitIsDead());
        EXPECT_EQ(gate->Health(), 20);
    }
    EXPECT_EQ(announced, std::vector<int>{200});
    // The callback refers to a local vector, while the wallet belongs to the fixture and outlives
    // the test body, so it must be removed here.
    field.wallet->OnUpdatePointsAction.Unsubscribe(token);
}

TEST_F(TwoGates, AGateWhoseObjectIsGoneOrGoingCountsNeitherAliveNorDead) {
    GateUnit& removed = field.AddGate("G3", {20, 0}, 20, /*removedAtDeath=*/true);
    field.world.Step(kFrame);
    EXPECT_EQ(field.manager->GetAliveGates(), 3);
    // This gate's object stays in the scene after its destruction, so it moves from the living to
    // the dead. The gate marked removedAtDeath is the contrast to it.
    second->OnDestroyGate();
    EXPECT_EQ(field.manager->GetAliveGates(), 2);
    EXPECT_EQ(field.manager->GetDeadGates(), 1);

    // The gate's removal re-announces the total; the buttons counting then must not see it as a gate to
    // revive, nor afterwards.
    std::vector<int> deadSeen;
    const auto token = field.wallet->OnUpdatePointsAction.Subscribe(
        [this, &deadSeen](int) { deadSeen.push_back(field.manager->GetDeadGates()); });
    engine::Destroy(removed.GetObject());
    // Checked before the next step: a gate whose object is on its way out leaves the count at
    // once, not when the object has gone.
    EXPECT_EQ(field.manager->GetAliveGates(), 1);
    field.world.Step(kFrame);
    // A single announcement, during which one dead gate was counted: G2. A 2 here would mean that
    // the vanishing gate was offered for revival.
    EXPECT_EQ(deadSeen, std::vector<int>{1});
    EXPECT_EQ(field.manager->GetAliveGates(), 1);
    EXPECT_EQ(field.manager->GetDeadGates(), 1);
    EXPECT_EQ(GateManager::GetNotDestroyedGates(field.manager->Gates(), true).size(), 1u);
    field.wallet->OnUpdatePointsAction.Unsubscribe(token);
}

TEST_F(TwoGates, EffectsSitAtTheirTargetsUnturnedAndGoAfterTheEffectTimeOrWithTheEnemy) {
    EnemyScript& enemy = field.AddEnemy("Raider", {1, 0}, 100);
    EnemyScript& doomed = field.AddEnemy("Doomed", {0, 1}, 100);
    // Turns the parent so that the angle check below means something: an effect that took over the
    // gate's rotation would show 30 degrees.
    first->GetTransform().SetRotation(engine::Quaternion::FromZ(30.0f));
    field.world.Step(kFrame);

    auto power = Effect(Action::WeakenEnemies, 1.0f, 0, 1.0f);
    power->_effectOnTarget = effect.get();
    power->_gateParticleEffect = spark.get();
    field.manager->WeakenAllEnemiesInRange(*power);
    ASSERT_EQ(ChildrenOf(enemy), Names{"Sparks"});
    ASSERT_EQ(ChildrenOf(*first), Names{"Glow"});
    // No enemy is within 1 of G2, yet it glows: the gate effect goes to each living gate, whether
    // or not it reached a target.
    ASSERT_EQ(ChildrenOf(*second), Names{"Glow"});
    const engine::Transform& glow = first->GetTransform().GetChild(0);
    EXPECT_EQ(glow.Position(), Vector3(0, 0, 0));
    EXPECT_NEAR(glow.ZAngle(), 0.0f, 1e-4f);
    EXPECT_EQ(enemy.GetTransform().GetChild(0).Position(), Vector3(1, 0, 0));

    // A Ref does not keep the object alive and tests false once it has gone, which is how the
    // effect is seen to go together with its enemy.
    const engine::Ref<Object> doomedSparks(&doomed.GetTransform().GetChild(0).GetObject());
    engine::Destroy(doomed.GetObject());
    field.world.Step(kFrame);
    EXPECT_FALSE(doomedSparks);
    EXPECT_EQ(ChildrenOf(enemy), Names{"Sparks"});
    // With the step above this makes 1 s, the whole effect time, so the remaining effects have to
    // be gone now.
    field.world.RunFor(0.75, kFrame);
    EXPECT_EQ(ChildrenOf(enemy), Names{});
    EXPECT_EQ(ChildrenOf(*first), Names{});
}

TEST(GateManager, ASecondManagerRemovesItsWholeObjectAndLeavesTheShieldToTheFirst) {
    PowerField field;
    field.world.Step(kFrame);
    field.manager->SetDefencesForAllTowers(*Effect(Action::DefenceTowers, 0.0f, 0, 5.0f));
    ASSERT_TRUE(field.ShieldOn());

    Object& second = field.world.Create("Second Manager");
    // Kept inactive until its key is assigned, so that the component wakes fully set up and
    // carries the same shield key as the first manager.
    second.SetActive(false);
    second.AddComponent<GateManager>().m_bShieldEffectActive = field.shield;
    const engine::Ref<Object> secondRef(&second);
    second.SetActive(true);
    field.world.Step(kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(GateManager::Instance.Is(*field.manager));
    // The second manager had the same key, so clearing the shield while it was being removed would
    // have switched off the first one's.
    EXPECT_TRUE(field.ShieldOn());
}

TEST(GateManager, OverlappingShieldsEndWithTheFirstAndGuardEveryUnitCarryingTheKey) {
    PowerField field;
    // A plain unit that the manager does not know of; sharing the key is all that puts it under
    // the shield.
    battle::BaseUnit& post = battle::testing::AddUnit(field.world, "Post", "Tower", {5, 5}, 10);
    post.m_bShieldValue = field.shield;
    field.world.Step(kFrame);
    const double start = engine::Time::GameTime();
    auto shield = Effect(Action::DefenceTowers, 0.0f, 0, 5.0f);
    field.manager->SetDefencesForAllTowers(*shield);
    field.world.RunFor(2.0, kFrame);
    field.manager->SetDefencesForAllTowers(*shield);  // would last until 7 s

    field.world.RunFor(2.75, kFrame);  // 4.75 s after the first
    // Frames of 0.25 s add up without rounding, so exact times can be compared: this is one frame
    // before the first shield's 5 s are over.
    ASSERT_DOUBLE_EQ(engine::Time::GameTime() - start, 4.75);
    EXPECT_TRUE(field.ShieldOn());
    // The call still returns true although the shield lets no health be lost, so the result does
    // not tell whether a hit did harm.
    EXPECT_TRUE(post.RemoveHealth(DamageMessage(3, DamageKind::CloseRange), nullptr));
    EXPECT_EQ(post.Health(), 10);
    field.world.RunFor(0.5, kFrame);  // 5.25 s
    // The first use ends the shield at 5 s even though a second began at 2 s: uses are neither
    // added up nor extended.
    EXPECT_FALSE(field.ShieldOn());
    post.RemoveHealth(DamageMessage(3, DamageKind::CloseRange), nullptr);
    EXPECT_EQ(post.Health(), 7);
    field.world.RunFor(2.0, kFrame);  // the second use ending sets it off once more, nothing else
    EXPECT_FALSE(field.ShieldOn());
}

// Ten real seconds pass at scale 0 without using up a shield of 1 s. Once the scale is back at 1,
// five frames take it past its end.
TEST(GateManager, ThePausedGameDoesNotRunDownTheShield) {
    PowerField field;
    field.world.Step(kFrame);
    field.manager->SetDefencesForAllTowers(*Effect(Action::DefenceTowers, 0.0f, 0, 1.0f));
    engine::Time::SetTimeScale(0.0f);
    field.world.RunFor(10.0, kFrame);
    EXPECT_TRUE(field.ShieldOn());
    engine::Time::SetTimeScale(1.0f);
    field.world.RunFor(1.25, kFrame);
    EXPECT_FALSE(field.ShieldOn());
}

TEST(GateManager, WithoutAShieldKeyTheShieldPowerIsReported) {
    PowerField field;
    field.manager->m_bShieldEffectActive = nullptr;
    field.world.Step(kFrame);
    field.manager->SetDefencesForAllTowers(*Effect(Action::DefenceTowers, 0.0f, 0, 1.0f));
    EXPECT_TRUE(field.world.Logged(engine::LogLevel::Error, "no m_bShieldEffectActive"));
    // With no key on the manager nothing is written, so the field's own key stays off.
    EXPECT_FALSE(field.ShieldOn());
}

}  // namespace

namespace {

// Two scenes around a kept value store: a level with a gate manager, and a map without one.
class LevelChanges : public ::testing::Test {
protected:
    LevelChanges() {
        // This function builds the level anew at each load, while the shield key comes from the
        // fixture, so successive levels share one entry in the store.
        scenes.Add("level", [this] {
            std::vector<std::unique_ptr<Object>> roots;
            auto gate = Object::Make("Gate");
            gate->AddComponent<GateUnit>()._destroyOnUnitOnDeath = false;
            auto manager = Object::Make("Gate Manager");
            auto& gates = manager->AddComponent<GateManager>();
            gates.m_bShieldEffectActive = shield;
            // The pointer stays valid when the objects are moved into the list below, because only
            // their owning pointers move.
            gates._gates.emplace_back(gate->GetComponent<GateUnit>());
            roots.push_back(std::move(
                manager));  // goes first: the gate announces its removal to a manager on its way out
            roots.push_back(std::move(gate));
            return roots;
        });
        scenes.Add("map", [] { return std::vector<std::unique_ptr<Object>>{}; });
        world.GetEngine().SetSceneSource(&scenes);
        Object& storeObject = world.Create("GlobalSettings");
        store = &storeObject.AddComponent<VeskValueSystem::GlobalSettings>();
        // Without this the store would go with the first scene change, and both the shield value
        // and the pointer kept here would be lost.
        world.GetEngine().DontDestroyOnLoad(storeObject);
        std::string error;
        // Index 0 is the level, the first scene added. A fatal assertion cannot be used in a
        // constructor, hence the EXPECT.
        EXPECT_TRUE(world.LoadScene(0, error)) << error;
        world.Step(kFrame);
    }
    // The engine was given a pointer to a member of this fixture, so it is taken back while that
    // member still exists.
    ~LevelChanges() override { world.GetEngine().SetSceneSource(nullptr); }

    // A fatal assertion in here leaves this helper only, not the test that called it. After the 1
    // s run about 4 s of shield are still to come, so the scene change falls in the middle of it.
    void RaiseShield() {
        ASSERT_TRUE(GateManager::Instance);
        GateManager::Instance->SetDefencesForAllTowers(*Effect(Action::DefenceTowers, 0.0f, 0, 5.0f));
        world.RunFor(1.0, kFrame);
        ASSERT_TRUE(store->GetValue(shield));
    }

    // Declared before the world and so destroyed after it: the scene source outlives the engine's
    // use of it.
    engine::testing::CodeScenes scenes;
    engine::testing::World world;
    std::shared_ptr<VeskValueSystem::BooleanValueData> shield =
        powertest::Def<VeskValueSystem::BooleanValueData>("ShieldEffectActive");
    VeskValueSystem::GlobalSettings* store = nullptr;
};

TEST_F(LevelChanges, AShieldUpWhenTheLevelIsLeftOrRestartedIsOffInTheNextScene) {
    struct Case {
        const char* name;
        int next;  // build index of the scene loaded while the shield is up
    };
    for (const Case c : {Case{"restart", 0}, Case{"map", 1}, Case{"restart again", 0}}) {
        SCOPED_TRACE(c.name);
        // After the "map" case the active scene has no manager, so the level has to be loaded
        // before a shield can be raised again.
        if (!GateManager::Instance) {
            std::string error;
            ASSERT_TRUE(world.LoadScene(0, error)) << error;
            world.Step(kFrame);
        }
        RaiseShield();
        world.GetEngine().LoadScene(c.next);
        world.Step(kFrame);
        EXPECT_EQ(world.GetEngine().ActiveScene().Name(), c.next == 0 ? "level" : "map");
        // The kept store would carry a true over into the next scene, so leaving the level has to
        // clear it.
        EXPECT_FALSE(store->GetValue(shield));
        // Nothing of the old level is left to switch it on again later.
        world.RunFor(6.0, kFrame);
        EXPECT_FALSE(store->GetValue(shield));
    }
}

// Covers the other direction: the value is already true before any manager exists, and the
// arriving level has to switch it off.
TEST_F(LevelChanges, ALevelStartsWithTheShieldOffWhateverTheStoreHeld) {
    std::vector<bool> announced;
    const auto token = store->RegisterOnSpecificValueChanged(
        shield,
        [&announced](const VeskValueSystem::StoredValue& value) { announced.push_back(value.AsBool()); });
    world.GetEngine().LoadScene(1);  // leaving a level whose shield was off tells nobody anything
    world.Step(kFrame);
    store->SetValue(shield, true);  // left on by whatever ran outside the level
    world.GetEngine().LoadScene(0);
    world.Step(kFrame);
    EXPECT_FALSE(store->GetValue(shield));
    // The true comes from the SetValue above and the false from the starting level. An extra false
    // in front would mean that leaving a level with its shield off had written to the store.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    // The store belongs to the fixture, and the callback refers to a vector that ends with this
    // test body.
    store->UnregisterOnSpecificValueChanged(shield, token);
}

}  // namespace
