/*
 * Tests the two events that act on the villager pool: one shortens the arrival interval while its
 * unit stands, the other grants villagers at once. StationHelper puts units into the world, and
 * their effect is read from the pool's _spawnEverySeconds or from its row of slots. Neither event
 * is handed the pool, so both have to find it in the scene, and both log a warning when there is
 * none. Destroying an object takes effect at the end of a frame, so tests step before they look at
 * what was given back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "battle/pool/GetVillagerEvent.h"
#include "battle/pool/ReduceTimeEvent.h"
#include "battle/units/BaseUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/battle/pool/PoolTestKit.h"

namespace {

using battle::ReduceTimeEvent;
using engine::Object;
using pooltest::PoolField;

/// A stationed unit carrying the speed-up, as a figure makes it from its template: the component wakes
/// (and shortens the interval) at once.
ReduceTimeEvent& StationHelper(PoolField& field, const std::string& name, float timeReduce = 2.0f) {
    auto object = Object::Make(name);
    object->AddComponent<battle::BaseUnit>();
    auto& speedUp = object->AddComponent<ReduceTimeEvent>();
    // Set before Adopt, because the component wakes there and takes its amount at once; a later
    // change would miss the shortening.
    speedUp.timeReduce = timeReduce;
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(std::move(object));
    field.world.GetEngine().Adopt(std::move(roots));
    // The reference is good until the unit's object is removed. After that, tests read just the
    // pool.
    return speedUp;
}

// ---- ReduceTimeEvent ----

TEST(ReduceTimeEvent, EachStationedUnitShortensTheIntervalByItsAmountDownToOneSecond) {
    PoolField field({.interval = 10.0f});
    // Taking 2 s five times from 10 s gives 8, 6, 4, 2 and then 0, which is raised to the
    // one-second floor.
    const float expected[] = {8, 6, 4, 2, 1};
    for (int i = 0; i < 5; ++i) {
        ReduceTimeEvent& speedUp = StationHelper(field, "Helper " + std::to_string(i));
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, expected[i]) << "after unit " << i;
        EXPECT_EQ(speedUp._baseUnit.Get(), speedUp.GetComponent<battle::BaseUnit>());
    }
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(ReduceTimeEvent, VillagersComeFasterFromTheNextArrivalOn) {
    PoolField field({.slots = 3, .interval = 4.0f});
    field.Step(4);
    StationHelper(field, "Helper");
    // The countdown under way keeps its 4 s: the villager comes in frame 17, the next 2 s (8 frames) later.
    field.Step(13);
    EXPECT_EQ(field.Slots(), "Villager | - | -");
    // 17 + 7 is frame 24, one short of the new interval; frame 25 brings the second villager.
    field.Step(7);
    EXPECT_EQ(field.Slots(), "Villager | - | -");
    field.Step();
    EXPECT_EQ(field.Slots(), "Villager | Villager | -");
}

TEST(ReduceTimeEvent, AUnitThatLeavesGivesBackExactlyWhatItTook) {
    struct Case {
        const char* what;
        float interval;
        float timeReduce;
        float whileStationed;
    };
    // The second row shows why the amount really taken is what counts: 2.5 - 2 is 0.5, held at 1,
    // so 1.5 s were taken and 1.5 s go back. Returning the full 2 s would end at 3. A negative
    // amount works the same way, from 4 to 6 and back to 4.
    const Case cases[] = {
        {"the whole amount", 10.0f, 2.0f, 8.0f},
        {"only what the clamp at one second let it take", 2.5f, 2.0f, 1.0f},
        {"nothing when the interval was at one second already", 1.0f, 2.0f, 1.0f},
        {"a slow-down is undone too", 4.0f, -2.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolField field({.interval = c.interval});
        ReduceTimeEvent& speedUp = StationHelper(field, "Helper", c.timeReduce);
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, c.whileStationed);
        engine::Destroy(speedUp.GetObject());  // removed from its figure
        field.Step();
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, c.interval) << "not shortened a second time";
    }
}

TEST(ReduceTimeEvent, TwoUnitsLeavingInTurnBringTheIntervalBackStepByStep) {
    PoolField field({.interval = 10.0f});
    ReduceTimeEvent& first = StationHelper(field, "First");
    StationHelper(field, "Second", 3.0f);
    // 10 - 2 - 3 is 5. The first unit returns its own 2 s and does not restore the interval it
    // once found, which would wipe out the second unit's share.
    ASSERT_FLOAT_EQ(field.pool->_spawnEverySeconds, 5.0f);
    engine::Destroy(first.GetObject());
    field.Step();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 7.0f) << "the second unit's 3 s still count";
}

TEST(ReduceTimeEvent, AnUpgradeReplacingTheUnitKeepsOneSpeedUpInForce) {
    PoolField field({.interval = 10.0f});
    ReduceTimeEvent& old = StationHelper(field, "Helper 1");
    // The figure destroys the old unit and makes the next level's in the same call.
    engine::Destroy(old.GetObject());
    StationHelper(field, "Helper 2");
    // Both units count for a moment: 10 - 2 - 2.
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 6.0f) << "until the old one is gone at the frame's end";
    field.Step();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 8.0f);
}

TEST(ReduceTimeEvent, AUnitKilledInBattleGivesItsTimeBackWhenItsObjectIsRemoved) {
    PoolField field({.interval = 10.0f});
    ReduceTimeEvent& speedUp = StationHelper(field, "Helper");
    field.Step();
    speedUp.GetComponent<battle::BaseUnit>()->KillExternally();
    field.Step();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 8.0f) << "the corpse still stands on its figure";
    // The object goes some time after the death. Its removal returns the time, not the death
    // itself.
    field.world.RunFor(1.5, pooltest::kFrame);
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 10.0f);
}

TEST(ReduceTimeEvent, TheWiredLengtheningIsNotGivenBackAgainWhenTheUnitLeaves) {
    PoolField field({.interval = 10.0f});
    ReduceTimeEvent& speedUp = StationHelper(field, "Helper");
    // Each call adds timeReduce, from 8 to 10 to 12, and the unit keeps the balance of what it
    // changed: -2 + 2 + 2 leaves 2 s too many, so its leaving takes 2 s off.
    speedUp.OnReduceTimeOnEquip();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 10.0f);
    speedUp.OnReduceTimeOnEquip();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 12.0f);
    engine::Destroy(speedUp.GetObject());
    field.Step();
    EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 10.0f) << "the unit's net change, 2 s longer, is undone";
}

TEST(ReduceTimeEvent, WithoutAUnitOrAPoolItSaysSoAndNothingBreaks) {
    {
        // The inner scope ends this field, and its pool with it, before the world without a pool
        // is built.
        PoolField field({.interval = 10.0f});
        auto object = Object::Make("Bare");
        auto& speedUp = object->AddComponent<ReduceTimeEvent>();
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(object));
        field.world.GetEngine().Adopt(std::move(roots));
        EXPECT_TRUE(field.world.Logged(engine::LogLevel::Warning, "no BaseUnit beside it on 'Bare'"));
        // The speed-up does not depend on the unit: the 2 s are taken in spite of the warning.
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 8.0f);
        engine::Destroy(speedUp.GetObject());
        field.Step();
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, 10.0f) << "given back as the component goes";
    }
    engine::testing::World world;
    Object& lone = world.Create("Lone");
    lone.AddComponent<battle::BaseUnit>();
    lone.AddComponent<ReduceTimeEvent>();
    EXPECT_TRUE(world.Logged(engine::LogLevel::Warning, "no PoolScript in the scene"));
    // Leaving must also work for a component that found no pool to take time from.
    engine::Destroy(lone);
    world.Step();
}

// ---- GetVillagerEvent ----

TEST(GetVillagerEvent, FillsTheFreeSlotsThenTakesTheFirstVillagersPlaceWithoutCounting) {
    // Three are granted for two free slots: the first two fill slots 0 and 2, and the third
    // replaces the villager in slot 0 with another.
    PoolField field({.slots = 3, .startsWith = {"", "Crossbow 1", ""}});
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> events;
    auto grant = std::make_unique<battle::GetVillagerEvent>();
    grant->m_iVillagerAmount = 3;
    events.push_back(std::move(grant));
    field.Step();
    // Emitted without an emitter, since the grant does not depend on one.
    VeskEngine::Events::Utility::Emit(nullptr, events);

    EXPECT_EQ(field.Slots(), "Villager | Crossbow 1 | Villager") << "the pool gains two";
    EXPECT_EQ(PoolField::Sounds(), (std::vector<std::string>(3, "villager arrives")));
    EXPECT_EQ(field.changes, 3);
    EXPECT_EQ(field.pool->curPoolSoldier, 0) << "granted villagers are not the timer's";
    EXPECT_EQ(field.MarkersShown(), "pool");
}

TEST(GetVillagerEvent, WithoutAPoolItSaysSo) {
    engine::testing::World world;
    battle::GetVillagerEvent grant;
    grant.Execute(nullptr);
    EXPECT_TRUE(world.Logged(engine::LogLevel::Warning, "GetVillagerEvent/Execute: no PoolScript"));
}

}  // namespace
