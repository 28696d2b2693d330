/*
 * Drives a GateUnit through a stepped test world and checks its health, its bar image and the
 * order in which it announces what happens to it. The fixture wires the gate's event lists, its
 * two signals and a recording gate manager into one journal, so a single comparison covers both
 * which notices came and in what order. Fields are set after MakeGate and before the first world
 * step, because that step starts the gate and its start reads them. Tests that act later clear the
 * journal first, to drop the "percent 100" entry written at start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/powers/IGateManager.h"
#include "battle/units/GateUnit.h"
#include "battledata/Damage.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/battle/units/UnitTestKit.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::GateUnit;
using engine::LogLevel;
using engine::Object;
using engine::Ref;
using unittest::Journal;
using unittest::MakeNote;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::IIntegerEvent;

// A power of two, so 64 of these steps add up to exactly one second without rounding drift.
constexpr double kFrame = 1.0 / 64.0;

// The level's gate manager, as far as the gates reach into it.
class RecordingGateManager final : public engine::Component, public battle::IGateManager {
public:
    // AddComponent creates it without arguments, so the journal arrives later through Use. Until
    // then InvokeEvents stays silent instead of following a null pointer.
    explicit RecordingGateManager(Journal* journal = nullptr) : m_journal(journal) {}
    // Gates find the manager through this shared slot. It reads null again once the manager's
    // object has been destroyed, which the last test depends on.
    void Awake() override { battle::IGateManager::Instance.Set(*this); }
    void InvokeEvents() override {
        if (m_journal != nullptr) m_journal->push_back("points re-announced");
    }
    void Use(Journal& journal) { m_journal = &journal; }

private:
    Journal* m_journal;
};

class Gates : public ::testing::Test {
protected:
    // The value store and the manager exist before any gate is made, so a gate finds both at its
    // start. The bonus key has no value until a test sets one.
    Gates() {
        settings = &unittest::MakeSettings(world);
        bonus = unittest::Def<VeskValueSystem::IntegerValueData>("GateHealthBonus");
        world.Create("Gate manager").AddComponent<RecordingGateManager>().Use(journal);
    }

    // Builds a gate but does not step the world, so the caller can still change its fields before
    // it starts.
    GateUnit& MakeGate(const std::string& name, int health, bool destroyOnDeath) {
        Object& object = world.Create(name);
        bar = &object.AddComponent<engine::Image>();
        auto& gate = object.AddComponent<GateUnit>();
        gate._health = health;
        gate.healthImage = bar;
        gate._destroyOnUnitOnDeath = destroyOnDeath;
        // A note adds the name of the emitting object, as in "percent 70 @Gate". The two signals
        // below pass no emitter, so their entries are bare words.
        gate._liHealthChangedEvents.push_back(MakeNote<IIntegerEvent>("percent", journal));
        gate._destroyedEventList.push_back(MakeNote<IEvent>("destroyed events", journal));
        gate._reviveEventList.push_back(MakeNote<IEvent>("revive events", journal));
        gate.OnLeaveAction.Subscribe([this] { journal.push_back("leave"); });
        gate.DeathSignal().Subscribe([this] { journal.push_back("death event"); });
        return gate;
    }

    // Before the world: its teardown still tells the listeners that write here.
    Journal journal;
    engine::testing::World world;
    VeskValueSystem::GlobalSettings* settings = nullptr;
    std::shared_ptr<VeskValueSystem::IntegerValueData> bonus;
    // The image of the gate made last; its object in the world owns it.
    engine::Image* bar = nullptr;
};

TEST_F(Gates, TheHealthBonusRaisesFullHealthAndTheGateStartsRepairedToIt) {
    // The bonus is added to the designed health at start: 10 + 3 = 13, and 13 of 13 is announced
    // as 100 percent.
    settings->SetValue(bonus, 3);
    GateUnit& gate = MakeGate("Gate", 10, true);
    gate._healthBonus = bonus;
    world.Step(kFrame);
    EXPECT_EQ(gate.InitialHealth(), 13);
    EXPECT_EQ(gate.Health(), 13);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_EQ(journal, Journal{"percent 100 @Gate"});
}

TEST_F(Gates, AGateWithoutBonusKeyOrValueStoreGetsNoBonus) {
    settings->SetValue(bonus, 3);
    // The store holds 3, but this gate's _healthBonus stays null, so it keeps its 10 and nothing
    // is reported.
    GateUnit& plain = MakeGate("Plain", 10, true);
    world.Step(kFrame);
    EXPECT_EQ(plain.InitialHealth(), 10);
    EXPECT_EQ(world.Problems(), "");

    // The step after this completes the removal, so the store is already gone when the second gate
    // starts. The settings pointer must not be used from here on.
    engine::Destroy(settings->GetObject());
    world.Step(kFrame);
    GateUnit& orphan = MakeGate("Orphan", 10, true);
    orphan._healthBonus = bonus;
    world.Step(kFrame);
    EXPECT_EQ(orphan.InitialHealth(), 10);
    EXPECT_EQ(orphan.Health(), 10);
    EXPECT_TRUE(
        world.Logged(LogLevel::Warning, "GateUnit/UpdateHealthBasedOnProgression: no GlobalSettings"));
}

TEST_F(Gates, HealingStopsAtFullHealth) {
    GateUnit& gate = MakeGate("Gate", 10, true);
    world.Step(kFrame);
    // 10 - 6 leaves 4. Healing 3 then gives 7, or 70 percent, and healing 50 is cut off at 10.
    gate.RemoveHealth(DamageMessage(6, DamageKind::CloseRange), nullptr);
    journal.clear();

    gate.Heal(3);
    EXPECT_EQ(gate.Health(), 7);
    gate.Heal(50);
    EXPECT_EQ(gate.Health(), 10);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_EQ(journal, (Journal{"percent 70 @Gate", "percent 100 @Gate"}));
}

TEST_F(Gates, AProgressionValueRaisesFullHealthWithoutRepairing) {
    GateUnit& gate = MakeGate("Gate", 10, true);
    world.Step(kFrame);
    journal.clear();
    // Only the ceiling moves, from 10 to 15. The gate is now below full health, yet no percentage
    // is announced.
    gate.UpdateProgressionValue(5);
    EXPECT_EQ(gate.InitialHealth(), 15);
    EXPECT_EQ(gate.Health(), 10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Gates, AGateThatGoesWithItsObjectRunsItsDestroyedEventsASecondBeforeItGoes) {
    GateUnit& gate = MakeGate("Gate", 2, true);
    // The Ref turns false when the object is destroyed, which a plain reference could not show.
    Ref<Object> object = &gate.GetObject();
    world.Step(kFrame);
    journal.clear();

    gate.RemoveHealth(DamageMessage(2, DamageKind::CloseRange), nullptr);
    EXPECT_TRUE(gate.IsDestroyed());
    EXPECT_EQ(journal, (Journal{"percent 0 @Gate", "death event", "destroyed events @Gate"}));

    // The destroyed events ran within the killing call. Leaving and the manager's notice wait for
    // the object itself to go, one second later.
    world.RunFor(1.0, kFrame);
    EXPECT_FALSE(object);
    EXPECT_EQ(journal, (Journal{"percent 0 @Gate", "death event", "destroyed events @Gate", "leave",
                                "points re-announced"}));
}

TEST_F(Gates, AGateThatStaysCountsAsRemovedAtDeathAndCanBeRevivedAndDieAgain) {
    GateUnit& gate = MakeGate("Gate", 4, false);
    world.Step(kFrame);
    journal.clear();

    // No removal will follow, so leaving and the manager's notice come within this call, right
    // after the death event.
    gate.RemoveHealth(DamageMessage(4, DamageKind::CloseRange), nullptr);
    EXPECT_TRUE(gate.IsDestroyed());
    EXPECT_TRUE(gate.UnitIsDead());
    // It stays in the scene, so its destroyed events do not run.
    EXPECT_EQ(journal, (Journal{"percent 0 @Gate", "death event", "leave", "points re-announced"}));
    // Well past the one-second delay of a gate that goes, so a removal still pending would show
    // here.
    world.RunFor(3.0, kFrame);
    journal.clear();

    gate.OnRevive();
    EXPECT_FALSE(gate.IsDestroyed());
    EXPECT_FALSE(gate.UnitIsDead());
    EXPECT_EQ(gate.Health(), 4);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_EQ(journal, (Journal{"percent 100 @Gate", "revive events @Gate"}));
    journal.clear();

    // The killing blow returns false, and the second death writes the same four entries as the
    // first, so reviving restores the whole sequence.
    EXPECT_FALSE(gate.RemoveHealth(DamageMessage(4, DamageKind::CloseRange), nullptr));
    EXPECT_TRUE(gate.IsDestroyed());
    EXPECT_EQ(journal, (Journal{"percent 0 @Gate", "death event", "leave", "points re-announced"}));
}

TEST_F(Gates, AGateThatStartsDestroyedRunsItsDestroyedEventsAtStart) {
    GateUnit& gate = MakeGate("Ruin", 4, false);
    // Set before the first step so that the start sees it. Full health is still announced first,
    // and neither the death event nor leave is raised.
    gate._isDestroyed = true;
    world.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"percent 100 @Ruin", "destroyed events @Ruin"}));
    EXPECT_TRUE(gate.IsDestroyed());
}

TEST_F(Gates, ARemovedGateWithoutGateManagerOnlyRaisesLeave) {
    battle::IGateManager* current = battle::IGateManager::Instance.Get();
    ASSERT_NE(current, nullptr);
    // The interface is not itself a component, so the cast crosses over to the component side of
    // the same object. The assertion above keeps a null out of it.
    engine::Destroy(dynamic_cast<engine::Component*>(current)->GetObject());
    world.Step(kFrame);
    ASSERT_EQ(battle::IGateManager::Instance.Get(), nullptr);

    GateUnit& gate = MakeGate("Gate", 4, true);
    world.Step(kFrame);
    journal.clear();
    // Destroyed directly, without damage, so no percentage and no death event come before leave.
    engine::Destroy(gate.GetObject());
    world.Step(kFrame);
    EXPECT_EQ(journal, Journal{"leave"});
}

}  // namespace
