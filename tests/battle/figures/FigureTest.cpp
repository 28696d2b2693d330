/*
 * Drives figures in a small test field with taps, button clicks and pool changes, then checks the
 * pool slots, the units standing as children of the figure, the popup, the sounds and the events
 * that ran. The usual path is to add figures and set their fields, step the world once so that
 * set-up runs, fill pool slots, tap a world position and read the results. Reading the sounds also
 * empties their record, so a test that checks them first discards what its preparation caused.
 * Later tests cover upgrades, deaths, missing templates or units, and the stack of overlapping
 * colliders that decides which figure a tap reaches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/figures/CanBeSelectedScript.h"
#include "battle/figures/ClickAblePoolSoldier.h"
#include "battle/figures/InputSoldierManager.h"
#include "battle/soldiers/ISoldierEvent.h"
#include "battle/towers/TowerScript.h"
#include "battle/units/ObstacleGroup.h"
#include "battle/waves/LookAtTarget.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/battle/figures/FigureTestKit.h"

namespace figuretest {
namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

/// Runs of a soldier event list: the type each run received.
class RecordingSoldierEvent final : public battle::ISoldierEvent {
public:
    // The list is shared because the event itself is moved into the figure's event list, while the
    // test keeps its own handle to read the runs afterwards.
    explicit RecordingSoldierEvent(std::shared_ptr<Names> runs) : m_runs(std::move(runs)) {}
    void Execute(engine::Transform* emitter, const std::shared_ptr<SoldierTypeObject>& type) override {
        // A missing type or emitter is written as "(none)" instead of being dereferenced, so a
        // wrong call shows up as a readable mismatch. A normal run reads "Crossbow L1 on Figure".
        m_runs->push_back((type ? type->Name() : "(none)") + " on " + (emitter ? emitter->Name() : "(none)"));
    }

private:
    std::shared_ptr<Names> m_runs;
};

// Each row fixes one state before the tap and lists everything visible after it. A row gets its
// own Field, so no soldier, sound or popup carries over from the row before.
TEST(FigureTap, WhatATapDoesDependsOnTheFiguresState) {
    struct Case {
        const char* state;
        bool startBroken;
        bool disabled;
        bool occupied;      ///< a crossbow was stationed by an earlier tap
        bool soldierWaits;  ///< a crossbow waits in slot 0 when the tap comes
        Names slotsAfter;
        // Also gives the expected TowerIsEquipped: a figure counts as equipped exactly when this
        // list is not empty.
        Names unitsAfter;
        Names sounds;
        bool removeShown;
        const char* currentType;
    };
    // The unchanged pool, shared by the three rows in which the tap must not take the waiting
    // soldier.
    const Names xbowWaits = {"Crossbow L1", "Empty slot", "Empty slot", "Empty slot"};
    // The rows separate three outcomes: a soldier is stationed, the tap is refused with a sound,
    // or it changes nothing in the pool. In the last row the soldier still waits, because a tap on
    // an occupied figure opens the popup with its remove button instead of stationing a second
    // unit.
    const Case cases[] = {
        {"empty and accepting, a soldier waits",
         true,
         false,
         false,
         true,
         kEmptyPool,
         {"Crossbow L1"},
         {"STATIONED"},
         false,
         "Crossbow L1"},
        {"empty and accepting, nothing waits",
         true,
         false,
         false,
         false,
         kEmptyPool,
         {},
         {"ERROR"},
         false,
         "Empty slot"},
        {"never emptied", false, false, false, true, xbowWaits, {}, {}, false, "Crossbow L1"},
        {"switched off", true, true, false, true, xbowWaits, {}, {}, false, "Crossbow L1"},
        {"occupied", true, false, true, true, xbowWaits, {"Crossbow L1"}, {}, true, "Crossbow L1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Field field;
        auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1, field.types.spear},
                                       FigureOptions{.startBroken = c.startBroken});
        // Set before the first step, so the figure is already switched off when set-up runs.
        figure._isDisabled = c.disabled;
        field.world.Step(kFrame);
        // The earlier tap uses up the crossbow in slot 0, which leaves that slot free for the one
        // that waits below. The assertion stops the row early if the figure did not become
        // occupied, since the later checks would then mean nothing.
        if (c.occupied) {
            field.PutInSlot(0, field.types.xbow1);
            field.Tap({0, 0, 0});
            ASSERT_EQ(Field::ChildUnits(figure), Names{"Crossbow L1"});
        }
        // Placed after the occupying tap; filled earlier, this soldier would have been the one
        // stationed by it.
        if (c.soldierWaits) field.PutInSlot(0, field.types.xbow1);
        (void)field.Sounds();

        field.Tap({0, 0, 0});
        EXPECT_EQ(field.Slots(), c.slotsAfter);
        EXPECT_EQ(Field::ChildUnits(figure), c.unitsAfter);
        EXPECT_EQ(field.Sounds(), c.sounds);
        EXPECT_EQ(field.RemoveShown(), c.removeShown);
        EXPECT_EQ(figure.GetSoldierTypeObject()->Name(), c.currentType);
        // Checked against the children as well, so the figure's own flag and what really stands on
        // it cannot drift apart.
        EXPECT_EQ(figure.TowerIsEquipped(), !c.unitsAfter.empty());
    }
}

TEST(FigureTap, AStationedSoldierStandsOnTheFigureWithItsTypesValuesAndTheFigureTellsItsListeners) {
    Field field;
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1});
    auto canBeAssigned = std::make_shared<std::vector<bool>>();
    auto assigned = std::make_shared<Names>();
    // Added before the first step, because set-up already runs these events and the test counts
    // those runs.
    figure._onCanBeAssignedBoolEvents.push_back(std::make_unique<RecordingBoolEvent>(canBeAssigned));
    // The soldier events run first, with the type; the plain ones after them.
    figure._onAssignedSoldierEvents.push_back(std::make_unique<RecordingSoldierEvent>(assigned));
    figure._onAssignedEvents.push_back(std::make_unique<RecordingEvent>(assigned));
    field.world.Step(kFrame);
    // Nothing waits in the pool yet, so both runs carry false. The next check expects these two
    // plus one more.
    EXPECT_EQ(*canBeAssigned, (std::vector<bool>{false, false})) << "set-up: false, then nothing waits";

    // Finishing a training puts the crossbow into the pool and makes the figure ask again. That
    // adds exactly one run, this time with true.
    field.pool->OnProgressFinished(field.types.xbow1);
    EXPECT_EQ(*canBeAssigned, (std::vector<bool>{false, false, true})) << "a crossbow arrived for it";
    const Object& picture = figure._poolSoldier->GetObject();
    EXPECT_TRUE(picture.ActiveSelf());

    field.Tap({0, 0, 0});
    BaseUnit* unit = Field::UnitOn(figure);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->SoldierObject(), field.types.xbow1);
    // The link goes both ways: the unit knows its figure, and the figure returns the same unit.
    EXPECT_EQ(unit->ActivateWithPoolFigureScript().Get(), &figure);
    EXPECT_EQ(figure.BaseUnit(), unit);
    EXPECT_EQ(unit->Health(), 5) << "the type's health, from the unit's first frame";
    EXPECT_FALSE(picture.ActiveSelf()) << "the picture hides while a unit stands";
    // Both recorders write into one list, so the order of its entries is the order of the runs:
    // the entry with the type first, then the plain one.
    EXPECT_EQ(*assigned, (Names{"Crossbow L1 on Figure", "Figure"}));
    EXPECT_EQ(canBeAssigned->back(), false) << "the pool changed: no crossbow waits any more";
}

TEST(FigureTap, OneWaitingListedTypeStationsAtOnceAndTwoOpenTheChooserInSlotOrder) {
    {
        Field field;
        auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1, field.types.spear});
        field.world.Step(kFrame);
        // The spearman is second in the figure's list and waits in slot 2, so neither list
        // position nor slot number decides here, only that a single listed type is waiting.
        field.PutInSlot(2, field.types.spear);
        field.Tap({0, 0, 0});
        EXPECT_EQ(Field::ChildUnits(figure), Names{"Spearman"}) << "the only listed type waiting";
        EXPECT_EQ(field.ChooseButtons(), "");
    }
    Field field;
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1, field.types.spear});
    field.world.Step(kFrame);
    // The spearman waits in slots 0 and 2 with the crossbow between them, while the figure lists
    // the crossbow first. The expected "0:Spearman 1:Crossbow L1" therefore rules out both the
    // figure's list order and a second spearman button.
    field.PutInSlot(0, field.types.spear);
    field.PutInSlot(1, field.types.xbow1);
    field.PutInSlot(2, field.types.spear);
    (void)field.Sounds();
    field.Tap({0, 0, 0});
    EXPECT_EQ(Field::ChildUnits(figure), Names{});
    EXPECT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L1") << "the row's order, each type once";
    EXPECT_EQ(field.Sounds(), Names{"SHOW"});
    EXPECT_EQ(field.Slots(), (Names{"Spearman", "Crossbow L1", "Spearman", "Empty slot"}))
        << "nothing leaves the pool before the choice";
    // The popup remembers which figure opened it; that is how a later choice finds the figure to
    // station on.
    EXPECT_EQ(field.popup->Figure(), &figure);
}

TEST(FigureTap, AClickOnAPopupButtonLyingOverTheFigureIsNotAlsoATapOnTheFigure) {
    Field field;
    FigureOptions wide;
    wide.radius = 50.0f;  // the figure covers the whole screen, the popup's buttons included
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1, field.types.spear}, wide);
    field.world.Step(kFrame);
    field.PutInSlot(0, field.types.spear);
    field.PutInSlot(1, field.types.xbow1);
    field.Tap({0, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L1");

    // Button 1 is the crossbow, as checked just above. The button and the figure lie under the
    // same pointer, so this one click could reach both.
    field.Click(*field.chooseButtons[1]);
    EXPECT_EQ(Field::ChildUnits(figure), Names{"Crossbow L1"});
    EXPECT_EQ(field.ChooseButtons(), "") << "the choice closed the popup";
    // If the release also counted as a tap, the figure, occupied by now, would open its popup
    // again with the remove button.
    EXPECT_FALSE(field.RemoveShown()) << "and the release on the button did not reopen it at the figure";
}

// The listed type decides what is taken from the pool, and the replacement type decides what
// stands on the figure. Here a spearman leaves slot 1 and a level-3 crossbow appears, which the
// figure also reports as its type.
TEST(FigureTap, AReplacingFigureTakesTheListedSoldierAndStationsItsReplacement) {
    Field field;
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.spear});
    figure._replaceSoldierObject = true;
    figure._replaceSoldierTypeObject = field.types.xbow3;
    field.world.Step(kFrame);
    field.PutInSlot(1, field.types.spear);

    field.Tap({0, 0, 0});
    EXPECT_EQ(field.Slots(), kEmptyPool);
    EXPECT_EQ(Field::ChildUnits(figure), Names{"Crossbow L3"});
    EXPECT_EQ(figure.GetSoldierTypeObject(), field.types.xbow3);
}

TEST(FigureTap, TwoOverlappingFiguresAreTappedInTurnAndALoneOneEveryTime) {
    Field field;
    auto& a = field.AddFigure("A", {0, 0, 0}, {field.types.spear});
    // The centres are 0.4 apart and the shared taps land at 0.2, halfway between, so both
    // colliders are hit.
    auto& b = field.AddFigure("B", {0.4f, 0, 0}, {field.types.spear});
    auto& lone = field.AddFigure("Lone", {3, 3, 0}, {field.types.spear});
    field.world.Step(kFrame);
    // One spearman for each of the three figures. Once they are used up, further taps can only
    // open popups.
    for (std::size_t i = 0; i < 3; ++i) field.PutInSlot(i, field.types.spear);

    // A release where both overlap: the query's order (creation order) gives A first, then B; once both
    // stand, the taps open their popups in the same turn.
    const Vector3 overlap{0.2f, 0, 0};
    field.Tap(overlap);
    EXPECT_EQ(Field::ChildUnits(a), Names{"Spearman"});
    EXPECT_EQ(Field::ChildUnits(b), Names{});
    field.Tap(overlap);
    EXPECT_EQ(Field::ChildUnits(b), Names{"Spearman"});
    // The turn carries on from the stationing taps: those went to A and then B, so the next four
    // go to A, B, A, B.
    std::vector<const ActivateWithPoolFigureScript*> opened;
    for (int i = 0; i < 4; ++i) {
        field.Tap(overlap);
        opened.push_back(field.popup->Figure());
    }
    EXPECT_EQ(opened, (std::vector<const ActivateWithPoolFigureScript*>{&a, &b, &a, &b}));

    field.Tap({3, 3, 0});
    EXPECT_EQ(Field::ChildUnits(lone), Names{"Spearman"});
    // With a single collider in the stack the cursor has nowhere else to go, so it must come back
    // to the same figure on each tap.
    for (int i = 0; i < 2; ++i) {
        field.Tap({3, 3, 0});
        EXPECT_EQ(field.popup->Figure(), &lone) << "a lone figure is the target of every tap";
    }
}

TEST(FigureTap, ReleasesOnEmptyGroundCloseThePopupAndTwoInARowReadNothingPastTheStack) {
    Field field;
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1, field.types.spear});
    field.world.Step(kFrame);
    field.PutInSlot(0, field.types.xbow1);
    field.PutInSlot(1, field.types.spear);
    field.Tap({0, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman");
    (void)field.Sounds();

    // This point lies away from the figure, so the release finds no collider. An empty hit closes
    // the chooser and leaves both soldiers in the pool.
    field.Tap({-3, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "");
    EXPECT_EQ(field.Sounds(), Names{"HIDE"});
    // The second empty release finds the same (empty) stack: nothing to step to, and the popup is told to
    // close again.
    field.Tap({-3, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "");
    EXPECT_EQ(field.Sounds(), Names{"HIDE"});
    EXPECT_FALSE(field.world.Logged(LogLevel::Error, "")) << field.world.Problems();

    field.Tap({0, 0, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman") << "the figure is reached again";
    EXPECT_EQ(field.popup->Figure(), &figure);
}

// Checks directly the two helpers behind tapping in turn: one decides whether a release hit the
// same stack as before, the other picks the collider at the cursor and moves the cursor on.
TEST(FigureInput, TheStackComparisonAndTheCursorStep) {
    Field field;
    std::vector<engine::Collider*> colliders;
    for (const char* name : {"P", "Q"}) {
        auto& circle = field.world.Create(name).AddComponent<engine::CircleCollider>();
        colliders.push_back(&circle);
    }
    using Stack = battle::InputSoldierManager::ColliderArray;
    const Stack p{colliders[0]};
    const Stack pq{colliders[0], colliders[1]};
    const Stack qp{colliders[1], colliders[0]};
    struct Same {
        std::optional<Stack> first, second;
        bool same;
    } const comparisons[] = {
        {std::nullopt, std::nullopt, false},
        {std::nullopt, Stack{}, false},
        {Stack{}, Stack{}, true},
        {p, p, true},
        {pq, pq, true},
        {pq, qp, false},
        {p, pq, false},
    };
    for (const Same& c : comparisons)
        EXPECT_EQ(battle::InputSoldierManager::AreArraysTheSame(c.first, c.second), c.same);

    battle::InputSoldierManager& input = *field.input;
    // The cursor starts past the end of an empty stack; the call must return none and set it back
    // to 0 rather than read entry 1.
    input.selectedIndex = 1;
    EXPECT_EQ(input.SelectNext(Stack{}), nullptr) << "an empty stack gives none";
    EXPECT_EQ(input.selectedIndex, 0);

    // The entry at the cursor is returned first and the cursor moves afterwards, wrapping at the
    // end. From 1 in a stack of two this visits Q, P, Q, P.
    input.selectedIndex = 1;
    std::vector<engine::Collider*> visited;
    for (int i = 0; i < 4; ++i) visited.push_back(input.SelectNext(pq));
    EXPECT_EQ(visited,
              (std::vector<engine::Collider*>{colliders[1], colliders[0], colliders[1], colliders[0]}));

    // A collider gone from the field: none, and the cursor waits on it.
    engine::Object& gone = colliders[1]->GetObject();
    // The step lets the destruction take effect. The stack pq still has two entries, but the
    // second one no longer leads to a living collider.
    engine::Destroy(gone);
    field.world.Step(kFrame);
    input.selectedIndex = 1;
    EXPECT_EQ(input.SelectNext(pq), nullptr);
    EXPECT_EQ(input.selectedIndex, 1);
    // Asked again, the answer is the same, because the cursor did not move on to P.
    EXPECT_EQ(input.SelectNext(pq), nullptr);
}

TEST(FigureStationing, AnUpgradeReplacesTheUnitWithoutEmptyingTheFigure) {
    Field field;
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.xbow1});
    auto assigned = std::make_shared<Names>();
    figure._onAssignedEvents.push_back(std::make_unique<RecordingEvent>(assigned));
    field.world.Step(kFrame);
    field.PutInSlot(0, field.types.xbow1);
    field.Tap({0, 0, 0});
    BaseUnit* first = Field::UnitOn(figure);
    ASSERT_NE(first, nullptr);
    // A tracking reference turns false once its unit is destroyed, whereas the plain pointer in
    // first would dangle and must not be used after the upgrade.
    engine::Ref<BaseUnit> old(first);

    // An upgrade is paid for with a waiting soldier of the type already standing, so this second
    // level-1 crossbow makes the level-2 button appear. It lies in slot 3 because the place in the
    // row does not matter.
    field.PutInSlot(3, field.types.xbow1);
    field.Tap({0, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L2");
    EXPECT_TRUE(field.RemoveShown());

    const Object& picture = figure._poolSoldier->GetObject();
    field.Click(*field.chooseButtons[0]);
    EXPECT_EQ(field.Slots(), kEmptyPool) << "the level-1 crossbow paid for it";
    EXPECT_FALSE(old) << "the old unit is gone, not killed";
    EXPECT_EQ(Field::ChildUnits(figure), Names{"Crossbow L2"});
    EXPECT_TRUE(figure.TowerIsEquipped());
    EXPECT_FALSE(picture.ActiveSelf()) << "never shown empty in between";
    // The new unit has its own type's health, 8, and not the 5 of the level-1 crossbow or anything
    // left from the old unit.
    EXPECT_EQ(Field::UnitOn(figure)->Health(), 8);
    EXPECT_EQ(figure.GetSoldierTypeObject(), field.types.xbow2);
    // One entry comes from the first stationing and one from the upgrade, so listeners must expect
    // to run more than once for an occupied figure.
    EXPECT_EQ(*assigned, (Names{"Figure", "Figure"}));
    EXPECT_EQ(field.ChooseButtons(), "");
    EXPECT_FALSE(field.RemoveShown());
}

// Both rows go through the same death and the same refill of the pool; only the place of the type
// in its upgrade chain differs. The level-1 figure accepts a soldier again, the level-3 figure
// does not.
TEST(FigureStationing, AtTheTopOfItsChainAFigureStaysUnassignableAfterItsUnitDied) {
    struct Case {
        const char* stationed;
        bool topOfChain;
        bool canBeAssignedAfterDeath;
    };
    for (const Case c : {Case{"Crossbow L1", false, true}, Case{"Crossbow L3", true, false}}) {
        SCOPED_TRACE(c.stationed);
        Field field;
        const Type type = c.topOfChain ? field.types.xbow3 : field.types.xbow1;
        auto& figure = field.AddFigure("Figure", {0, 0, 0}, {type});
        auto canBeAssigned = std::make_shared<std::vector<bool>>();
        figure._onCanBeAssignedBoolEvents.push_back(std::make_unique<RecordingBoolEvent>(canBeAssigned));
        field.world.Step(kFrame);
        field.PutInSlot(0, type);
        field.Tap({0, 0, 0});
        BaseUnit* unit = Field::UnitOn(figure);
        ASSERT_NE(unit, nullptr);

        unit->KillExternally();
        EXPECT_FALSE(figure.TowerIsEquipped());
        EXPECT_TRUE(figure._poolSoldier->GetObject().ActiveSelf());
        EXPECT_EQ(figure._poolSoldier->ActiveSoldier(), type) << "the figure shows what stood on it";
        // The count is taken after the death, and the two seconds that follow must not raise it.
        // The answer changes only when the pool does, which the refill below triggers.
        const std::size_t runs = canBeAssigned->size();
        field.world.RunFor(2.0, kFrame);
        EXPECT_EQ(canBeAssigned->size(), runs) << "a death alone does not ask again";

        // The same type arrives in the pool again, so a soldier is waiting in both rows and a
        // false answer can only come from the top of the chain.
        field.pool->OnProgressFinished(type);
        ASSERT_EQ(canBeAssigned->size(), runs + 1);
        EXPECT_EQ(canBeAssigned->back(), c.canBeAssignedAfterDeath);
    }
}

// The first figure uses the default options, under which it starts broken; the second one turns
// that off for comparison.
TEST(FigureStationing, AStartBrokenFigureShowsItsFirstTypeGreyedAndTheDebugFlagSaysSo) {
    Field field;
    auto& figure = field.AddFigure("Gatehouse", {0, 0, 0}, {field.types.spear, field.types.xbow1});
    figure._debug = true;
    auto& sleeping =
        field.AddFigure("Sleeping", {3, 0, 0}, {field.types.spear}, FigureOptions{.startBroken = false});
    field.world.Step(kFrame);

    EXPECT_TRUE(field.world.Logged(LogLevel::Info, "debug activated for Gatehouse"));
    EXPECT_TRUE(figure.IsDestroyed());
    // Two types are listed and nothing has been stationed yet, so the first entry of the list
    // chooses the picture.
    EXPECT_EQ(figure._poolSoldier->ActiveSoldier(), field.types.spear);
    const auto& greyed = *figure._poolSoldier->_deactivatedImage;
    EXPECT_TRUE(greyed.IsEnabled());
    EXPECT_FALSE(figure._poolSoldier->_activatedImage->IsEnabled());
    EXPECT_FALSE(sleeping.IsDestroyed());
    EXPECT_EQ(sleeping.GetSoldierTypeObject(), field.types.spear);
}

TEST(FigureStationing, AFigureSwitchesItsGroupOnAtEveryStationing) {
    Field field;
    auto& groupObject = field.world.Create("Walls");
    auto& group = groupObject.AddComponent<battle::ObstacleGroup>();
    auto& tower = field.world.Create("Wall tower").AddComponent<battle::TowerScript>();
    // Starts as true so that the change can be seen: after the stationing the group must have
    // turned it to false.
    tower.towerIsActive = true;
    group._obstacleGroupList.emplace_back(&tower);
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.spear});
    // The group is linked before set-up, while the switching itself happens at the tap.
    figure._obstacleGroup = &group;
    field.world.Step(kFrame);
    field.PutInSlot(0, field.types.spear);
    field.Tap({0, 0, 0});
    EXPECT_FALSE(tower.towerIsActive) << "EnableGroup(true) switches the tower off";
    EXPECT_FALSE(tower.towerIsDisabled);
}

// A type without a unit template, and a template without a unit: nothing the player does with them may
// lose a soldier or reach for a unit that is not there.
TEST(FigureStationing, ATypeWithoutATemplateIsRefusedBeforeItsSoldierLeavesThePool) {
    Field field;
    // The wall is this figure's only listed type, so the tap has no other soldier to fall back on.
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {field.types.wall});
    field.world.Step(kFrame);
    field.PutInSlot(0, field.types.wall);

    // The second tap shows that the refusal left nothing half done: the soldier still waits in
    // slot 0, and the figure is still empty and can be tapped.
    for (int tap = 0; tap < 2; ++tap) {
        field.Tap({0, 0, 0});
        EXPECT_EQ(field.Slots(), (Names{"Broken wall", "Empty slot", "Empty slot", "Empty slot"}));
        EXPECT_FALSE(figure.TowerIsEquipped());
        EXPECT_EQ(Field::ChildUnits(figure), Names{});
    }
    EXPECT_TRUE(field.world.Logged(LogLevel::Error, "No template asigned"));

    // Stationed straight away, by a designer's call: refused, and an occupied figure keeps its unit.
    figure.AssignSoldier(field.types.spear);
    // The check for a template has to come before the standing unit is removed; otherwise the
    // spearman would be gone with nothing to take its place.
    figure.AssignSoldier(field.types.wall);
    EXPECT_EQ(Field::ChildUnits(figure), Names{"Spearman"});
    EXPECT_EQ(figure.GetSoldierTypeObject(), field.types.spear);

    // A replacement without a template keeps the listed soldier in the pool too.
    Field replacing;
    auto& other = replacing.AddFigure("Figure", {0, 0, 0}, {replacing.types.spear});
    other._replaceSoldierObject = true;
    // The type to check is the replacement, not the listed one: the spearman has a template, but
    // what would be stationed does not.
    other._replaceSoldierTypeObject = replacing.types.wall;
    replacing.world.Step(kFrame);
    replacing.PutInSlot(0, replacing.types.spear);
    replacing.Tap({0, 0, 0});
    EXPECT_EQ(replacing.Slots()[0], "Spearman");
    EXPECT_FALSE(other.TowerIsEquipped());
}

TEST(FigureStationing, AUnitWithoutHealthStandsOnTheFigureAndTapsOnItOpenNothing) {
    Field field;
    // This template holds only a name and no components, so the object made from it has no
    // BaseUnit.
    field.files->Add("templates/units/flag.json", R"({"name": "Flag"})");
    field.files->Add("assets/soldiers/flag.json",
                     R"({"type": "SoldierTypeObject", "SoldierType": "Barrikade", "Kind": "None",
                         "Template": {"template": "units/flag"}, "MaxLevel": 1})");
    const Type flag = field.loader.LoadAsset<SoldierTypeObject>("soldiers/flag").value;
    ASSERT_TRUE(flag);
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {flag});
    field.world.Step(kFrame);
    field.PutInSlot(0, flag);
    field.Tap({0, 0, 0});
    // Equipped and having a unit are separate facts. Code that sees TowerIsEquipped return true
    // must still be ready for BaseUnit to be null, as it is here.
    EXPECT_TRUE(figure.TowerIsEquipped());
    EXPECT_EQ(figure.BaseUnit(), nullptr);
    ASSERT_EQ(figure.GetObject().ChildCount(), 3u) << "picture, popup point and the flag";

    field.Tap({0, 0, 0});
    EXPECT_FALSE(field.RemoveShown()) << "no unit: nothing to remove or upgrade";
    // Called directly as well, because this path can also reach for the missing unit without a
    // tap.
    figure.EnableUI(true);
    EXPECT_FALSE(field.world.Logged(LogLevel::Error, "")) << field.world.Problems();
}

TEST(FigureStationing, ATapOnAStationedTowerOpensItsFiguresPopup) {
    Field field;
    // The tower has its own collider and is tagged Tower, so a press can land on the unit itself
    // and not only on the figure under it. Its range circle is a child found through the path
    // "Tower/Range".
    field.files->Add("templates/units/tower.json",
                     R"({"name": "Tower", "tag": "Tower",
                         "components": [{"type": "CircleCollider", "radius": 0.3}, {"type": "LookAtTarget"},
                                        {"type": "BaseUnit", "m_rangeCircle":
                                            {"object": "Tower/Range", "component": "RangeCircle"}},
                                        {"type": "TowerScript"}],
                         "children": [{"name": "Range", "components": [{"type": "LineRenderer"},
                                                                       {"type": "RangeCircle"}]}]})");
    field.files->Add("assets/soldiers/tower.json",
                     R"({"type": "SoldierTypeObject", "SoldierType": "Ballista", "Kind": "None",
                         "Template": {"template": "units/tower"}, "Level": 1, "MaxLevel": 2})");
    const Type tower = field.loader.LoadAsset<SoldierTypeObject>("soldiers/tower").value;
    ASSERT_TRUE(tower);
    auto& figure = field.AddFigure("Figure", {0, 0, 0}, {tower});
    auto& elsewhere = field.AddFigure("Elsewhere", {3, 0, 0}, {tower});
    field.world.Step(kFrame);
    field.PutInSlot(0, tower);
    // The second tower is for the figure Elsewhere, whose range circle must stay hidden when the
    // other figure is tapped.
    field.PutInSlot(1, tower);
    field.Tap({0, 0, 0});
    field.Tap({3, 0, 0});
    // The tap on Elsewhere came last. Closing everything here makes sure that an open popup later
    // on can only come from the press on the tower.
    field.Tap({-3, -3, 0});  // closed
    ASSERT_NE(Field::UnitOn(figure), nullptr);
    ASSERT_FALSE(field.RemoveShown());
    std::vector<bool> popupOpenAtTapEvents;
    // The callback records whether the popup is open at the moment the tower's own events run,
    // which a check after the frame could not tell. A single true also proves that they ran
    // exactly once.
    Field::UnitOn(figure)->GetComponent<battle::TowerScript>()->m_liClickOnSoldierEvents.push_back(
        std::make_unique<CallbackEvent>([&] { popupOpenAtTapEvents.push_back(field.RemoveShown()); }));

    // The press on the tower itself, before any release reaches the figure.
    field.world.PointerDown(Field::Screen({0, 0, 0}));
    // Only the press has been sent, with no release, so the popup opens through the tower and not
    // through the release that a normal tap on a figure ends with.
    field.world.Step(kFrame);
    EXPECT_TRUE(field.RemoveShown());
    EXPECT_EQ(field.popup->Figure(), &figure);
    EXPECT_EQ(field.Pips(), "Un-");
    const auto& circle = Field::UnitOn(figure)->RangeCircle()->GetObject();
    EXPECT_TRUE(circle.ActiveSelf()) << "the tapped figure's range shows";
    EXPECT_FALSE(Field::UnitOn(elsewhere)->RangeCircle()->GetObject().ActiveSelf());
    EXPECT_EQ(popupOpenAtTapEvents, std::vector<bool>{true}) << "the tower's tap events run after the figure";
}

TEST(FigureParts, AChooserPictureShowsItsTypesFullPictureOnTheVariantsItHas) {
    Field field;
    struct Case {
        bool world;
        bool ui;
    };
    // The four rows cover a world sprite alone, a UI image alone, both and neither. In the last
    // one SetImages has nothing to draw on and must still store the type.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        Object& object = field.world.Create("Picture");
        auto& picture = object.AddComponent<battle::ClickAblePoolSoldier>();
        // A variant that the row leaves out stays null and is assigned as null below, so SetImages
        // has to test each picture before writing to it.
        engine::SpriteRenderer* sprite = c.world ? &object.AddComponent<engine::SpriteRenderer>() : nullptr;
        engine::Image* image = c.ui ? &object.AddComponent<engine::Image>() : nullptr;
        picture._activatedImage = sprite;
        picture._activatedUiImage = image;
        picture.SetImages(field.types.spear);
        EXPECT_EQ(picture.SoldierTypeObject, field.types.spear);
        if (sprite != nullptr) {
            EXPECT_EQ(sprite->sprite, field.types.spear->ActivatedSoldierTexture());
        }
        if (image != nullptr) {
            EXPECT_EQ(image->sprite, field.types.spear->ActivatedSoldierTexture());
        }
    }
    // Setting the pictures creates no CanBeSelectedScript: none exists in the field after all four
    // rows.
    EXPECT_EQ(field.world.GetEngine().FindObjectsOfType<battle::CanBeSelectedScript>().size(), 0u);
}

}  // namespace
}  // namespace figuretest
