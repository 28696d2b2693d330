/*
 * Checks the ways a player spends points on soldiers: a button that pays and puts the soldier in
 * the pool, and a world card whose drop binds its type to the barracks slots under it. A third
 * part checks the call that greys and locks cards a given total does not cover. Pointer tests
 * build a BuyField, step once, then press, drag and release, one frame each, and read wallet,
 * bindings, sounds and card position. SOMETHING_IS_DRAGGED is static and so shared by all cards;
 * the BuyField constructor clears it for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/buying/DragAndDrop.h"
#include "battle/buying/OnClickToPurchaseSoldierObject.h"
#include "battle/buying/PurchaseSoldierManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/battle/buying/BuyingTestKit.h"

namespace {

using battle::DragAndDrop;
using buytest::BuyField;
using buytest::Card;
using buytest::PricedType;
using engine::Vector3;

using Sounds = std::vector<std::string>;

const Vector3 kHome{2.0f, -2.0f, 0.0f};
// No barracks of the default field lies here, so a drop finds no slot unless a test places one. It
// is sqrt(1 + 9) = 3.16 units from kHome.
const Vector3 kNowhere{3.0f, 1.0f, 0.0f};

float DistanceHome(const Card& card) {
    return Vector3::Distance(card.At(), kHome);
}

// ---- The buy button ----

struct Button {
    engine::Button* button = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* price = nullptr;
};

// The returned pointers refer to components owned by the field's world, so they must not be used
// after the BuyField is gone. The fields are wired before the caller's first Step, after which the
// price and picture are expected to show.
Button AddBuyButton(BuyField& field, const std::shared_ptr<battle::SoldierTypeObject>& type) {
    engine::Object& object = field.field.world.Create("Buy " + type->DisplayName());
    Button made{&object.AddComponent<engine::Button>(), &object.AddComponent<engine::Image>(),
                &object.AddComponent<engine::Text>()};
    auto& buy = object.AddComponent<battle::OnClickToPurchaseSoldierObject>();
    buy._soldierTypeObject = type;
    buy._purchaseButton = made.button;
    buy._soldierImage = made.picture;
    buy._pointsText = made.price;
    return made;
}

TEST(OnClickToPurchaseSoldierObject, CanBePressedExactlyWhileTheTotalCoversThePrice) {
    BuyField field(119);
    const auto knight = PricedType("Knight", 120);
    Button buy = AddBuyButton(field, knight);
    field.Step();
    EXPECT_EQ(buy.price->text, "120");
    EXPECT_EQ(buy.picture->sprite, knight->ActivatedSoldierTexture());
    EXPECT_FALSE(buy.button->interactable) << "119 does not cover 120";
    // One point added to 119 meets the price exactly, so equality counts as covered. The button is
    // read without a Step in between: it follows the wallet's change at once, in both directions.
    field.wallet->UpdatePointsAndText(1);
    EXPECT_TRUE(buy.button->interactable) << "120 does";
    field.wallet->OnInvestPoints(1);
    EXPECT_FALSE(buy.button->interactable);
}

TEST(OnClickToPurchaseSoldierObject, AClickPaysAndPutsTheSoldierInThePool) {
    BuyField field(300);
    Button buy = AddBuyButton(field, PricedType("Knight", 120));
    field.Step();
    buy.button->Click();
    EXPECT_EQ(field.wallet->Points(), 180);
    EXPECT_EQ(field.field.Slots(), "Knight | - | -");
    // Read from PoolField because BuyField::Sounds leaves out "villager arrives", and the order of
    // the two sounds matters here.
    EXPECT_EQ(buytest::PoolField::Sounds(), (Sounds{"villager arrives", "train villager"}));
}

TEST(OnClickToPurchaseSoldierObject, ASoldierBoughtIntoAPoolOfTrainedSoldiersIsLostAndThePointsStaySpent) {
    // Both slots start with trained soldiers, so the bought one finds no free place, while the
    // wallet still goes from 300 to 180.
    BuyField field(300, {.slots = 2, .startsWith = {"Crossbow 1", "Spearman 1"}});
    Button buy = AddBuyButton(field, PricedType("Knight", 120));
    field.Step();
    buy.button->Click();
    EXPECT_EQ(field.field.Slots(), "Crossbow 1 | Spearman 1");
    EXPECT_EQ(field.wallet->Points(), 180);
}

// ---- Dragging a world card ----

TEST(DragAndDrop, ACardDroppedOnABarracksBindsItChargesThePriceAndGlidesHome) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    field.Step();
    // The child must already be hidden here, otherwise finding it active after the press would
    // prove nothing.
    ASSERT_FALSE(card.dragOnly->ActiveSelf());

    field.Press(card);
    EXPECT_TRUE(card.drag->isDragging);
    EXPECT_TRUE(DragAndDrop::SOMETHING_IS_DRAGGED);
    EXPECT_TRUE(card.dragOnly->ActiveSelf());
    EXPECT_EQ(card.drag->GetTransform().Parent(), &field.levelRoot->GetTransform())
        << "lifted to the top of its hierarchy";
    EXPECT_EQ(field.Sounds(), Sounds{"click"});

    field.DragTo(kNowhere);
    EXPECT_TRUE(buytest::Near(card.At(), kNowhere)) << "under the pointer";
    EXPECT_EQ(card.picture->color, buytest::kWhite);
    field.DragTo(field.BarracksAt(0));
    EXPECT_EQ(card.picture->color, buytest::kNearDrop) << "over a barracks slot";

    field.Release();
    EXPECT_EQ(field.BoundTo(0), "Knight");
    EXPECT_EQ(field.BoundTo(1), "Spearman 1");
    EXPECT_EQ(field.wallet->Points(), 380);
    EXPECT_EQ(field.Sounds(), (Sounds{"click", "stationed"}));
    EXPECT_FALSE(DragAndDrop::SOMETHING_IS_DRAGGED);
    EXPECT_FALSE(card.drag->isDragging);
    EXPECT_FALSE(card.dragOnly->ActiveSelf());
    EXPECT_EQ(card.picture->color, buytest::kWhite);
    EXPECT_EQ(field.uiDrags, (std::vector<bool>{true, false}));

    // Home is sqrt(50) = 7.07 units away: at 5 units a second, 1.41 s. The first step comes in the
    // release frame.
    EXPECT_NEAR(DistanceHome(card), std::sqrt(50.0f) - 1.25f, 1e-3f);
    // The release frame covered 1.25 units; one more second at 5 units a second makes 6.25 and
    // leaves about 0.82.
    field.RunFor(1.0);
    EXPECT_NEAR(DistanceHome(card), std::sqrt(50.0f) - 6.25f, 1e-3f);
    EXPECT_TRUE(card.drag->IsReturning());
    field.RunFor(0.5);
    // Half a second could cover 2.5 units with only 0.82 left, so exact equality shows that the
    // glide stops on the start position and does not overshoot.
    EXPECT_EQ(card.At(), kHome);
    EXPECT_EQ(card.drag->GetTransform().Parent(), &field.cardsParent->GetTransform());
    EXPECT_FALSE(card.drag->IsReturning());
    EXPECT_EQ(field.field.world.Problems(), "");
}

TEST(DragAndDrop, EveryBarracksSlotUnderTheCardIsBoundAndChargedWithoutLookingAtTheTotal) {
    BuyField field(100);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    // The second barracks stands on the first.
    field.field.barracks[1].building->GetTransform().SetPosition(field.BarracksAt(0));
    field.Step();
    // BarracksAt reads the position recorded in the kit, not the transform, so moving the second
    // barracks does not change where this drop goes.
    field.DropAt(card, field.BarracksAt(0));
    EXPECT_EQ(field.BoundTo(0), "Knight");
    EXPECT_EQ(field.BoundTo(1), "Knight");
    EXPECT_EQ(field.wallet->Points(), 100 - 2 * 120) << "charged twice, and below zero";
    EXPECT_EQ(field.Sounds(), (Sounds{"click", "stationed", "stationed"})) << "one sound per hit";
}

TEST(DragAndDrop, EachHitSoundsAsTheSlotsFoundSoFarSay) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    // Made after the barracks, so the query returns them after it: a stone, then a slot marker that has
    // no barracks.
    engine::Object& stone = field.field.world.Create("Stone");
    stone.GetTransform().SetPosition(kNowhere);
    stone.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f};
    engine::Object& marker = field.field.world.Create("Empty slot");
    marker.SetTag("BuildingSlot");
    marker.GetTransform().SetPosition(kNowhere);
    marker.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f};
    field.Step();

    field.DropAt(card, kNowhere);
    // The stone comes first, when no slot has been found yet, and gives "error"; the marker after
    // it counts as a slot and gives "stationed".
    EXPECT_EQ(field.Sounds(), (Sounds{"click", "error", "stationed"}));
    EXPECT_EQ(field.wallet->Points(), 500) << "a slot without a barracks charges nothing";

    // Lets the card get home before the second drop: 3.16 units at 5 a second take about 0.63 s.
    field.RunFor(3.0);
    stone.GetTransform().SetPosition(field.BarracksAt(0));  // now after the barracks in the same place
    field.Step();
    field.DropAt(card, field.BarracksAt(0));
    // This time the barracks is hit before the stone, so the stone's hit sounds "stationed" too.
    // An error is heard only for hits that come before the first slot.
    EXPECT_EQ(field.Sounds(), (Sounds{"click", "error", "stationed", "click", "stationed", "stationed"}));
}

TEST(DragAndDrop, ACardDroppedAwayFromTheSlotsIsSilentChargesNothingAndReturns) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    card.drag->returnSpeed = 10.0f;
    field.Step();
    field.DropAt(card, kNowhere);
    EXPECT_EQ(field.Sounds(), Sounds{"click"});
    EXPECT_EQ(field.wallet->Points(), 500);
    EXPECT_EQ(field.BoundTo(0), "Crossbow 1");
    field.RunFor(0.5);  // 3.16 units at 10 a second
    EXPECT_EQ(card.At(), kHome);
}

TEST(DragAndDrop, ACardReleasedWhilePausedWaitsWhereItLiesUntilTimeRuns) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    field.Step();
    field.Press(card);
    field.DragTo(kNowhere);
    // Time stops before the release, so even the release frame, which otherwise starts the glide,
    // moves the card by nothing.
    engine::Time::SetTimeScale(0.0f);
    field.Release();
    field.RunFor(2.0);
    EXPECT_TRUE(buytest::Near(card.At(), kNowhere));

    // A press while paused keeps the start position recorded before.
    field.Press(card);
    // A third place, neither home nor the first drop. If the press had recorded a new start, the
    // card would end at kNowhere instead of kHome.
    field.DragTo({0.0f, -3.0f, 0.0f});
    field.Release();
    engine::Time::SetTimeScale(1.0f);
    field.RunFor(2.0);
    EXPECT_EQ(card.At(), kHome);
}

TEST(DragAndDrop, ACardThatMayNotBeDraggedIgnoresThePointer) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome, false);
    field.Step();
    // Runs press, move and release, so a locked card is shown to ignore the whole gesture and not
    // just the press.
    field.DropAt(card, field.BarracksAt(0));
    EXPECT_EQ(card.At(), kHome);
    EXPECT_FALSE(DragAndDrop::SOMETHING_IS_DRAGGED);
    EXPECT_TRUE(field.Sounds().empty());
    EXPECT_EQ(field.BoundTo(0), "Crossbow 1");
    EXPECT_EQ(field.wallet->Points(), 500);
}

TEST(DragAndDrop, APressOnAReturningCardTakesItOutOfTheReturnAndKeepsItsHome) {
    BuyField field(500);
    Card card = field.AddCard(PricedType("Knight", 120), kHome);
    field.Step();
    field.DropAt(card, kNowhere);
    // The release frame and this quarter second move the card 1.25 units each, 2.5 of 3.16, so it
    // is still on its way. A longer run would bring it home and fail the assertion below.
    field.RunFor(0.25);
    ASSERT_TRUE(card.drag->IsReturning());
    const Vector3 caught = card.At();

    field.Press(card);
    EXPECT_FALSE(card.drag->IsReturning());
    // Only about 0.66 units are left and this time would cover 2.5, so a card still returning
    // would have reached home.
    field.RunFor(0.5);
    EXPECT_TRUE(buytest::Near(card.At(), caught)) << "held still under the pointer, not pulled home";
    field.DragTo({-1.0f, -3.0f, 0.0f});
    EXPECT_TRUE(buytest::Near(card.At(), {-1.0f, -3.0f, 0.0f}));
    field.Release();
    field.RunFor(2.0);
    EXPECT_EQ(card.At(), kHome) << "home is still where it was first picked up";
    EXPECT_EQ(card.drag->GetTransform().Parent(), &field.cardsParent->GetTransform());
}

TEST(DragAndDrop, ACardTakenAwayWhileHeldLetsGoOfTheHold) {
    BuyField field(500);
    Card first = field.AddCard(PricedType("Knight", 120), kHome);
    Card second = field.AddCard(PricedType("Archer", 80), {-2.0f, -2.0f, 0.0f});
    field.Step();
    field.Press(first);
    ASSERT_TRUE(DragAndDrop::SOMETHING_IS_DRAGGED);
    first.drag->GetObject().SetActive(false);
    // Read without a Step: switching the object off drops the hold at once, whereas the destroyed
    // card below is checked after a frame.
    EXPECT_FALSE(DragAndDrop::SOMETHING_IS_DRAGGED);
    // Frees the pointer for the next press. The card has already reported the end of its drag, so
    // this adds no second false to uiDrags.
    field.Release();

    field.Press(second);
    ASSERT_TRUE(DragAndDrop::SOMETHING_IS_DRAGGED);
    engine::Destroy(second.drag->GetObject());  // as a scene load takes the level's objects
    field.Step();
    EXPECT_FALSE(DragAndDrop::SOMETHING_IS_DRAGGED) << "the next scene starts with nothing held";
    EXPECT_EQ(field.uiDrags, (std::vector<bool>{true, false, true, false}));
}

// ---- The affordability check ----

TEST(PurchaseSoldierManager, GreysAndLocksTheCardsTheTotalDoesNotCover) {
    // The wallet stays at 0 throughout, so the results below can come only from the total passed
    // to the check.
    BuyField field(0);
    Card dear = field.AddCard(PricedType("Knight", 150), kHome);
    Card fair = field.AddCard(PricedType("Archer", 100), {-2.0f, -2.0f, 0.0f}, false);
    engine::Object& object = field.field.world.Create("Cards manager");
    auto& manager = object.AddComponent<battle::PurchaseSoldierManager>();
    manager._deactivatedColor = {0.3f, 0.3f, 0.3f, 1.0f};
    manager._soldierPurchaseObjects = {dear.card, fair.card};
    // The affordable card starts grey and locked, so the check has to restore it actively. Its
    // price equals the total of 100, which again counts as covered.
    fair.picture->color = {0.3f, 0.3f, 0.3f, 1.0f};

    manager.CheckIfObjectsAreAffordable(100);
    EXPECT_TRUE(field.field.world.Logged(engine::LogLevel::Info, "update points"));
    EXPECT_EQ(dear.picture->color, manager._deactivatedColor);
    EXPECT_FALSE(dear.drag->CanBeDragged());
    EXPECT_EQ(fair.picture->color, buytest::kWhite);
    EXPECT_TRUE(fair.drag->CanBeDragged());

    // The same card that was locked at 100 is freed at its exact price, so the check works both
    // ways when repeated.
    manager.CheckIfObjectsAreAffordable(150);
    EXPECT_EQ(dear.picture->color, buytest::kWhite);
    EXPECT_TRUE(dear.drag->CanBeDragged());
}

}  // namespace
