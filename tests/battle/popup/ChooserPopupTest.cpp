/*
 * Plays the chooser popup with simulated taps, clicks and holds and checks what the player would
 * see and hear. Tapping the empty figure G offers soldier types that wait in the pool; tapping the
 * occupied figure F shows a remove button, level pips and perhaps an upgrade. Buttons, pips, pool
 * slots and sounds are read back as short strings or lists and compared whole. Reading the sounds
 * also clears them, so tests drain them before the step they want to judge. The last tests build
 * scenes of their own for input order, range circles and the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/match/GameManager.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/popup/ChooseButtonScript.h"
#include "battle/popup/UIManager.h"
#include "battledata/Damage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/battle/figures/FigureTestKit.h"

namespace figuretest {
namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

// A field with an empty figure G at the left that accepts every type, and an occupied figure F at the
// right with a level-1 crossbow on it.
class Popup : public ::testing::Test {
protected:
    Popup() {
        // The figures get one frame before F receives its soldier. The sounds of this setup are
        // thrown away, so a test's first reading holds its own sounds alone.
        g = &field.AddFigure(
            "G", {-2, 0, 0},
            {field.types.xbow1, field.types.spear, field.types.xbow2, field.types.xbow3, field.types.wall});
        f = &field.AddFigure("F", {2, 0, 0}, {field.types.xbow1});
        field.world.Step(kFrame);
        f->AssignSoldier(field.types.xbow1);
        field.world.Step(kFrame);  // the unit's first frame
        (void)field.Sounds();
    }

    /// Opens the type choice at G with a crossbow and a spearman waiting.
    void OpenTypeChoice() {
        field.PutInSlot(0, field.types.xbow1);
        field.PutInSlot(1, field.types.spear);
        field.Tap({-2, 0, 0});
        ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman");
    }
    /// A press on the remove button, held for frames of these lengths (the press's own frame first).
    void HoldRemove(const std::vector<double>& frames) {
        const Vector2 at = field.removeButton->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        // The pointer stays down when the loop ends, so frames stepped later can go on counting
        // towards the hold until ReleaseRemove lifts it.
        field.world.PointerDown(at);
        for (double frame : frames) field.world.Step(frame);
    }
    void ReleaseRemove() {
        const Vector2 at = field.removeButton->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        field.world.PointerUp(at);
        field.world.Step(kFrame);
    }
    [[nodiscard]] BaseUnit& UnitOnF() const { return *Field::UnitOn(*f); }

    Field field;
    ActivateWithPoolFigureScript* g = nullptr;
    ActivateWithPoolFigureScript* f = nullptr;
};

TEST_F(Popup, OpensAtTheScreenPointOfTheFiguresPopupPoint) {
    OpenTypeChoice();
    const Vector2 at = field.popup->GetComponent<engine::RectTransform>()->ScreenPosition();
    // One world unit is 100 pixels around the point 500, 500: x is 500 - 2 * 100 = 300 and y is
    // 500 + 1.5 * 100 = 650. F's x of 2 gives 700 in the same way.
    EXPECT_FLOAT_EQ(at.x, 300.0f);  // G's popup point is at (-2, 1.5)
    EXPECT_FLOAT_EQ(at.y, 650.0f);
    field.Tap({2, 0, 0});
    const Vector2 moved = field.popup->GetComponent<engine::RectTransform>()->ScreenPosition();
    EXPECT_FLOAT_EQ(moved.x, 700.0f);
    EXPECT_FLOAT_EQ(moved.y, 650.0f);
}

TEST_F(Popup, ATypeChoiceStationsTheChosenTypeAndTakesItsSoldier) {
    OpenTypeChoice();
    EXPECT_EQ(field.Sounds(), Names{"SHOW"});
    // A button's script carries what its click needs: the figure, the type to station and the type
    // to take from the pool. In a type choice the last two are the same; in an upgrade they
    // differ.
    EXPECT_EQ(field.chooseScripts[1]->ActivateWithPoolFigureScript.Get(), g);
    EXPECT_EQ(field.chooseScripts[1]->SoldierObject, field.types.spear);
    EXPECT_EQ(field.chooseScripts[1]->RemoveFromPoolSoldier, field.types.spear);
    EXPECT_EQ(field.pictures[1]->_activatedUiImage->sprite, field.types.spear->ActivatedSoldierTexture());

    field.Click(*field.chooseButtons[1]);
    EXPECT_EQ(field.Slots(), (Names{"Crossbow L1", "Empty slot", "Empty slot", "Empty slot"}));
    EXPECT_EQ(Field::ChildUnits(*g), Names{"Spearman"});
    EXPECT_EQ(field.ChooseButtons(), "");
    // The click closes the popup; its release is the button's, so the tap input does not close it again.
    EXPECT_EQ(field.Sounds(), Names{"HIDE"});
}

// G accepts all four waiting types, but there are three buttons. They fill in slot order, not in
// the order of G's own list, where the wall comes last, so the level-2 crossbow in slot 3 is the
// one left out.
TEST_F(Popup, MoreTypesThanButtonsGetNoButtonAndATypeWithoutATemplateKeepsItsSoldier) {
    field.PutInSlot(0, field.types.wall);
    field.PutInSlot(1, field.types.spear);
    field.PutInSlot(2, field.types.xbow3);
    field.PutInSlot(3, field.types.xbow2);
    field.Tap({-2, 0, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Broken wall 1:Spearman 2:Crossbow L3");

    field.Click(*field.chooseButtons[0]);
    // The wall has no unit to create, so its click costs nothing: all four soldiers stay in the
    // pool and G stays empty, yet the popup closes all the same.
    EXPECT_TRUE(field.world.Logged(LogLevel::Error, "No template asigned"));
    EXPECT_EQ(field.Slots(), (Names{"Broken wall", "Spearman", "Crossbow L3", "Crossbow L2"}));
    EXPECT_FALSE(g->TowerIsEquipped());
    EXPECT_EQ(field.ChooseButtons(), "");
}

// Each pip reads as one letter: U for a level reached, n for a level the chain has but the soldier
// has not reached, and a dash for a hidden pip. A level-1 crossbow in a chain of three is
// therefore Unn.
TEST_F(Popup, AnOccupiedFigureShowsTheRemoveButtonAndPipsAndOffersTheUpgradeWhenItsKindWaits) {
    field.Tap({2, 0, 0});
    EXPECT_TRUE(field.RemoveShown());
    EXPECT_EQ(field.Pips(), "Unn");
    EXPECT_EQ(field.ChooseButtons(), "") << "no crossbow waits: no upgrade";
    EXPECT_EQ(field.Sounds(), Names{});

    field.Tap({-3, -3, 0});
    field.PutInSlot(2, field.types.xbow1);
    (void)field.Sounds();
    field.Tap({2, 0, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L2");
    EXPECT_EQ(field.chooseScripts[0]->ClickedBaseUnit(), &UnitOnF());
    EXPECT_EQ(field.chooseScripts[0]->RemoveFromPoolSoldier, field.types.xbow1);
    EXPECT_EQ(field.Sounds(), Names{}) << "an upgrade offer opens silently";
}

TEST_F(Popup, PipsShowTheChainsLevelsInTheReachedColour) {
    struct Case {
        const char* stationed;
        Type type;
        const char* pips;
    };
    const Case cases[] = {
        {"level 1 of 3", field.types.xbow1, "Unn"},
        {"level 2 of 3", field.types.xbow2, "UUn"},
        {"level 3 of 3", field.types.xbow3, "UUU"},
        {"a single level", field.types.spear, "U--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stationed);
        f->AssignSoldier(c.type);
        field.world.Step(kFrame);
        field.Tap({2, 0, 0});
        EXPECT_EQ(field.Pips(), c.pips);
        // Closing hides all three pips. Without it the spearman's case could inherit the
        // crossbow's UUU, since opening for a shorter chain leaves the pips above its top as they
        // were.
        field.Tap({-3, -3, 0});
        EXPECT_EQ(field.Pips(), "---");
    }
}

TEST_F(Popup, PipsAboveTheChainsTopKeepTheirStateWhenThePopupMovesOnWithoutClosing) {
    f->AssignSoldier(field.types.xbow2);
    auto& h = field.AddFigure("H", {0, -3, 0}, {field.types.spear});
    field.world.Step(kFrame);
    h.AssignSoldier(field.types.spear);
    field.world.Step(kFrame);
    field.Tap({2, 0, 0});
    ASSERT_EQ(field.Pips(), "UUn");
    field.Tap({0, -3, 0});
    EXPECT_EQ(field.Pips(), "UUn") << "as designed: only the spearman's own level is set";
}

TEST_F(Popup, HoldingTheRemoveButtonRemovesTheSoldierOnlyAfterTheWholeHoldInGameTime) {
    field.input->SetEnabled(false);  // only the popup's own handling of the pointer
    f->SelectPoolFigure();
    ASSERT_TRUE(field.RemoveShown());

    // 0.9 s and let go: the fill shows how far it got, then empties; the soldier stays.
    HoldRemove({0.25, 0.25, 0.25, 0.15});
    // The fill is the held share of the hold time: 0.25 + 0.25 + 0.25 + 0.15 = 0.9 s of 1 s.
    EXPECT_NEAR(field.holdFill->FillAmount(), 0.9f, 1e-5f);
    ReleaseRemove();
    EXPECT_EQ(field.holdFill->FillAmount(), 0.0f);
    EXPECT_FALSE(UnitOnF().UnitIsDead());
    EXPECT_TRUE(field.RemoveShown());

    // Paused, a hold goes nowhere; once the game runs again the whole second counts.
    engine::Time::SetTimeScale(0.0f);
    // Twenty frames of 0.25 s would be 5 s, five times the hold, yet at a time scale of 0 none of
    // it counts. The pointer is still down afterwards, so the same press goes on once the scale is
    // back at 1.
    HoldRemove(std::vector<double>(20, kFrame));
    EXPECT_EQ(field.holdFill->FillAmount(), 0.0f);
    EXPECT_FALSE(UnitOnF().UnitIsDead());
    engine::Time::SetTimeScale(1.0f);
    field.world.Step(0.25);
    field.world.Step(0.25);
    field.world.Step(0.25);
    EXPECT_FALSE(UnitOnF().UnitIsDead());
    (void)field.Sounds();
    // Taken before the deciding frame, because F is empty after it and can't be asked for its
    // unit. The ASSERT below makes sure the object still exists before its state is read.
    engine::Ref<BaseUnit> unit(&UnitOnF());
    field.world.Step(0.25);
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->UnitIsDead()) << "1 s of game time held";
    EXPECT_FALSE(field.RemoveShown());
    EXPECT_EQ(field.Pips(), "---");
    EXPECT_EQ(field.holdFill->FillAmount(), 0.0f);
    EXPECT_FALSE(f->TowerIsEquipped()) << "the figure is empty again";
    EXPECT_EQ(field.Sounds(), Names{"HIDE"});
    ReleaseRemove();
    EXPECT_EQ(field.Slots(), kEmptyPool) << "the removed soldier does not go back to the pool";
}

TEST_F(Popup, ClosingThePopupEndsAHoldSoNoSoldierIsRemovedLaterWithoutAHold) {
    field.input->SetEnabled(false);
    f->SelectPoolFigure();
    ASSERT_TRUE(field.RemoveShown());
    HoldRemove({0.25, 0.25});
    // This comes 0.5 s into the hold. Closing has to drop the hold as well as empty the fill,
    // because the pointer stays down for another 2 s.
    field.popup->DisableAll();  // a menu opens over the field, say
    EXPECT_EQ(field.holdFill->FillAmount(), 0.0f);
    field.world.RunFor(2.0, kFrame);
    ReleaseRemove();
    EXPECT_FALSE(UnitOnF().UnitIsDead());
}

TEST_F(Popup, TheUnitDyingWhileItsPopupIsOpenClosesItOnce) {
    struct Case {
        const char* opened;
        bool upgradeOffered;
    };
    for (const Case c : {Case{"remove button only", false}, Case{"remove and upgrade", true}}) {
        SCOPED_TRACE(c.opened);
        if (c.upgradeOffered) field.PutInSlot(0, field.types.xbow1);
        f->AssignSoldier(field.types.xbow1);
        field.world.Step(kFrame);
        field.Tap({2, 0, 0});
        ASSERT_TRUE(field.RemoveShown());
        ASSERT_EQ(field.ChooseButtons(), c.upgradeOffered ? "0:Crossbow L2" : "");
        (void)field.Sounds();

        // The damage kills the unit within this call and the checks follow without a frame
        // between, so the popup must close at the moment of death, with a single HIDE even when
        // both kinds of button are showing.
        UnitOnF().RemoveHealth(battle::DamageMessage(100, battle::DamageKind::CloseRange), nullptr);
        EXPECT_FALSE(field.RemoveShown());
        EXPECT_EQ(field.ChooseButtons(), "");
        EXPECT_EQ(field.Sounds(), Names{"HIDE"});
    }
}

TEST_F(Popup, AUnitsDeathClosesOnlyThePopupOpenedForIt) {
    field.PutInSlot(3, field.types.xbow1);
    // Opening repeatedly for the same unit gives each opening a chance to leave a reaction to its
    // death behind. None may act later, when the popup belongs to G.
    for (int i = 0; i < 3; ++i) field.Tap({2, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L2");
    field.Tap({-3, -3, 0});
    field.PutInSlot(3, field.types.empty);

    // Reopened at the empty figure for a type choice: the crossbow's death is none of its business.
    field.PutInSlot(0, field.types.spear);
    field.PutInSlot(1, field.types.xbow2);
    field.Tap({-2, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L2");
    (void)field.Sounds();
    UnitOnF().KillExternally();
    EXPECT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L2");
    EXPECT_EQ(field.Sounds(), Names{});
}

TEST_F(Popup, ReopeningAtAnotherFigureShowsOnlyWhatThatFigureUses) {
    field.PutInSlot(0, field.types.xbow1);
    field.PutInSlot(1, field.types.spear);
    field.PutInSlot(2, field.types.xbow3);
    field.Tap({-2, 0, 0});
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman 2:Crossbow L3");

    // Another empty figure with two of those types: the third button goes.
    auto& h = field.AddFigure("H", {0, -3, 0}, {field.types.spear, field.types.xbow3});
    field.world.Step(kFrame);
    field.Tap({0, -3, 0});
    // H does not accept the level-1 crossbow in slot 0, so the other types move up: button 0,
    // which offered that crossbow at G, now offers the spearman at H.
    EXPECT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L3");
    EXPECT_EQ(field.chooseScripts[0]->ActivateWithPoolFigureScript.Get(), &h);

    // An occupied figure whose kind does not wait: the remove button alone.
    field.PutInSlot(0, field.types.empty);
    field.PutInSlot(2, field.types.empty);
    field.Tap({2, 0, 0});
    EXPECT_EQ(field.ChooseButtons(), "");
    EXPECT_TRUE(field.RemoveShown());
    field.PutInSlot(2, field.types.xbow3);

    // Back to a type choice: the remove button and the pips belong to the occupied figure.
    field.Tap({0, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Spearman 1:Crossbow L3");
    EXPECT_FALSE(field.RemoveShown());
    EXPECT_EQ(field.Pips(), "---");
}

TEST_F(Popup, AnUpgradeIsOfferedForAnyWaitingSoldierOfTheKindButPaidOnlyWithTheFirstLevel) {
    field.PutInSlot(1, field.types.xbow2);
    field.Tap({2, 0, 0});
    // The offer goes by the soldier's kind, so the level-2 crossbow in slot 1 is enough. The click
    // then looks for a level-1 crossbow to take, finds none, and still replaces the unit on F.
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L2");
    field.Click(*field.chooseButtons[0]);
    EXPECT_EQ(Field::ChildUnits(*f), Names{"Crossbow L2"});
    EXPECT_EQ(field.Slots(), (Names{"Empty slot", "Crossbow L2", "Empty slot", "Empty slot"}))
        << "as designed: no level-1 crossbow waits, so the upgrade costs nothing";
}

TEST_F(Popup, AReleaseOverNothingClosesThePopupFromOneSecondOfGameTimeAfterATypeChoice) {
    field.input->SetEnabled(false);
    field.PutInSlot(0, field.types.xbow1);
    field.PutInSlot(1, field.types.spear);
    g->SelectPoolFigure();
    ASSERT_FALSE(field.popup->checkForClick);

    field.world.Step(kFrame);
    // One frame of 0.25 s plus the tap's two frames make 0.75 s, so this release over nothing
    // comes too early to count.
    field.Tap({-3, -3, 0});  // ends 0.75 s after the opening
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman");

    // Paused, the arming waits too.
    engine::Time::SetTimeScale(0.0f);
    field.world.RunFor(3.0, kFrame);
    // Neither the 3 s nor the tap's own frames move game time on, so the count stands at 0.75 s
    // and one more frame completes the second.
    field.Tap({-3, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman");
    engine::Time::SetTimeScale(1.0f);

    field.world.Step(kFrame);  // 1 s: armed
    EXPECT_TRUE(field.popup->checkForClick);
    // A collider behind the popup keeps it open; a release over nothing closes it.
    auto& behind = field.world.Create("Behind the popup");
    behind.GetTransform().SetPosition({-4, 4, 0});
    behind.AddComponent<engine::CircleCollider>().radius = 0.5f;
    field.Tap({-4, 4, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L1 1:Spearman");
    (void)field.Sounds();
    field.Tap({-3, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "");
    EXPECT_EQ(field.Sounds(), Names{"HIDE"});
    EXPECT_TRUE(field.popup->checkForClick) << "closing leaves the popup armed";
}

TEST_F(Popup, AnUpgradeOfferDisarmsTheOutsideReleaseAlsoWhileATypeChoiceIsArming) {
    field.input->SetEnabled(false);
    field.PutInSlot(0, field.types.xbow1);
    field.PutInSlot(1, field.types.spear);
    g->SelectPoolFigure();
    field.world.Step(kFrame);
    f->SelectPoolFigure();  // the crossbow waits: the upgrade is offered
    ASSERT_EQ(field.ChooseButtons(), "0:Crossbow L2");
    // This is well past the second that the type choice needed: had its countdown survived the
    // switch to F, checkForClick would be true here.
    field.world.RunFor(2.0, kFrame);
    EXPECT_FALSE(field.popup->checkForClick);
    field.Tap({-3, -3, 0});
    EXPECT_EQ(field.ChooseButtons(), "0:Crossbow L2");
}

// The popup judges a release before the tap input acts on it, whatever their places in the scene: a
// release that opens the popup at a figure outside the popup's own pointer test (on "Ignore Raycast")
// does not close it again at once.
TEST(PopupOrder, AReleaseIsJudgedByThePopupAsItStoodBeforeTheTapOpenedIt) {
    // The tap input is asked for ahead of the popup, so the result can't come from the popup
    // simply standing first in the scene.
    Field field(/*inputFirst=*/true);
    auto& g = field.AddFigure("G", {-2, 0, 0}, {field.types.xbow1, field.types.spear});
    auto& f = field.AddFigure("F", {2, 0, 0}, {field.types.spear},
                              FigureOptions{.layer = engine::Physics::IgnoreRaycastLayer});
    field.world.Step(kFrame);
    f.AssignSoldier(field.types.spear);
    field.PutInSlot(0, field.types.xbow1);
    field.PutInSlot(1, field.types.spear);
    field.Tap({-2, 0, 0});
    ASSERT_EQ(field.popup->Figure(), &g);
    field.world.RunFor(1.0, kFrame);
    ASSERT_TRUE(field.popup->checkForClick);

    // For the popup this release is over nothing, so it closes at G, and the tap input then opens
    // it at F. In the reverse order it would open at F and be closed by the same release.
    field.Tap({2, 0, 0});
    EXPECT_EQ(field.popup->Figure(), &f);
    EXPECT_TRUE(field.RemoveShown());
}

TEST(RangeCircles, OnlyTheLastTappedFiguresCircleShowsAndAFigureEmptiedLosesIts) {
    Field field;
    auto& a = field.AddFigure("A", {-2, 0, 0}, {field.types.spear});
    auto& b = field.AddFigure("B", {2, 0, 0}, {field.types.spear});
    field.world.Step(kFrame);
    a.AssignSoldier(field.types.spear);
    b.AssignSoldier(field.types.spear);
    field.world.Step(kFrame);
    // Reaches the circle through the figure's unit, so it needs an occupied figure. After the kill
    // the test looks at the list's length instead.
    auto shown = [](const ActivateWithPoolFigureScript& figure) {
        return Field::UnitOn(figure)->RangeCircle()->GetObject().ActiveSelf();
    };
    field.Tap({-2, 0, 0});
    EXPECT_TRUE(shown(a));
    EXPECT_FALSE(shown(b));
    field.Tap({2, 0, 0});
    EXPECT_FALSE(shown(a));
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(field.ui->_poolFigureScript.size(), 2u);

    Field::UnitOn(b)->KillExternally();
    EXPECT_EQ(field.ui->_poolFigureScript.size(), 1u) << "an emptied figure leaves the list";
}

TEST(RangeCircles, TheManagerIsOnePerSceneAndTheMatchControllerBringsItAndRelaysDrags) {
    engine::testing::World world;
    auto& match = world.Create("Match").AddComponent<battle::GameManager>();
    // Found before any frame has run, so the match controller adds the manager while it is being
    // created itself. That also lets this one claim Instance ahead of the second manager below.
    battle::UIManager* added = match.GetComponent<battle::UIManager>();
    ASSERT_NE(added, nullptr) << "the match controller adds the manager a scene lacks";
    EXPECT_EQ(battle::UIManager::Instance.Get(), added);

    auto& second = world.Create("Second").AddComponent<battle::UIManager>();
    // By the end of this frame the duplicate has removed itself, so second no longer refers to a
    // live component.
    world.Step(kFrame);
    EXPECT_EQ(battle::UIManager::Instance.Get(), added);
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<battle::UIManager>().size(), 1u)
        << "a second manager removes its own component";
    (void)second;
    EXPECT_NE(world.GetEngine().ActiveScene().Find("Second"), nullptr) << "and leaves its object";

    std::vector<bool> drags;
    // A call without listeners must do no harm and is not replayed later: the expected list holds
    // just the two calls made after Subscribe.
    added->SomethingDragged(true);  // nobody listens yet
    added->OnDragAction.Subscribe([&drags](bool dragged) { drags.push_back(dragged); });
    added->SomethingDragged(true);
    added->SomethingDragged(false);
    EXPECT_EQ(drags, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace figuretest
