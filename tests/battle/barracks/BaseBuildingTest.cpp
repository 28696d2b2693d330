/*
 * Plays barracks in a simulated world and checks what they show and what they hand to the soldier
 * pool. A test builds a PoolField with picked types and barracks, fills the pool's slots, taps
 * with Press, steps the world and compares the texts from Looks and Slots. Time is counted in
 * frames, and Press runs one itself, so later Step counts start after the tap's frame. A Crossbow
 * 1 gains 0.125 a frame at normal speed: full after eight frames, delivered in the ninth. A
 * BarracksEars is attached before the taps whose events it should record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/waves/EnemyScript.h"
#include "engine/core/Log.h"
#include "tests/battle/pool/PoolTestKit.h"

namespace pooltest {
namespace {

/// What a barracks shows: its state, its bar and which of its pictures are up.
std::string Looks(const Barracks& b) {
    // Any state other than training or open reads as "closed", so a further enum value would land
    // there too.
    std::string out = b.building->trainingStatus == TrainingStatus::IN_TRAINING         ? "training"
                      : b.building->trainingStatus == TrainingStatus::OPEN_FOR_TRAINING ? "open"
                                                                                        : "closed";
    // std::to_string writes six decimals and the cut leaves three, without rounding: 0.0625
    // becomes "0.062500" and then "0.062". The five characters fit a fill from 0 to 1. Tests that
    // need the exact value compare FillAmount instead.
    out += " " + std::to_string(b.bar->FillAmount()).substr(0, 5);
    if (b.training->ActiveSelf()) out += " +training picture";
    if (b.notWorking->ActiveSelf()) out += " +not working";
    return out;
}

/// Presses the pointer on a barracks in one frame; the release goes with the next frame.
void Press(PoolField& field, const Barracks& b) {
    // The barracks' place is turned into pixels because the pointer works in screen coordinates.
    const engine::Vector2 at = PoolField::Pixels(b.at);
    field.world.PointerDown(at);
    // This step makes the tap take effect before Press returns, and it also advances a training by
    // one frame. Expected fills after a Press therefore start at 0.125, not at zero.
    field.world.Step(kFrame);
    field.world.PointerUp(at);
}

// Creates a new enemy in the field's world on every call, so two calls give two different raiders.
// The reference points at a component of an object made by that world, so it must not be used
// after the field ends.
battle::EnemyScript& Raider(PoolField& field) {
    return field.world.Create("Raider").AddComponent<battle::EnemyScript>();
}

// ---------------------------------------------------------------------------------------------
// Binding

TEST(BarracksBinding, ABarracksTakesOnItsTypesCaptionPicturesAndKindObjects) {
    PoolField field({.picked = {"Crossbow 1", "Spearman 1"}, .barracks = 2});
    // One row per barracks, in the order of the picked types. The signs and the house depend on
    // the type's kind, the caption and both bar pictures on the type itself.
    struct Expect {
        const char* caption;
        const char* bar;
        const char* behind;
        bool tower;
        bool melee;
        const char* house;
    };
    const Expect expected[] = {
        {"Crossbow 1", "Crossbow 1 full", "Crossbow 1 grey", true, false,
         "tower house, flags"},  // last match
        {"Spearman 1", "Spearman 1 full", "Spearman 1 grey", false, true, "melee house"},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("barracks " + std::to_string(i));
        const Barracks& b = field.barracks[i];
        const Expect& e = expected[i];
        EXPECT_EQ(b.caption->StringReference.KeyName(), e.caption);
        EXPECT_EQ(b.bar->sprite->Name(), e.bar);
        EXPECT_EQ(b.barBehind->sprite->Name(), e.behind);
        EXPECT_EQ(b.towerSign->ActiveSelf(), e.tower);
        EXPECT_EQ(b.meleeSign->ActiveSelf(), e.melee);
        EXPECT_EQ(b.house->sprite->Name(), e.house);
        // A freshly bound barracks has an empty bar, unlike one without a type, which the tap test
        // below expects to show 1.000.
        EXPECT_EQ(Looks(b), "open 0.000");
        EXPECT_TRUE(b.building->BuildingIsSetup());
    }

    // A card binds anew; a kind no picture is made for keeps the building's picture.
    const Barracks& b = field.barracks[0];
    // Swordsman 1 is bound before the trap so that the house first changes from the tower's
    // picture to the melee one. When the trap then leaves "melee house" standing, that proves it
    // keeps the latest picture and not the one the barracks started with.
    auto trap = MakeType("Trap 1", SoldierType::Barrikade, battle::DamageKind::Trap);
    b.building->SetupBuildingWithSoldierTypeObject(field.types.sword1);
    EXPECT_EQ(b.caption->StringReference.KeyName(), "Swordsman 1");
    EXPECT_EQ(b.house->sprite->Name(), "melee house");
    b.building->SetupBuildingWithSoldierTypeObject(trap);
    EXPECT_EQ(b.house->sprite->Name(), "melee house");
    // Only the house picture is kept for such a kind; both signs go off.
    EXPECT_FALSE(b.towerSign->ActiveSelf());
    EXPECT_FALSE(b.meleeSign->ActiveSelf());
    EXPECT_EQ(field.pool->BaseBuildings().size(), 2u) << "binding anew registers nothing again";

    // The rejected call must leave the trap bound, so the check compares with the last valid type.
    b.building->SetupBuildingWithSoldierTypeObject(nullptr);
    EXPECT_TRUE(field.world.Logged(engine::LogLevel::Error, "BaseBuilding: no soldier type to bind"));
    EXPECT_EQ(b.building->TrainedSoldierType(), trap) << "a missing type changes nothing";
}

TEST(BarracksBinding, TheDropMarkerFollowsTheDrag) {
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    const Barracks& b = field.barracks[0];
    EXPECT_FALSE(b.dropMarker->ActiveSelf());
    b.building->CheckIfDragCaBeApplied(true);
    EXPECT_TRUE(b.dropMarker->ActiveSelf());
    b.building->CheckIfDragCaBeApplied(false);
    EXPECT_FALSE(b.dropMarker->ActiveSelf());
}

// ---------------------------------------------------------------------------------------------
// Taps

TEST(BarracksTap, ATapTrainsAWaitingVillagerAndOtherwiseOnlyPointsAtTheHints) {
    // One tap on a fresh field. The slots, looks and hints are compared after the tap's single
    // frame, so a started training already shows 0.125.
    struct Case {
        const char* what;
        std::vector<std::string> slots;
        int barracks;  // which one is tapped
        const char* slotsAfter;
        const char* looksAfter;
        const char* hints;
    };
    const Case cases[] = {
        {"a villager waits",
         {"Crossbow 1", "Villager", ""},
         0,
         "Crossbow 1 | - | -",
         "training 0.125 +training picture",
         ""},
        {"no villager", {"Crossbow 1", "", ""}, 0, "Crossbow 1 | - | -", "open 0.000", "buy time"},
        {"a barracks without a type", {"Villager", "", ""}, 2, "Villager | - | -", "open 1.000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two picks for three barracks leave the one at index 2 without a type, which the last
        // case taps. Its villager stays in the pool, and no hint appears.
        PoolField field({.picked = {"Crossbow 1", "Spearman 1"}, .barracks = 3});
        field.Fill(c.slots);
        BarracksEars ears(*field.barracks[static_cast<std::size_t>(c.barracks)].building);
        Press(field, field.barracks[static_cast<std::size_t>(c.barracks)]);
        EXPECT_EQ(field.Slots(), c.slotsAfter);
        EXPECT_EQ(Looks(field.barracks[static_cast<std::size_t>(c.barracks)]), c.looksAfter);
        EXPECT_EQ(field.MarkersShown(), c.hints);
        // None of these taps counts as "can't use", not even the one that finds no villager; that
        // event is seen when a barracks looks open but is still in use.
        EXPECT_EQ(ears.cantUse, 0);
    }
}

TEST(BarracksTap, StartingATrainingEndsTheStartPanelsPauseAndATapWhileTrainingDoesNothing) {
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1, .startPanel = true});
    // The panel needs a frame to come up and stop time. The asserts make sure the game really is
    // paused, or the checks after the tap would prove nothing.
    field.Step();
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(field.startPanel->ActiveSelf());
    field.Fill({"Villager", "Villager", ""});
    Press(field, field.barracks[0]);
    EXPECT_FALSE(field.startPanel->ActiveSelf());
    field.Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // One villager still waits in the pool, so the flag is off because of the training and not for
    // want of villagers.
    EXPECT_EQ(field.barracks[0].animator->GetBool("Clickable"), false);

    BarracksEars ears(*field.barracks[0].building);
    Press(field, field.barracks[0]);
    EXPECT_EQ(field.Slots(), "- | Villager | -") << "the second villager stays in the pool";
    EXPECT_EQ(ears.cantUse, 0) << "a training barracks ignores the tap";
}

// Binding resets what the barracks shows but leaves isUsing set, so the status alone does not tell
// whether a villager is inside. A tap in that condition must not take another one from the pool.
TEST(BarracksTap, ABarracksBoundAnewDuringATrainingLeavesTheVillagerOfASecondTapInThePool) {
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    const Barracks& b = field.barracks[0];
    BarracksEars ears(*b.building);
    field.Fill({"Villager", "Villager", ""});
    Press(field, b);
    field.Step(3);
    ASSERT_EQ(Looks(b), "training 0.500 +training picture");

    b.building->SetupBuildingWithSoldierTypeObject(field.types.spear1);  // a card dropped on it
    EXPECT_EQ(Looks(b), "open 0.000") << "it shows itself open, the training goes on";
    EXPECT_TRUE(b.building->isUsing);
    Press(field, b);
    EXPECT_EQ(field.Slots(), "- | Villager | -") << "the villager is not lost";
    // The tap got past the open status and was refused because the barracks is in use. A barracks
    // that shows itself as training ignores a tap without this event.
    EXPECT_EQ(ears.cantUse, 1);

    // The training restarted under the new type's four seconds: 0.0625 a frame, from the tap's frame.
    EXPECT_FLOAT_EQ(b.bar->FillAmount(), 0.0625f);
    // The tap's frame and these fifteen make sixteen frames of 0.0625, exactly 1. The soldier
    // follows a frame later and has the new type, although the villager went in for a Crossbow 1.
    field.Step(15);
    EXPECT_FLOAT_EQ(b.bar->FillAmount(), 1.0f);
    EXPECT_TRUE(ears.trained.empty());
    field.Step();
    EXPECT_EQ(ears.trained, std::vector<std::string>{"Spearman 1"});
    EXPECT_EQ(field.Slots(), "Spearman 1 | Villager | -");
}

// ---------------------------------------------------------------------------------------------
// Training

TEST(BarracksTraining, TrainingFillsTheBarInGameTimeAndTheSoldierComesOneFrameAfterItIsFull) {
    struct Case {
        float scale;          // the time scale after the tap's frame
        int framesUntilFull;  // after the tap's frame, which already fills 0.125
    };
    // At scale 1 the bar goes from 0.125 to 1 in seven frames of 0.125. At scale 2 a frame adds
    // 0.25: three give 0.875, and the fourth would reach 1.125 but the bar stops at 1.
    for (const Case c : {Case{1.0f, 7}, Case{2.0f, 4}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
        const Barracks& b = field.barracks[0];
        BarracksEars ears(*b.building);
        field.Fill({"Villager"});
        Press(field, b);
        EXPECT_FLOAT_EQ(b.bar->FillAmount(), 0.125f);
        // The scale changes after the tap, so the first frame adds 0.125 in both cases.
        engine::Time::SetTimeScale(c.scale);
        field.Step(c.framesUntilFull - 1);
        EXPECT_LT(b.bar->FillAmount(), 1.0f);
        field.Step();
        EXPECT_EQ(Looks(b), "training 1.000 +training picture");
        EXPECT_TRUE(ears.trained.empty()) << "a full bar is shown for one frame";
        // The villager left its slot at the tap, and nothing stands in for it until the soldier
        // arrives.
        EXPECT_EQ(field.Slots(), "- | - | -");
        field.Step();
        EXPECT_EQ(ears.trained, std::vector<std::string>{"Crossbow 1"});
        EXPECT_EQ(field.Slots(), "Crossbow 1 | - | -");
        EXPECT_EQ(Looks(b), "open 0.000");
        EXPECT_EQ(PoolField::Sounds(), std::vector<std::string>{"villager arrives"});
        EXPECT_EQ(field.MarkersShown(), "pool");
    }

    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    field.Fill({"Villager"});
    Press(field, field.barracks[0]);
    // The tap's frame ran at normal speed, which is why the bar stands at 0.125 and not at zero.
    engine::Time::SetTimeScale(0.0f);
    field.Step(100);
    EXPECT_EQ(Looks(field.barracks[0]), "training 0.125 +training picture") << "paused, nothing trains";
}

TEST(BarracksTraining, TwoBarracksOfOneTypeTrainEachTheirOwnSoldier) {
    PoolField field({.picked = {"Crossbow 1", "Crossbow 1"}, .barracks = 2});
    // The third slot is taken by a finished soldier, which must stay where it is while the two
    // trained ones fill the free slots before it.
    field.Fill({"Villager", "Villager", "Spearman 1"});
    Press(field, field.barracks[0]);
    field.Step();
    Press(field, field.barracks[1]);
    // The second tap comes two frames after the first. Counted from the first tap's frame, this
    // ends at frame nine, when the first soldier arrives; the second is due at frame eleven, hence
    // the two further steps.
    field.Step(6);
    EXPECT_EQ(field.Slots(), "Crossbow 1 | - | Spearman 1");
    field.Step(2);
    EXPECT_EQ(field.Slots(), "Crossbow 1 | Crossbow 1 | Spearman 1");
}

TEST(BarracksTraining, TheClickableFlagFollowsTheVillagersInThePool) {
    PoolField field({.slots = 2, .interval = 1.0f, .picked = {"Crossbow 1"}, .barracks = 1});
    engine::Animator& animator = *field.barracks[0].animator;
    // The four frames cover the interval of one second, and the villager appears in the fifth.
    field.Step(4);
    EXPECT_FALSE(animator.GetBool("Clickable"));
    field.Step();
    ASSERT_EQ(field.Slots(), "Villager | -");
    EXPECT_TRUE(animator.GetBool("Clickable")) << "as soon as a villager arrives";
    // Takes the villager straight from the pool, without a tap. No step follows, so the flag has
    // to change within the call itself.
    ASSERT_TRUE(field.pool->GetSpecSoldierFromPool(SoldierType::Untrained));
    EXPECT_FALSE(animator.GetBool("Clickable")) << "and off when the last is taken";
}

TEST(BarracksTraining, ABarracksTheLevelPickedNothingForTrainsOnceACardBindsItButFeedsNoPool) {
    // With one pick for two barracks, the second has no type when the field is built. Binding
    // later makes it trainable but does not register it with the pool.
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 2});
    const Barracks& b = field.barracks[1];
    BarracksEars ears(*b.building);
    field.Fill({"Villager", "Villager"});
    Press(field, b);
    EXPECT_EQ(field.Slots(), "Villager | Villager | -") << "taps are ignored until a type is bound";

    b.building->SetupBuildingWithSoldierTypeObject(field.types.crossbow1);
    Press(field, b);
    // Eight frames after the tap's frame is when the soldier is handed over. The event reaches the
    // test's listener, while the slot the villager left stays empty.
    field.Step(8);
    EXPECT_EQ(ears.trained, std::vector<std::string>{"Crossbow 1"});
    EXPECT_EQ(field.Slots(), "- | Villager | -") << "no pool listens to a barracks it never registered";

    // Closing and opening it does not make the pool listen either.
    b.building->SetStatusBasedOnEnemies({&Raider(field)});
    b.building->SetStatusBasedOnEnemies({});
    Press(field, b);
    field.Step(8);
    EXPECT_EQ(ears.trained.size(), 2u);
    // Both villagers are spent and neither soldier came in, so reopening attached no listener that
    // was not there before.
    EXPECT_EQ(field.Slots(), "- | - | -");
}

// ---------------------------------------------------------------------------------------------
// Closing by enemies past the lane point

TEST(BarracksClosing, EnemiesPastThePointCloseTheBarracksAndLoseTheTrainingUnderWay) {
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    const Barracks& b = field.barracks[0];
    BarracksEars ears(*b.building);
    field.Fill({"Villager", "Villager"});
    Press(field, b);
    field.Step(2);

    b.building->SetStatusBasedOnEnemies({&Raider(field)});
    // The tap's frame and two more give 0.375. Closing changes the state and pictures at once but
    // leaves the bar to the next frame, which empties it.
    EXPECT_EQ(Looks(b), "closed 0.375 +not working");
    field.Step();
    EXPECT_EQ(Looks(b), "closed 0.000 +not working") << "the bar is held at zero";
    Press(field, b);
    // Twenty frames are more than the nine a training takes, so one started by this tap or still
    // running would have shown itself.
    field.Step(20);
    EXPECT_EQ(Looks(b), "closed 0.000 +not working");
    EXPECT_EQ(field.Slots(), "- | Villager | -") << "a closed barracks ignores taps";

    b.building->SetStatusBasedOnEnemies({});
    EXPECT_EQ(Looks(b), "open 0.000") << "open and idle: no training picture";
    field.Step(20);
    EXPECT_TRUE(ears.trained.empty()) << "the training under way was lost";
}

TEST(BarracksClosing, ClosingSilencesOnlyThePoolsListenerAndReopeningRestoresItOnce) {
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    const Barracks& b = field.barracks[0];
    BarracksEars tutorial(*b.building);  // another listener: an emitter, a tutorial step
    // Closing twice in a row must not lose the pool's listener, and the second round must not add
    // it again.
    for (int round = 0; round < 2; ++round) {
        b.building->SetStatusBasedOnEnemies({&Raider(field)});
        b.building->SetStatusBasedOnEnemies({&Raider(field)});
        b.building->SetStatusBasedOnEnemies({});
    }
    b.building->SetStatusBasedOnEnemies({});  // an opening while open changes nothing
    field.Fill({"Villager"});
    Press(field, b);
    field.Step(8);
    EXPECT_EQ(tutorial.trained, std::vector<std::string>{"Crossbow 1"}) << "other listeners survive a close";
    EXPECT_EQ(field.Slots(), "Crossbow 1 | - | -") << "the pool hears the barracks again, once";
    // Filling the slots adds nothing to this count. A listener attached twice could hide behind
    // the right slots, so the number of changes is checked as well.
    EXPECT_EQ(field.changes, 2) << "the take-out and one arrival";
}

TEST(BarracksClosing, ALanePointsReportShowsTheTrainingPictureOnlyWhileTraining) {
    // The four combinations of a training under way and enemies past the point. Looks are read
    // right after the report, without a step, so a closed barracks still shows the fill it had.
    struct Case {
        bool training;
        bool enemies;
        const char* looks;
    };
    const Case cases[] = {{false, false, "open 0.000"},
                          {true, false, "training 0.125 +training picture"},
                          {false, true, "closed 0.000 +not working"},
                          {true, true, "closed 0.125 +not working"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.training ? "training" : "idle") +
                     (c.enemies ? ", enemies past" : ", none past"));
        PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
        const Barracks& b = field.barracks[0];
        field.Fill({"Villager"});
        // The tap comes before the report, since a closed barracks would ignore it.
        if (c.training) Press(field, b);
        if (c.enemies)
            b.building->SetStatusBasedOnEnemies({&Raider(field)});
        else
            b.building->SetStatusBasedOnEnemies({});
        EXPECT_EQ(Looks(b), c.looks);
    }

    // An enemy that is gone no longer counts.
    PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    battle::EnemyScript& raider = Raider(field);
    // The Ref is made while the raider lives and passed on after its object is destroyed. The list
    // then has one entry but no living enemy, so a check for an empty list alone would wrongly
    // close the barracks.
    const engine::Ref<battle::EnemyScript> gone(raider);
    field.world.GetEngine().Destroy(raider.GetObject());
    field.Step();
    field.barracks[0].building->SetStatusBasedOnEnemies({gone});
    EXPECT_EQ(Looks(field.barracks[0]), "open 0.000");
}

}  // namespace
}  // namespace pooltest
