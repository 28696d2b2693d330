/*
 * Drives GateEvents, the button side of a gate power, and the cost, strength and unlock reads of
 * GateEffectData beneath it. Most button tests take a power from a PowerField, adjust its fields,
 * attach it with AddButton and step the world once, because set-up runs in that first frame and
 * fixes the cost. They then act through PowerField::Click, through wallet announcements or through
 * GateManager::InvokeEvents, the last two making a listening button check itself again. Results
 * are read from the button, the wallet, the log and a journal of the events that ran. A kFrame is
 * 0.25 s, so cooldowns can be checked as whole numbers of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateEvents.h"
#include "battle/powers/GateManager.h"
#include "battle/units/GateUnit.h"
#include "battledata/Damage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/battle/powers/PowerTestKit.h"

namespace {

using battle::GateEffectData;
using battle::GateUnit;
using powertest::Action;
using powertest::ButtonOptions;
using powertest::Def;
using powertest::kFrame;
using powertest::PowerButton;
using powertest::PowerField;
using VeskValueSystem::BooleanValueData;
using VeskValueSystem::IntegerValueData;
using Strings = std::vector<std::string>;

// Modifiers are added to the base value on each call and nothing is cached: 40 with -10 gives 30,
// and 5 with 3 gives 8. The same power object therefore answers differently once the store
// changes.
TEST(GateEffectData, CostStrengthAndUnlockAreReadFromTheStoreAsTheyStandAtEachRead) {
    PowerField field;
    auto costModifier = Def<IntegerValueData>("DamageEnemiesPointsModifier");
    auto amountModifier = Def<IntegerValueData>("DamageEnemiesAmountModifier");
    auto unlock = Def<BooleanValueData>("DamageEnemiesUnlocked");
    GateEffectData power;
    power._points = 40;
    power._amount = 5;
    power._pointsModifier = costModifier;
    power._valueModifier = amountModifier;
    power._unlockedModifierData = unlock;

    // Keys the store does not hold add nothing and do not unlock.
    EXPECT_EQ(power.Points(), 40);
    EXPECT_EQ(power.Amount(), 5);
    EXPECT_FALSE(power.Unlocked());

    field.store->SetValue(costModifier, -10);
    field.store->SetValue(amountModifier, 3);
    field.store->SetValue(unlock, true);
    EXPECT_EQ(power.Points(), 30);
    EXPECT_EQ(power.Amount(), 8);
    EXPECT_TRUE(power.Unlocked());

    // The sum is not held at zero: 5 with -8 gives -3. Unlocking is not one-way either, since
    // storing false locks the power again.
    field.store->SetValue(amountModifier, -8);
    field.store->SetValue(unlock, false);
    EXPECT_EQ(power.Amount(), -3);
    EXPECT_FALSE(power.Unlocked());

    // Null modifiers leave the base numbers as they are, while a null unlock key means locked
    // rather than free to use.
    GateEffectData plain;  // no modifiers, no unlock key
    plain._points = 7;
    plain._amount = 2;
    EXPECT_EQ(plain.Points(), 7);
    EXPECT_EQ(plain.Amount(), 2);
    EXPECT_FALSE(plain.Unlocked());
}

// A power can be locked in three ways: its key is stored as false, its key is not in the store, or
// it has no key. Just the last counts as a set-up mistake and logs an error.
TEST(GateEvents, ALockedPowerIsHiddenForTheLevelAndNeverListens) {
    struct Case {
        const char* name;
        bool keyed;     // the power names an unlock key
        bool inStore;   // the store holds a value for it
        bool unlocked;  // ... and this is the value
        bool error;     // a missing key is reported
    };
    for (const Case c : {Case{"locked", true, true, false, false}, Case{"absent", true, false, false, false},
                         Case{"no key", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        PowerField field;
        auto power = field.Power("Heal", Action::HealGates, 10);
        // A fresh definition takes the place of the power's own key and is never passed to
        // SetValue, so the store has no entry for it.
        if (!c.inStore) power->_unlockedModifierData = Def<BooleanValueData>("NeverStored");
        if (!c.keyed) power->_unlockedModifierData = nullptr;
        if (c.inStore) field.store->SetValue(power->_unlockedModifierData, c.unlocked);
        // Counted before the button exists, so listeners that the field itself may have added do
        // not disturb the comparison below.
        const std::size_t walletListeners = field.wallet->OnUpdatePointsAction.Count();

        PowerButton heal = field.AddButton("Heal", power);
        // Four frames, so that a start which came late would still be caught.
        field.world.RunFor(1.0, kFrame);
        EXPECT_FALSE(heal.events->GetObject().ActiveSelf());
        EXPECT_FALSE(heal.events->HasStarted());
        // A button that was set up carries two listeners, the action and the payment; here set-up
        // never got that far.
        EXPECT_EQ(heal.button->ListenerCount(), 0u);
        EXPECT_EQ(field.wallet->OnUpdatePointsAction.Count(), walletListeners);
        EXPECT_EQ(heal.cost->text, "");
        EXPECT_EQ(heal.letter->text, "");
        EXPECT_EQ(field.world.Logged(engine::LogLevel::Error, "names no _unlockedModifierData"), c.error);
    }
}

// The wallet holds exactly the modified cost, 40 - 10 = 30, which pins the comparison as "at
// least" and not "more than".
TEST(GateEvents, SetUpShowsTheCostWithItsModifierTheNameAndTheLetterInThePowersColour) {
    PowerField field(30);
    auto power = field.Power("Damage", Action::DamageEnemies, 40);
    power->_pointsModifier = Def<IntegerValueData>("DamagePointsModifier");
    field.store->SetValue(power->_pointsModifier, -10);
    PowerButton damage = field.AddButton("Damage", power);
    field.world.Step(kFrame);

    EXPECT_EQ(damage.cost->text, "30");
    EXPECT_EQ(damage.events->Points(), 30);
    EXPECT_EQ(damage.name->StringReference.KeyName(), "Damage_NAME");
    EXPECT_EQ(damage.letter->text, "D");
    EXPECT_EQ(damage.letter->color, (engine::Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(damage.cooldown->FillAmount(), 1.0f);
    EXPECT_TRUE(damage.Interactable());  // 30 covers 30

    // Leaves 29, one short of the cost, and the spending alone is enough to make the button check
    // itself again.
    field.wallet->OnInvestPoints(1);
    EXPECT_FALSE(damage.Interactable());
    // The cost was fixed at set-up: a later change of the modifier does not move it.
    field.store->SetValue(power->_pointsModifier, -20);
    // Adding 0 keeps the total at 29 but announces it, which forces a check. Had the cost followed
    // the store it would now be 20, and 29 would have turned the button on.
    field.wallet->UpdatePointsAndText(0);
    EXPECT_FALSE(damage.Interactable());
    EXPECT_EQ(damage.cost->text, "30");
}

TEST(GateEvents, WithoutAButtonTheErrorIsLoggedAndTheStartStopsThere) {
    PowerField field;
    // The baseline for the check further down that this button added no wallet listener.
    const std::size_t walletListeners = field.wallet->OnUpdatePointsAction.Count();
    PowerButton heal =
        field.AddButton("Heal", field.Power("Heal", Action::HealGates, 10), {.withButton = false});
    field.world.Step(kFrame);

    ASSERT_TRUE(
        field.world.Logged(engine::LogLevel::Error, "GateEvents requires a UI Button to be assigned."));
    const auto& lines = field.world.LogLines();
    const auto line = std::find_if(lines.begin(), lines.end(), [](const engine::LogEntry& entry) {
        return entry.message == "GateEvents requires a UI Button to be assigned.";
    });
    ASSERT_NE(line, lines.end());
    // The message text is a constant, so the object's name in the context is what tells one faulty
    // button from another.
    EXPECT_NE(line->context.find("Heal"), std::string::npos) << line->context;
    // That error is the only one: nothing reaches for the absent button afterwards.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogEntry& entry) { return entry.level == engine::LogLevel::Error; }),
        1)
        << field.world.Problems();
    // It never listens to the wallet, so the wallet's and the gates' announcements pass it by.
    EXPECT_EQ(field.wallet->OnUpdatePointsAction.Count(), walletListeners);
    field.wallet->UpdatePointsAndText(50);
    field.manager->InvokeEvents();
    EXPECT_EQ(heal.cooldown->FillAmount(), 1.0f);
    // An empty journal means that neither the clicked nor the reactivated events ran.
    EXPECT_TRUE(heal.journal->empty());
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogEntry& entry) { return entry.level == engine::LogLevel::Error; }),
        1)
        << field.world.Problems();
}

// With the field left unset, set-up must find the button on its own object and store it there, so
// that later code sees no difference from an assigned one.
TEST(GateEvents, AButtonLeftUnsetIsTheOneOnTheSameObject) {
    PowerField field;
    PowerButton heal =
        field.AddButton("Heal", field.Power("Heal", Action::HealGates, 10), {.assignButton = false});
    field.world.Step(kFrame);
    EXPECT_EQ(heal.events->button.Get(), heal.button);
    EXPECT_EQ(heal.button->ListenerCount(), 2u);  // the action, then the payment
    // The click shows that the button found this way is really wired: the cost of 10 comes off the
    // default 200.
    PowerField::Click(heal);
    EXPECT_EQ(field.wallet->Points(), 190);
    EXPECT_EQ(field.world.Problems(), "");
}

// With 200 points, a cost of 10 and no cooldown, only the gates can decide here. Each need that is
// set asks for at least one gate in that state, and with both set both must hold, which two gates
// can satisfy as one up and one down.
TEST(GateEvents, UsableOnlyWhileAffordableOffCooldownAndWithTheGatesItNeeds) {
    struct Case {
        const char* name;
        bool needsAlive;
        bool needsDead;
        int destroyed;  // of the two gates, before the check
        bool usable;
    };
    for (const Case c :
         {Case{"no needs", false, false, 0, true}, Case{"dead needed, none", false, true, 0, false},
          Case{"dead needed, one", false, true, 1, true},
          Case{"alive needed, all down", true, false, 2, false},
          Case{"alive needed, one up", true, false, 1, true},
          Case{"both, one of each", true, true, 1, true}}) {
        SCOPED_TRACE(c.name);
        PowerField field;
        GateUnit& first = field.AddGate("G1", {0, 0}, 5);
        GateUnit& second = field.AddGate("G2", {3, 0}, 5);
        auto power = field.Power("Revive", Action::ReviveGate, 10);
        power->_needsOneAliveGate = c.needsAlive;
        power->_needsOneDeadGate = c.needsDead;
        PowerButton revive = field.AddButton("Revive", power);
        field.world.Step(kFrame);
        // The counts build on each other: 1 destroys G1 alone and leaves G2 alive, 2 destroys
        // both.
        if (c.destroyed >= 1) first.OnDestroyGate();
        if (c.destroyed >= 2) second.OnDestroyGate();
        // The gates' change reaches the button at its next check, whatever the total.
        field.manager->InvokeEvents();
        EXPECT_EQ(revive.Interactable(), c.usable);
        // A second check through the wallet, with far more points than needed: money does not
        // stand in for a missing gate.
        field.wallet->UpdatePointsAndText(1000);
        EXPECT_EQ(revive.Interactable(), c.usable);
    }
}

// The events belong to the change from off to on, not to being on. A button that starts off
// therefore runs them at its first successful check, and one that starts on does not.
TEST(GateEvents, TheReactivatedEventsRunOnlyWhenTheButtonTurnsClickable) {
    struct Case {
        bool startsInteractable;
        int reactivationsAtStart;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.startsInteractable);
        PowerField field(100);
        PowerButton heal = field.AddButton("Heal", field.Power("Heal", Action::HealGates, 50),
                                           {.startsInteractable = c.startsInteractable});
        field.world.Step(kFrame);
        EXPECT_TRUE(heal.Interactable());
        EXPECT_EQ(heal.Reactivations(), c.reactivationsAtStart);
        // This is the count-and-value constructor: a count of 0 gives an empty list, 1 gives a
        // single entry.
        EXPECT_EQ(*heal.journal, Strings(c.reactivationsAtStart, "reactivated @Heal"));

        field.wallet->UpdatePointsAndText(10);  // still clickable: nothing runs
        field.wallet->OnInvestPoints(100);      // 10 left
        EXPECT_FALSE(heal.Interactable());
        // 10 + 40 reaches the cost of 50 exactly, so the button crosses from off to on once more
        // and one more run is expected.
        field.wallet->UpdatePointsAndText(40);  // 50 again
        EXPECT_TRUE(heal.Interactable());
        EXPECT_EQ(heal.Reactivations(), c.reactivationsAtStart + 1);
    }
}

// Follows one click through all its effects. The game is held at time scale 0 beforehand, so the
// click itself has to set it going again, or the cooldown it starts would never run down.
TEST(GateEvents, AClickResumesTheGameThenRunsEventsSoundShakeActionCostAndCooldown) {
    PowerField field(100, /*startPanel=*/true);
    GateUnit& gate = field.AddGate("Gate", {0, 0}, 20);
    auto power = field.Power("Heal", Action::HealGates, 30);
    power->_amount = 7;
    PowerButton heal = field.AddButton("Heal", power);
    field.world.Step(kFrame);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);  // the start panel holds the level
    ASSERT_TRUE(field.startPanel->ActiveSelf());
    // Takes the gate from 20 to 10 so that the heal can be seen: 10 + 7 = 17, still under the
    // maximum, so no cap hides a wrong amount.
    gate.RemoveHealth(battle::DamageMessage(10, battle::DamageKind::None), nullptr);
    // Empties the history so that the list compared below holds only what the click plays.
    engine::AudioSystem::Get().ClearHistory();

    PowerField::Click(heal);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(field.menu->IsPaused());
    EXPECT_FALSE(field.startPanel->ActiveSelf());
    EXPECT_EQ(*heal.journal, Strings{"clicked @Heal"});
    EXPECT_EQ(gate.Health(), 17);
    EXPECT_EQ(field.wallet->Points(), 70);
    // The comparison is ordered: the power's own sound has to come before the other one.
    EXPECT_EQ(PowerField::Sounds(), (Strings{"TempAudio: Heal sound", "Audio: train villager"}));
    EXPECT_TRUE(heal.events->IsCooldownActive());
    EXPECT_FALSE(heal.Interactable());

    // The shake runs on the camera from the next frame; the fill starts from nothing.
    field.world.Step(kFrame);
    EXPECT_NE(field.camera->GetTransform().ZAngle(), 0.0f);
    EXPECT_FLOAT_EQ(heal.cooldown->FillAmount(), 0.05f);  // 0.25 s of the 5 s cooldown
}

// A cooldown of 2 s advances by 0.25 s times the scale in each frame. Scale 1 needs 8 frames,
// scale 2 needs 4, and at scale 0 it never ends.
TEST(GateEvents, TheCooldownRunsOnTheGameClock) {
    struct Case {
        float scale;
        int frames;  // of 0.25 s real time until clickable again; -1 never within 100
    };
    for (const Case c : {Case{1.0f, 8}, Case{2.0f, 4}, Case{0.0f, -1}}) {
        SCOPED_TRACE(c.scale);
        PowerField field(100);
        auto power = field.Power("Damage", Action::DamageEnemies, 30);
        power->_gateCooldownDuration = 2.0f;
        PowerButton damage = field.AddButton("Damage", power);
        field.world.Step(kFrame);

        PowerField::Click(damage);
        EXPECT_EQ(damage.cooldown->FillAmount(), 0.0f);
        EXPECT_FLOAT_EQ(damage.events->CooldownTimeRemaining(), 2.0f);
        engine::Time::SetTimeScale(c.scale);  // the click resumed at 1; the scale counts from the next frame
        field.world.Step(kFrame);
        // One frame is 0.25 s of 2 s, or 0.125, times the scale: 0.25 at scale 2, and still 0 when
        // the game stands.
        EXPECT_FLOAT_EQ(damage.cooldown->FillAmount(), 0.125f * c.scale);
        // The announcement makes the button check itself in the middle of the cooldown, which has
        // to win over a total that covers the cost many times.
        field.wallet->UpdatePointsAndText(500);  // riches change nothing while it cools down
        EXPECT_FALSE(damage.Interactable());
        const int frames = field.FramesUntil([&] { return damage.Interactable(); }, 100);
        // One frame was already stepped above, so it is added to the count: 7 more make 8 at scale
        // 1. A negative result means the limit of 100 frames ran out.
        EXPECT_EQ(frames < 0 ? -1 : frames + 1, c.frames);
        if (c.frames > 0) {
            EXPECT_FALSE(damage.events->IsCooldownActive());
            EXPECT_EQ(damage.events->CooldownTimeRemaining(), 0.0f);
            // The button was clickable from the start, so the single run comes from the end of the
            // cooldown.
            EXPECT_EQ(damage.Reactivations(), 1);
            // The fill stays as the last running step left it.
            EXPECT_LT(damage.cooldown->FillAmount(), 1.0f);
        } else {
            EXPECT_TRUE(damage.events->IsCooldownActive());
            EXPECT_FLOAT_EQ(damage.events->CooldownTimeRemaining(), 2.0f);
        }
        // The scale is static engine state and not part of the field, so it is put back before the
        // next case begins.
        engine::Time::SetTimeScale(1.0f);
    }
}

// The end of a cooldown is not enough by itself; the cost is compared with the total again at that
// moment. Here 60 - 30 - 20 leaves 10 against a cost of 30, so the button stays off and no
// reactivated events run.
TEST(GateEvents, AtTheEndOfTheCooldownATotalBelowTheCostLeavesTheButtonOff) {
    PowerField field(60);
    auto power = field.Power("Damage", Action::DamageEnemies, 30);
    power->_gateCooldownDuration = 1.0f;
    PowerButton damage = field.AddButton("Damage", power);
    field.world.Step(kFrame);
    PowerField::Click(damage);
    field.wallet->OnInvestPoints(20);  // 10 left
    // Twice the cooldown, so the result is not a matter of one frame more or less.
    field.world.RunFor(2.0, kFrame);
    EXPECT_FALSE(damage.events->IsCooldownActive());
    EXPECT_FALSE(damage.Interactable());
    EXPECT_EQ(damage.Reactivations(), 0);
}

// Kept as designed: the payment does not depend on the action, so a power of an unknown kind costs and
// cools down like any other.
TEST(GateEvents, AnUnknownActionIsReportedAndStillChargesAndCoolsDown) {
    PowerField field(100);
    // The cast makes an action value that the manager has no case for, which is what leads to the
    // error checked below.
    auto power = field.Power("Odd", static_cast<Action>(9), 25);
    power->_gateCooldownDuration = 1.0f;
    PowerButton odd = field.AddButton("Odd", power);
    field.world.Step(kFrame);

    PowerField::Click(odd);
    EXPECT_TRUE(field.world.Logged(engine::LogLevel::Error, "Unsupported action type."));
    EXPECT_EQ(field.wallet->Points(), 75);
    EXPECT_TRUE(odd.events->IsCooldownActive());
    EXPECT_EQ(*odd.journal, Strings{"clicked @Odd"});
    // 1 s of cooldown is four frames of 0.25 s, and the 75 points left still cover the cost of 25,
    // so the button comes back by itself.
    EXPECT_EQ(field.FramesUntil([&] { return odd.Interactable(); }), 4);
}

// Kept as designed: a cooldown of 0 ends inside the click, before the payment turns the button off, so
// the button waits for the next change of the total.
TEST(GateEvents, ACooldownOfZeroLeavesTheButtonOffUntilTheTotalChanges) {
    PowerField field(100);
    auto power = field.Power("Heal", Action::HealGates, 10);
    power->_gateCooldownDuration = 0.0f;
    PowerButton heal = field.AddButton("Heal", power);
    field.world.Step(kFrame);
    PowerField::Click(heal);
    EXPECT_FALSE(heal.events->IsCooldownActive());
    EXPECT_FALSE(heal.Interactable());
    // Time alone changes nothing: the button does not test its state every frame, it waits for an
    // announcement.
    field.world.RunFor(1.0, kFrame);
    EXPECT_FALSE(heal.Interactable());
    // The total stays at 90. It is the announcement, not a different number, that brings the check
    // and turns the button on.
    field.wallet->UpdatePointsAndText(0);
    EXPECT_TRUE(heal.Interactable());
}

}  // namespace
