/*
 * Drives one villager pool through PoolField and checks its timer, arrivals, take-outs, barracks
 * and its place as the scene's pool. A test sets up the row by soldier names, calls the pool or
 * steps frames, and reads the row back as text through Slots(), where a dash is an empty slot.
 * Besides the row, tests watch changes, which counts the pool-changed events, and curPoolSoldier,
 * which timer villagers raise and take-outs lower while other arrivals leave it alone. That
 * counter can drift from what the row holds, even below zero, and it decides whether the timer
 * runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/units/BaseUnit.h"
#include "engine/core/Log.h"
#include "tests/battle/pool/PoolTestKit.h"
#include "tests/engine/core/Allocations.h"

namespace pooltest {
namespace {

using engine::LogLevel;

// ---------------------------------------------------------------------------------------------
// The villager timer

TEST(PoolVillagers, TheFirstVillagerComesAfterOneFullIntervalAndTheNextEveryIntervalSilently) {
    // With 4 s and frames of 0.25 s the first frame leaves 3.75 s, and the slider shows the share
    // that has passed: 1 - 3.75/4 = 0.0625. It is full in frame 16 and back at 0.0625 in frame 17,
    // because the arrival restarts the countdown and that same frame is taken off it.
    PoolField field({.slots = 3, .interval = 4.0f});
    struct Moment {
        int frame;  // frames of 0.25 s since the level woke
        const char* slots;
        float slider;
        int changes;
    };
    // The countdown reaches 0 in frame 16; the villager comes in the next frame, which counts down again.
    const Moment timeline[] = {{1, "- | - | -", 0.0625f, 0},
                               {16, "- | - | -", 1.0f, 0},
                               {17, "Villager | - | -", 0.0625f, 1},
                               {32, "Villager | - | -", 1.0f, 1},
                               {33, "Villager | Villager | -", 0.0625f, 2}};
    int frame = 0;
    for (const Moment& m : timeline) {
        // The table holds absolute frames, so just the difference is stepped: 1, 15, 1, 15, 1. Its
        // rows must stay in rising order.
        field.Step(m.frame - frame);
        frame = m.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(field.Slots(), m.slots);
        EXPECT_FLOAT_EQ(field.slider->Value(), m.slider);
        EXPECT_EQ(field.changes, m.changes);
    }
    EXPECT_EQ(field.pool->curPoolSoldier, 2);
    EXPECT_TRUE(PoolField::Sounds().empty()) << "villagers of the timer arrive without the arrival sound";
    EXPECT_EQ(field.MarkersShown(), "pool") << "the pool's marker pulses at an arrival";
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(PoolVillagers, AFullPoolHoldsTheCountdownAtZeroAndTheVillagerComesOnceASlotIsFree) {
    // The row is full of soldiers that the timer did not bring, so the counter is 0 and the timer
    // runs. What holds the villager back here is the missing free slot, not the counter.
    PoolField field({.slots = 2, .startsWith = {"Crossbow 1", "Spearman 1"}, .interval = 4.0f});
    field.Step(16);
    EXPECT_EQ(field.pool->spawn, 0.0f);
    EXPECT_FLOAT_EQ(field.slider->Value(), 1.0f);
    // Five more seconds are longer than an interval, so a countdown that ran below zero or
    // restarted without an arrival would show.
    field.Step(20);
    EXPECT_EQ(field.pool->spawn, 0.0f) << "the countdown waits at zero, it does not run below";
    EXPECT_FLOAT_EQ(field.slider->Value(), 1.0f) << "and the slider keeps its full value";
    EXPECT_EQ(field.changes, 0);

    ASSERT_TRUE(field.pool->GetSpecSoldierFromPool(SoldierType::Spearman));
    EXPECT_EQ(field.pool->curPoolSoldier, -1) << "a take-out counts down even below zero";
    // The villager that was due comes in the very next frame, with no further interval. It lifts
    // the counter from -1 to 0, and the new countdown has already lost one frame: 4 - 0.25.
    field.Step();
    EXPECT_EQ(field.Slots(), "Crossbow 1 | Villager");
    EXPECT_EQ(field.pool->curPoolSoldier, 0);
    EXPECT_FLOAT_EQ(field.pool->spawn, 3.75f);
}

TEST(PoolVillagers, AsManyTimerVillagersAsSlotsStopTheTimerUntilOneIsTakenOut) {
    PoolField field({.slots = 2, .interval = 4.0f});
    // Frame 17 brings the first villager and frame 33 the second. The counter then equals the
    // number of slots, which stops the timer.
    field.Step(33);
    ASSERT_EQ(field.Slots(), "Villager | Villager");
    ASSERT_EQ(field.pool->curPoolSoldier, 2);
    // Ten seconds are two and a half intervals, yet the countdown keeps the 3.75 s that frame 33
    // left it.
    field.Step(40);
    EXPECT_FLOAT_EQ(field.pool->spawn, 3.75f) << "the countdown stands still";
    EXPECT_FLOAT_EQ(field.slider->Value(), 0.0625f);

    // A trained soldier arriving does not count, so it does not free the timer.
    ASSERT_TRUE(field.pool->GetSpecSoldierFromPool(SoldierType::Untrained));
    // The take-out emptied slot 0 and brought the counter to 1, below the two slots, so the timer
    // may run again. The crossbow fills the slot but leaves the counter at 1.
    field.pool->OnProgressFinished(field.types.crossbow1);
    EXPECT_EQ(field.Slots(), "Crossbow 1 | Villager");
    // 15 frames use up exactly the 3.75 s that were left.
    field.Step(15);
    EXPECT_FLOAT_EQ(field.pool->spawn, 0.0f) << "the countdown went on from where it stood";
    field.Step();
    EXPECT_EQ(field.Slots(), "Crossbow 1 | Villager") << "no free slot: the villager waits";
    // This frees slot 0 for the villager that is already due, so one frame is enough to bring it.
    ASSERT_TRUE(field.pool->GetSpecSoldierFromPool(SoldierType::Crossbow));
    field.Step();
    EXPECT_EQ(field.Slots(), "Villager | Villager");
}

TEST(PoolVillagers, AShorterIntervalAppliesFromTheNextArrivalAndNeverGoesBelowOneSecond) {
    struct Case {
        float interval;
        float reduce;
        float after;
    };
    // 2.5 less 2 is 0.5 and 1 less 5 is -4, and both are held at one second. A negative amount
    // lengthens the interval.
    for (const Case c : {Case{10, 2, 8}, Case{2.5f, 2, 1}, Case{4, -2, 6}, Case{1, 5, 1}}) {
        SCOPED_TRACE(std::to_string(c.interval) + " less " + std::to_string(c.reduce));
        PoolField field({.interval = c.interval});
        field.pool->ReduceTimeOfSpawn(c.reduce);
        EXPECT_FLOAT_EQ(field.pool->_spawnEverySeconds, c.after);
        EXPECT_FLOAT_EQ(field.pool->spawn, c.interval) << "the countdown under way keeps its length";
    }

    PoolField field({.interval = 4.0f});
    // One second of the countdown has passed and 3 s are left, which the change must not touch.
    // The first villager still comes in frame 17 and the next in frame 25, eight frames of the new
    // interval later.
    field.Step(4);
    field.pool->ReduceTimeOfSpawn(2.0f);
    field.Step(12);
    EXPECT_EQ(field.Slots(), "- | - | -");
    field.Step();
    EXPECT_EQ(field.Slots(), "Villager | - | -") << "the first villager still after the old interval";
    field.Step(7);
    EXPECT_EQ(field.Slots(), "Villager | - | -");
    field.Step();
    EXPECT_EQ(field.Slots(), "Villager | Villager | -") << "the next after the new one, 2 s";
}

// ---------------------------------------------------------------------------------------------
// Arrivals and placement

TEST(PoolArrivals, ASoldierTakesTheFirstFreeSlotElseTheFirstVillagersPlaceElseItIsLost) {
    struct Case {
        std::vector<std::string> before;
        const char* after;
    };
    // A free slot wins even when a villager stands before it, as in the fifth row. The first
    // villager gives up its place only when no slot is free, and trained soldiers are not replaced
    // at all.
    const Case cases[] = {
        {{"", "", ""}, "Crossbow 1 | - | -"},
        {{"Spearman 1", "", "Villager"}, "Spearman 1 | Crossbow 1 | Villager"},
        {{"Spearman 1", "Villager", "Villager"}, "Spearman 1 | Crossbow 1 | Villager"},
        {{"Spearman 1", "Spearman 1", "Spearman 1"}, "Spearman 1 | Spearman 1 | Spearman 1"},
        // A slot that holds no type at all is neither free nor a villager.
        {{"?", "Villager", ""}, "? | Villager | Crossbow 1"},
        {{"?", "Villager", "Spearman 1"}, "? | Crossbow 1 | Spearman 1"},
    };
    for (const Case& c : cases) {
        PoolField field;
        field.Fill(c.before);
        SCOPED_TRACE(field.Slots());
        field.pool->OnProgressFinished(field.types.crossbow1);
        EXPECT_EQ(field.Slots(), c.after);
        EXPECT_EQ(field.changes, 1) << "the pool-changed event comes even when the soldier is lost";
        // A lost soldier is announced like one that found a place, so the sound and the marker are
        // no sign that the row has changed.
        EXPECT_EQ(PoolField::Sounds(), std::vector<std::string>{"villager arrives"});
        EXPECT_EQ(field.MarkersShown(), "pool");
        EXPECT_EQ(field.pool->curPoolSoldier, 0) << "arrivals do not count on the villager counter";
    }
}

TEST(PoolArrivals, GrantedVillagersFillTheFreeSlotsAndThenTakeTheFirstVillagersPlace) {
    PoolField field;
    field.Fill({"", "Spearman 1", ""});
    // The villagers are placed one after the other by the same rule as a soldier: two fill slots 0
    // and 2, the third replaces the one in slot 0. Each raises the event and plays the sound, also
    // the one that adds nothing.
    field.pool->OnAddUntrainedVillager(3);
    EXPECT_EQ(field.Slots(), "Villager | Spearman 1 | Villager") << "three granted, two gained";
    EXPECT_EQ(field.changes, 3);
    EXPECT_EQ(PoolField::Sounds().size(), 3u);
    EXPECT_EQ(field.pool->curPoolSoldier, 0);
}

TEST(PoolArrivals, TwoEqualSoldiersWithANextLevelMergeIntoOneOfThatLevelOnePairAtATime) {
    struct Case {
        std::vector<std::string> before;
        const char* after;
        int changes;
    };
    // The merged soldier takes the place of the first of the pair, and the second one's slot is
    // emptied. In the second row three equal soldiers give one of level 2 and leave the third as
    // it is, since one call merges one pair.
    const Case cases[] = {
        {{"Crossbow 1", "Spearman 1", "Crossbow 1"}, "Crossbow 2 | Spearman 1 | -", 1},
        {{"Crossbow 1", "Crossbow 1", "Crossbow 1"}, "Crossbow 2 | - | Crossbow 1", 1},
        {{"Crossbow 3", "Crossbow 3", ""}, "Crossbow 3 | Crossbow 3 | -", 0},  // the top of the chain
        {{"Spearman 1", "Spearman 1", ""}, "Spearman 1 | Spearman 1 | -", 0},  // no next level
        {{"Crossbow 1", "Crossbow 2", ""}, "Crossbow 1 | Crossbow 2 | -", 0},  // not the same asset
    };
    for (const Case& c : cases) {
        PoolField field;
        field.Fill(c.before);
        SCOPED_TRACE(field.Slots());
        field.pool->UpgradeSoldiersIfEnough();
        EXPECT_EQ(field.Slots(), c.after);
        EXPECT_EQ(field.changes, c.changes);
    }
}

// ---------------------------------------------------------------------------------------------
// Take-outs and queries

TEST(PoolTakeOuts, EachTakeOutEmptiesTheFirstMatchingSlotAndCountsDown) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        // A call with no result of its own answers with an empty text, so the loop can treat the
        // rows alike.
        std::function<std::string(PoolField&)> takeOut;  // what the call answered
        const char* answer;
        const char* after;
        int changes;
        int counter;
    };
    // The calls differ in two ways. A take-out by SoldierType accepts any level, so Crossbow 2
    // goes before the Crossbow 1 behind it, while the other two compare the asset.
    // GetSpecSoldierFromPool and DisableSpecSoldierFromPool raise the pool-changed event
    // themselves; GetOneOfSoldiersInList leaves that to its caller, though it does lower the
    // counter.
    const Case cases[] = {
        {"a kind",
         {"Spearman 1", "Crossbow 2", "Crossbow 1"},
         [](PoolField& f) {
             return std::string(f.pool->GetSpecSoldierFromPool(SoldierType::Crossbow) ? "true" : "false");
         },
         "true",
         "Spearman 1 | - | Crossbow 1",
         1,
         -1},
        {"a kind that is not there",
         {"Spearman 1", "Crossbow 2", ""},
         [](PoolField& f) {
             return std::string(f.pool->GetSpecSoldierFromPool(SoldierType::Swordsman) ? "true" : "false");
         },
         "false",
         "Spearman 1 | Crossbow 2 | -",
         0,
         0},
        {"the list's first type the pool holds, before the row's first",
         {"Spearman 1", "Crossbow 1", ""},
         [](PoolField& f) {
             // The order of the list decides, not that of the row: Crossbow 1 in slot 1 goes
             // before Spearman 1 in slot 0. When nothing matches, the answer is the empty-slot
             // type and not null, as the next case shows.
             return f.pool->GetOneOfSoldiersInList(f.List({"Crossbow 1", "Spearman 1"}))->DisplayName();
         },
         "Crossbow 1",
         "Spearman 1 | - | -",
         0,  // the figure raises the event once it stationed the soldier
         -1},
        {"the very asset, not the kind",
         {"Crossbow 2", "", ""},
         [](PoolField& f) { return f.pool->GetOneOfSoldiersInList(f.List({"Crossbow 1"}))->DisplayName(); },
         "Empty",
         "Crossbow 2 | - | -",
         0,
         0},
        {"the chain's first level for a chooser button",
         {"Crossbow 2", "Crossbow 1", "Crossbow 1"},
         [](PoolField& f) {
             // Crossbow 3 leads down its chain to Crossbow 1. The Crossbow 2 in slot 0 is
             // therefore passed over, and the first Crossbow 1, in slot 1, is taken.
             f.pool->DisableSpecSoldierFromPool(f.types.crossbow3);
             return std::string();
         },
         "",
         "Crossbow 2 | - | Crossbow 1",
         1,
         -1},
        {"a level-1 asset is its own base",
         {"", "Spearman 1", ""},
         [](PoolField& f) {
             f.pool->DisableSpecSoldierFromPool(f.types.spear1);
             return std::string();
         },
         "",
         "- | - | -",
         1,
         -1},
        {"only the base asset counts for a chooser button",
         {"Crossbow 2", "", ""},
         [](PoolField& f) {
             // Crossbow 2 leads down to Crossbow 1, which the row lacks, so even the Crossbow 2
             // that was asked for by name stays.
             f.pool->DisableSpecSoldierFromPool(f.types.crossbow2);
             return std::string();
         },
         "",
         "Crossbow 2 | - | -",
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolField field;
        // Filling the row leaves the counter at 0, so one take-out shows as -1.
        field.Fill(c.before);
        EXPECT_EQ(c.takeOut(field), c.answer);
        EXPECT_EQ(field.Slots(), c.after);
        EXPECT_EQ(field.changes, c.changes);
        EXPECT_EQ(field.pool->curPoolSoldier, c.counter);
    }
}

TEST(PoolTakeOuts, TheChooserOpensForTwoOrMoreDistinctListedTypesInTheRowsOrder) {
    struct Case {
        std::vector<std::string> slots;
        std::vector<std::string> accepted;
        bool available;
        std::vector<std::string> opened;
    };
    // The two questions have different thresholds: one listed type in the row makes soldiers
    // available, two different ones open the chooser. A type that stands in the row twice counts
    // once, which is why the second case stays shut. Two levels of one kind are two types, and a
    // type that is not listed is skipped.
    const Case cases[] = {
        {{"Crossbow 1", "Crossbow 1", "Spearman 1"},
         {"Spearman 1", "Crossbow 1"},
         true,
         {"Crossbow 1", "Spearman 1"}},
        {{"Crossbow 1", "Crossbow 1", ""}, {"Spearman 1", "Crossbow 1"}, true, {}},
        {{"Crossbow 1", "Swordsman 1", "Spearman 1"},
         {"Crossbow 1", "Spearman 1"},
         true,
         {"Crossbow 1", "Spearman 1"}},
        {{"Crossbow 2", "Crossbow 1", ""}, {"Crossbow 1", "Crossbow 2"}, true, {"Crossbow 2", "Crossbow 1"}},
        {{"Swordsman 1", "Villager", ""}, {"Crossbow 1", "Spearman 1"}, false, {}},
    };
    for (const Case& c : cases) {
        PoolField field;
        field.Fill(c.slots);
        SCOPED_TRACE(field.Slots() + " for " + PoolField::Names(field.List(c.accepted)));
        engine::Transform& point = field.world.Create("Popup point").GetTransform();
        point.SetPosition({1.0f, 2.0f, 0.0f});
        // The popup's place while closed, read before the calls, so that a chooser that did not
        // open can be shown not to have moved.
        const engine::Vector2 closedAt = field.ChooserAt();
        const std::string before = field.Slots();
        EXPECT_EQ(field.pool->OnlyCheckIfSoldiersAreAvailable(field.List(c.accepted)), c.available);
        EXPECT_EQ(field.pool->CheckIfMoreThanOneTypeIsAvailable(field.List(c.accepted), &point, nullptr),
                  !c.opened.empty());
        EXPECT_EQ(field.ChooserButtons(), c.opened);
        // The point lies in the world and the popup on the screen, so the expected place goes
        // through the main camera.
        const engine::Vector2 at =
            c.opened.empty() ? closedAt : engine::Camera::Main()->WorldToScreenPoint(point.Position());
        EXPECT_EQ(field.ChooserAt(), at) << "the popup opens at the figure's popup point";
        EXPECT_EQ(field.Slots(), before) << "nothing is taken out";
        EXPECT_EQ(field.changes, 0);
    }
}

TEST(PoolTakeOuts, AnOccupiedFigureIsOfferedTheNextLevelWhenTheRowHoldsASoldierOfTheSameKind) {
    struct Case {
        const char* stationed;
        std::vector<std::string> slots;
        bool withUnit;
        std::vector<std::string> offered;
        bool popupMoved;
    };
    const Case cases[] = {
        {"Crossbow 1", {"Spearman 1", "Crossbow 1", ""}, true, {"Crossbow 1 -> Crossbow 2"}, true},
        // The offer goes by kind: a soldier of any level will do.
        {"Crossbow 1", {"Crossbow 3", "", ""}, true, {"Crossbow 1 -> Crossbow 2"}, true},
        // No unit standing: the popup has nothing to upgrade.
        {"Crossbow 2", {"Crossbow 1", "", ""}, false, {}, false},
        // No soldier of the kind: the popup still hears, with no option.
        {"Crossbow 1", {"Spearman 1", "Villager", ""}, true, {}, true},
        // The top of the chain has nothing to offer, and the popup is not asked at all.
        {"Crossbow 3", {"Crossbow 1", "", ""}, true, {}, false},
    };
    for (const Case& c : cases) {
        PoolField field;
        field.Fill(c.slots);
        SCOPED_TRACE(std::string(c.stationed) + " over " + field.Slots());
        battle::BaseUnit& unit = field.world.Create("Tower").AddComponent<battle::BaseUnit>();
        engine::Transform& point = field.world.Create("Popup point").GetTransform();
        point.SetPosition({1.0f, 2.0f, 0.0f});
        // The popup's movement away from this place tells whether it was asked. It moves even when
        // it has no option to show, and stays put without a unit or at the top of the chain.
        const engine::Vector2 closedAt = field.ChooserAt();
        field.pool->CheckWithWhatSoldierCanBeUpgradedOrReplaced(nullptr, nullptr, field.Named(c.stationed),
                                                                &point, c.withUnit ? &unit : nullptr);
        EXPECT_EQ(field.ChooserButtons(), c.offered);
        // Without an offer no button shows, so there is none whose unit could be checked.
        if (!c.offered.empty()) {
            EXPECT_EQ(field.chooseButtons[0]->ClickedBaseUnit(), &unit);
        }
        EXPECT_EQ(field.ChooserAt() != closedAt, c.popupMoved);
        EXPECT_EQ(field.changes, 0) << "an offer takes nothing out";
    }
}

TEST(PoolTakeOuts, SwitchingThePoolOffEmptiesEverySlotEitherWayWithoutAWord) {
    // The argument makes no difference to the row: both values empty it.
    for (const bool enable : {true, false}) {
        SCOPED_TRACE(enable ? "DisableInteraction(true)" : "DisableInteraction(false)");
        PoolField field({.interval = 4.0f});
        // 17 frames bring one villager of the timer, which puts the counter at 1 and raises the
        // event once. Fill then replaces the row without touching the counter, and changes goes
        // back to 0 so that just the switch-off is measured.
        field.Step(17);
        field.Fill({"Villager", "Crossbow 1", "Spearman 1"});
        field.changes = 0;
        field.pool->DisableInteraction(enable);
        EXPECT_EQ(field.Slots(), "- | - | -");
        EXPECT_EQ(field.changes, 0);
        // Unlike a take-out, this emptying does not lower the counter, so it stays one nearer to
        // the number of slots at which the timer stops.
        EXPECT_EQ(field.pool->curPoolSoldier, 1) << "the counter still counts the timer's villager";
    }
}

// ---------------------------------------------------------------------------------------------
// Barracks registration and hints

TEST(PoolBarracks, BarracksAreBoundToThePickedTypeAtTheirIndexAmongTheirSiblings) {
    struct Case {
        const char* what;
        std::vector<std::string> picked;
        bool levelData;
        std::vector<std::string> bound;  // by barracks, "" for none
        int registered;
    };
    // A barracks takes the pick at its own index. With two picks the third barracks has index 2,
    // so it is neither bound nor registered, yet it stays active. One type may be picked twice.
    // Without level data there is nothing to take, whatever the case lists as picked.
    const Case cases[] = {
        {"two picked for three barracks",
         {"Crossbow 1", "Spearman 1"},
         true,
         {"Crossbow 1", "Spearman 1", ""},
         2},
        {"three picked",
         {"Spearman 1", "Crossbow 1", "Crossbow 1"},
         true,
         {"Spearman 1", "Crossbow 1", "Crossbow 1"},
         3},
        {"none picked", {}, true, {"", "", ""}, 0},
        {"no level", {"Crossbow 1"}, false, {"", "", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolField field({.picked = c.picked, .levelData = c.levelData, .barracks = 3});
        std::vector<std::string> bound;
        for (const Barracks& b : field.barracks) {
            bound.push_back(b.building->TrainedSoldierType() ? b.building->TrainedSoldierType()->DisplayName()
                                                             : "");
            EXPECT_TRUE(b.building->GetObject().ActiveSelf());
            EXPECT_FALSE(b.dropMarker->ActiveSelf()) << "the drop marker hides when a barracks wakes";
        }
        EXPECT_EQ(bound, c.bound);
        ASSERT_EQ(static_cast<int>(field.pool->BaseBuildings().size()), c.registered);
        // The pool lists the barracks in the order of their indices, with no gaps for those left
        // out.
        for (int i = 0; i < c.registered; ++i)
            EXPECT_EQ(field.pool->BaseBuildings()[static_cast<std::size_t>(i)].Get(),
                      field.barracks[static_cast<std::size_t>(i)].building);
        EXPECT_EQ(field.pool->m_iBuildingCounter, c.registered);
        EXPECT_EQ(field.buildingsAdded, c.registered);
    }
}

TEST(PoolBarracks, AnotherGroupRepeatingTheIndicesRegistersOneUnboundBarracksAndSwitchesTheNextOff) {
    PoolField field({.picked = {"Crossbow 1", "Spearman 1"}, .barracks = 2});
    engine::Engine& engine = field.world.GetEngine();
    Object& group = field.world.Create("Other barracks");
    std::vector<BaseBuilding*> others;
    // Each object gets its parent before its component, because the component wakes as soon as it
    // is added and its index among its siblings must be right by then.
    for (const char* name : {"Other 0", "Other 1"})
        others.push_back(&engine.CreateObject(name, &group.GetTransform()).AddComponent<BaseBuilding>());

    // The new barracks have the indices 0 and 1, both below the two picks, so the index alone
    // would let them in. The number already registered makes the difference: the first joins as
    // the third, and the second then finds more barracks than picks and is switched off.
    ASSERT_EQ(field.pool->BaseBuildings().size(), 3u);
    EXPECT_EQ(field.pool->BaseBuildings()[2].Get(), others[0]);
    EXPECT_FALSE(others[0]->TrainedSoldierType()) << "registered, but no type is left for it";
    EXPECT_TRUE(others[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(others[1]->GetObject().ActiveSelf()) << "past the count of picked types";
    EXPECT_EQ(field.buildingsAdded, 3);

    // The hint rule passes over a registered barracks that has no type.
    field.Fill({"Villager"});
    field.pool->HiglightTipsForDisabledSoldierType(field.List({"Spearman 1"}));
    EXPECT_EQ(field.MarkersShown(), "barracks 1");
}

TEST(PoolBarracks, TheHintsPointAtTheTimeBarAndBuyWithoutVillagersElseAtTheBarracksOfTheWantedKinds) {
    struct Case {
        std::vector<std::string> slots;
        std::vector<std::string> wanted;
        const char* shown;
    };
    // The row is looked at first: without a villager the hints go to the buy button and the time
    // bar, even when the pool holds the wanted soldier. With one, wanting Crossbow 3 lights
    // barracks 0 and 2, which train Crossbow 1 and Crossbow 2. A kind that no barracks trains
    // lights nothing.
    const Case cases[] = {
        {{"Crossbow 1", "", ""}, {"Crossbow 1"}, "buy time"},
        {{"Villager", "", ""}, {"Crossbow 3"}, "barracks 0 barracks 2"},  // by kind, any level
        {{"Villager", "", ""}, {"Swordsman 1"}, ""},
        {{"", "Villager", ""}, {"Spearman 1", "Crossbow 1"}, "barracks 0 barracks 1 barracks 2"},
    };
    for (const Case& c : cases) {
        PoolField field({.picked = {"Crossbow 1", "Spearman 1", "Crossbow 2"}, .barracks = 3});
        field.Fill(c.slots);
        SCOPED_TRACE(field.Slots() + " wanting " + PoolField::Names(field.List(c.wanted)));
        field.pool->HiglightTipsForDisabledSoldierType(field.List(c.wanted));
        EXPECT_EQ(field.MarkersShown(), c.shown);
    }

    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    field.pool->HighlightBuyButton();
    EXPECT_EQ(field.MarkersShown(), "buy");
    // After this second the buy marker no longer shows, so the next check sees just the barracks'
    // marker.
    field.world.RunFor(1.0, kFrame);
    field.pool->HighLightBarrack(field.barracks[0].building);
    // Passing no barracks is allowed and leaves the markers as they are.
    field.pool->HighLightBarrack(nullptr);
    EXPECT_EQ(field.MarkersShown(), "barracks 0");
    field.world.RunFor(1.0, kFrame);
    field.pool->HighlightTimeAndBuyButton();
    EXPECT_EQ(field.MarkersShown(), "buy time");
}

// ---------------------------------------------------------------------------------------------
// The pool as a scene service

TEST(PoolService, ASecondPoolRemovesItsOwnComponentAndTheFirstStaysTheScenesPool) {
    PoolField field;
    Object& second = field.world.Create("Second pool");
    // Kept inactive while its fields are set, because a pool checks its types as it wakes. On an
    // active object it would log both as missing, and Problems() would not be empty at the end.
    second.SetActive(false);
    auto& copy = second.AddComponent<PoolScript>();
    copy._untrainedSoldier = field.types.villager;
    copy._disabledSoldier = field.types.empty;
    second.SetActive(true);
    // The frame lets the removal take effect. Just the component goes; the object that carried it
    // stays.
    field.Step();
    EXPECT_EQ(second.GetComponent<PoolScript>(), nullptr);
    EXPECT_TRUE(PoolScript::Instance.Is(*field.pool));
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(PoolService, APoolWithoutItsVillagerOrEmptySlotTypeSaysWhichIsMissing) {
    engine::testing::World world;
    Object& object = world.Create("Pool");
    // Adding the component to an active object wakes it at once, before its fields can be set, so
    // both errors are logged on this line.
    object.AddComponent<PoolScript>();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "PoolScript: no villager type (_untrainedSoldier)"));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "PoolScript: no empty-slot type (_disabledSoldier)"));
    world.RunFor(1.0, kFrame);  // and the level goes on
}

TEST(PoolService, StoppingFastForwardGoesThroughTheSwitchOnThePoolsObject) {
    PoolField field;
    field.Step();  // fast forward takes the scale it restores
    field.fastForward->OnToggleValueChanged(true);
    // Gives fast forward some frames to take hold. Unless the scale has really risen, finding it
    // at 1 after the stop would prove nothing.
    field.Step(4);
    ASSERT_GT(engine::Time::TimeScale(), 1.0f);
    field.pool->StopFastForward();
    EXPECT_FALSE(field.fastForward->isFastForwarding);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // A pool without the switch does nothing.
    field.world.GetEngine().Destroy(*field.fastForward);
    // The removal takes effect at the frame's end, so a frame has to pass before the pool is
    // without its switch.
    field.Step();
    field.pool->StopFastForward();
    EXPECT_EQ(field.world.Problems(), "");
}

}  // namespace
}  // namespace pooltest

namespace pooltest {
namespace {

TEST(PoolService, AFrameOfTheTimerATrainingAndAPulseAllocatesNothing) {
    // 50 s are 200 frames, so no villager arrives in the three frames run here: the timer counts
    // down but places nothing.
    PoolField field({.interval = 50.0f, .picked = {"Spearman 1"}, .barracks = 1});
    // The null audio backend copies its list of sources every frame; that is its own matter, so the
    // level is measured without its audio.
    field.world.GetEngine().Destroy(field.audio->GetObject());
    // The training needs a villager, so the row is filled before the click.
    field.Fill({"Villager"});
    field.barracks[0].building->OnMouseDown();
    field.poolMarker->DoHighlight();
    // This frame stays outside the measurement. It completes the removal of the audio and takes in
    // what starting the training and the pulse may set up once.
    field.Step();
    ASSERT_TRUE(field.poolMarker->IsPulsing());
    ASSERT_EQ(field.barracks[0].building->trainingStatus, TrainingStatus::IN_TRAINING);
    // Two whole frames with the countdown, the training and the pulse under way. The check after
    // it makes sure that the pulse had not run out meanwhile, which would have left less to
    // measure.
    EXPECT_EQ(engine::testing::AllocationsOf([&] { field.Step(2); }), 0);
    EXPECT_TRUE(field.poolMarker->IsPulsing());
}

}  // namespace
}  // namespace pooltest
