/*
 * Walks enemies into mud and spike traps and checks the slow, the wear, the firing, the strike and
 * the removal. A test fills its own TrapField, steps once so that the traps and enemies have
 * started, and then moves enemies about; the traps answer to enemies entering and leaving. Mud
 * slows an enemy as it enters and loses one health for it. Spikes add up the weight of the enemies
 * standing inside, and at the threshold they strike them all and die.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/traps/MudTrapScript.h"
#include "battle/traps/SpikeTrapScript.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/core/Ref.h"
#include "tests/battle/traps/TrapTestKit.h"

namespace {

using battle::DamageKind;
using battle::DamageResistance;
using battle::EnemyScript;
using engine::Ref;
using engine::Vector3;
using traptest::TrapField;

const Vector3 kMudAt{0.0f, 0.0f, 0.0f};
const Vector3 kSpikesAt{5.0f, 0.0f, 0.0f};

// ---- The mud trap ----

TEST(MudTrap, SlowsEveryEnemyThatWadesInForASecondAndWearsOutAtTheFourth) {
    TrapField field;
    battle::MudTrapScript& mud = field.AddMud(kMudAt);
    // The mud is removed before the test ends, and its plain reference must not be used after
    // that. This Ref turns false instead and can still be asked.
    const Ref<battle::MudTrapScript> trap(&mud);
    std::vector<EnemyScript*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(&field.AddEnemy("Raider " + std::to_string(i)));
    field.Step();
    EXPECT_EQ(mud.InitialHealth(), 4) << "the ordinary unit start takes the editor health as full";

    for (int i = 0; i < 4; ++i) {
        EnemyScript& enemy = *enemies[static_cast<std::size_t>(i)];
        const float full = enemy._initialSpeed;
        field.WalkTo(enemy, kMudAt);
        EXPECT_FLOAT_EQ(enemy._speed, full * 0.4f) << "enemy " << i;
        // The mud begins with 4 health, so the enemies leave it at 3, 2, 1 and 0, and the fourth
        // one kills it.
        EXPECT_EQ(mud.Health(), 3 - i) << "one point per enemy";
    }
    EXPECT_TRUE(mud.UnitIsDead());

    // The slow lasts one second of game time, then the enemy walks at its full speed again.
    field.RunFor(1.0);
    EXPECT_FLOAT_EQ(enemies[0]->_speed, enemies[0]->_initialSpeed);

    // Dying (the death animation), the mud still slows whoever wades in, and is then removed.
    ASSERT_TRUE(trap);
    field.WalkTo(*enemies[4], kMudAt);
    EXPECT_FLOAT_EQ(enemies[4]->_speed, enemies[4]->_initialSpeed * 0.4f);
    // Health is not held at zero: the fifth enemy takes one more point from 0 and leaves -1. Code
    // that asks whether the mud is dead cannot compare with exactly 0.
    EXPECT_EQ(mud.Health(), -1);
    field.RunFor(1.5);
    EXPECT_FALSE(trap) << "removed a second after its death animation";
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(MudTrap, TakesItsSlowFromItsFieldsAndIgnoresWhatIsNoEnemy) {
    TrapField field;
    battle::MudTrapScript& mud = field.AddMud(kMudAt);
    // The value is the share of the speed that remains and not the share taken away: 0.25 leaves a
    // quarter, so a smaller number slows more.
    mud.slowPercentage = 0.25f;
    mud.slowSec = 2.0f;
    EnemyScript& enemy = field.AddEnemy("Brute");
    engine::Object& stray = field.world.Create("Stray bolt");
    // On the enemy layer the bolt does touch the trap, so the mud itself has to notice that it is
    // no enemy; the layers do not do that work here.
    stray.SetLayer(traptest::kEnemyLayer);
    stray.AddComponent<engine::CircleCollider>().radius = 0.2f;
    field.Step();

    stray.GetTransform().SetPosition(kMudAt);
    field.Step();
    EXPECT_EQ(mud.Health(), 4) << "only enemies wear the mud out";

    field.WalkTo(enemy, kMudAt);
    EXPECT_FLOAT_EQ(enemy._speed, enemy._initialSpeed * 0.25f);
    // Past the default slow of one second and short of the 2 seconds set here, so it shows that
    // slowSec is really read.
    field.RunFor(1.5);
    EXPECT_FLOAT_EQ(enemy._speed, enemy._initialSpeed * 0.25f) << "two seconds of slow";
    field.RunFor(0.5);
    EXPECT_FLOAT_EQ(enemy._speed, enemy._initialSpeed);
}

// ---- The spike trap ----

TEST(SpikeTrap, StartsArmedWithItsEditorHealthAndEquipsNothing) {
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt);
    int equipped = 0;
    // Subscribed before the first step, because the trap starts during that step and a later
    // subscriber would miss the call.
    spikes.trap->OnEquipAction.Subscribe([&equipped] { ++equipped; });
    field.Step();
    EXPECT_TRUE(spikes.armedLook->ActiveSelf());
    EXPECT_FALSE(spikes.firedLook->ActiveSelf());
    EXPECT_EQ(spikes.trap->Health(), 7);
    EXPECT_EQ(spikes.trap->InitialHealth(), 0)
        << "the unit's start, which takes the full health, is replaced";
    EXPECT_EQ(equipped, 0);
}

// Enemies walk in (+name) and out (-name) in order; the trap fires when the weight reaches 4.
struct WeightCase {
    const char* what;
    std::vector<int> weights;        // of enemies "0", "1", ...
    std::vector<std::string> moves;  // "+0" walks enemy 0 in, "-0" walks it out
    bool fires;
    int weightLeft;  // counted after the moves, when it did not fire
};

TEST(SpikeTrap, FiresOnlyWhenTheWeightStandingInItReachesTheThreshold) {
    // The trap weighs who is inside now, not who has ever entered. In the row {3, 1, 1}, enemy 0
    // adds 3 and takes it away again, and the other two make 2, below 4; a sum over all entries
    // would be 5 and would fire.
    const WeightCase cases[] = {
        {"four light enemies fire it on the fourth", {1, 1, 1, 1}, {"+0", "+1", "+2", "+3"}, true, 0},
        {"one of the first three walking out keeps the fourth from firing it",
         {1, 1, 1, 1},
         {"+0", "+1", "-1", "+2", "+3"},
         false,
         3},
        {"a heavy enemy fires it alone", {4}, {"+0"}, true, 0},
        {"a heavy enemy that left gives its weight back", {3, 1, 1}, {"+0", "-0", "+1", "+2"}, false, 2},
        {"three below the threshold", {1, 2}, {"+0", "+1"}, false, 3},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrapField field;
        traptest::Spikes spikes = field.AddSpikes(kSpikesAt);
        std::vector<Ref<EnemyScript>> enemies;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            enemies.emplace_back(&field.AddEnemy(std::to_string(i), 10, c.weights[i]));
        field.Step();
        for (const std::string& move : c.moves) {
            // The second character is a single digit used as index, so a row can name enemies 0 to
            // 9 and no more.
            EnemyScript& enemy = *enemies[static_cast<std::size_t>(move[1] - '0')];
            if (move[0] == '+')
                field.WalkTo(enemy, kSpikesAt);
            else
                field.WalkOut(enemy);
        }
        EXPECT_EQ(spikes.trap->TrapIsExecuted(), c.fires);
        EXPECT_EQ(spikes.firedLook->ActiveSelf(), c.fires);
        EXPECT_EQ(spikes.armedLook->ActiveSelf(), !c.fires);
        EXPECT_EQ(spikes.trap->UnitIsDead(), c.fires);
        if (!c.fires) {
            EXPECT_EQ(spikes.trap->TotalEnemyWeight(), c.weightLeft);
        }
        // When it fires, everyone standing in it dies and pays its reward.
        int inside = 0;
        // Positions are compared exactly, which works because an enemy inside was put on the very
        // point of the trap.
        for (const Ref<EnemyScript>& enemy : enemies)
            if (enemy->GetTransform().Position() == kSpikesAt) {
                ++inside;
                EXPECT_EQ(enemy->Health() <= 0, c.fires) << enemy->Name();
            }
        // A kill pays 10 points: the four light enemies bring 40, the heavy one alone 10, and a
        // trap that has not fired 0.
        EXPECT_EQ(field.wallet->Points(), c.fires ? 10 * inside : 0);
    }
}

TEST(SpikeTrap, StrikesWithKindNoneSoResistancesToItCount) {
    TrapField field;
    // A threshold of 2 with two enemies of weight 1 puts both of them under the same strike, so
    // their resistances are the one difference between them.
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt, 2);
    EnemyScript& immune = field.AddEnemy("Stone golem", 10, 1, {DamageResistance(DamageKind::None, 2.0f)});
    EnemyScript& shrugs =
        field.AddEnemy("Rock troll", 10, 1, {DamageResistance(DamageKind::CloseRange, 2.0f)});
    field.Step();
    field.WalkTo(immune, kSpikesAt);
    field.WalkTo(shrugs, kSpikesAt);
    ASSERT_TRUE(spikes.trap->TrapIsExecuted());
    EXPECT_EQ(immune.Health(), 10) << "ignores hits of kind None";
    EXPECT_LE(shrugs.Health(), 0) << "resisting another kind does not help";
}

TEST(SpikeTrap, OnceFiredItIgnoresWhoeverWalksInOrOut) {
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt, 1);
    EnemyScript& first = field.AddEnemy("First");
    EnemyScript& late = field.AddEnemy("Late");
    field.Step();
    field.WalkTo(first, kSpikesAt);
    ASSERT_TRUE(spikes.trap->TrapIsExecuted());

    // Slowed before it walks in, because the spikes normally give back the full speed on the way
    // out. If the fired trap still did so, the speed would no longer be half.
    late.SlowDownInPercentage(0.5f, -1.0f);  // slowed for good, e.g. by a gate power
    field.WalkTo(late, kSpikesAt);
    EXPECT_EQ(late.Health(), 10) << "a fired trap hurts no one";
    field.WalkOut(late);
    EXPECT_FLOAT_EQ(late._speed, late._initialSpeed * 0.5f) << "and gives no speed back";
    // The 1 is the weight of First from the moment of firing; Late was neither added on its way in
    // nor taken off on its way out.
    EXPECT_EQ(spikes.trap->TotalEnemyWeight(), 1);
}

TEST(SpikeTrap, AnEnemyWalkingOutGetsItsFullSpeedBackAtOnceEvenFromAMudSlow) {
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt);
    // The circles overlap between the traps: x = 5.3 is 0.3 from both centres, while x = 6.0 is
    // 1.0 from the spikes and 0.4 from the mud, so the second walk leaves just the spikes.
    battle::MudTrapScript& mud = field.AddMud({5.6f, 0.0f, 0.0f});
    EnemyScript& enemy = field.AddEnemy("Raider");
    field.Step();
    field.WalkTo(enemy, {5.3f, 0.0f, 0.0f});  // in both traps
    ASSERT_EQ(mud.Health(), 3);
    ASSERT_FLOAT_EQ(enemy._speed, enemy._initialSpeed * 0.4f);
    EXPECT_EQ(spikes.trap->TotalEnemyWeight(), 1);

    field.WalkTo(enemy, {6.0f, 0.0f, 0.0f});  // past the spikes, still in the mud
    // Leaving the spikes sets the speed back to full whatever slow was running. The mud does not
    // slow the enemy again, since it acts on entering and the enemy never left it.
    EXPECT_FLOAT_EQ(enemy._speed, enemy._initialSpeed) << "well before the mud's second is over";
    EXPECT_EQ(spikes.trap->TotalEnemyWeight(), 0);
    EXPECT_TRUE(spikes.trap->EnemiesInTrapRange().empty());
}

TEST(SpikeTrap, ADeadEnemyKeepsCountingUntilItsCorpseIsRemoved) {
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt, 3);
    EnemyScript& victim = field.AddEnemy("Victim", 10, 2);
    field.Step();
    field.WalkTo(victim, kSpikesAt);
    victim.HurtCharacter(battle::DamageMessage(10, DamageKind::Range));  // a tower's bolt
    ASSERT_LE(victim.Health(), 0);
    field.Step();
    EXPECT_EQ(spikes.trap->TotalEnemyWeight(), 2) << "the corpse lies in the pit";

    field.RunFor(2.0);  // the corpse is removed: its exit is reported
    EXPECT_EQ(spikes.trap->TotalEnemyWeight(), 0);
    EXPECT_TRUE(spikes.trap->EnemiesInTrapRange().empty());

    // Next weighs 2, below the threshold of 3. If the removed corpse still counted its 2, the sum
    // would be 4 and the trap would fire.
    EnemyScript& next = field.AddEnemy("Next", 10, 2);
    field.WalkTo(next, kSpikesAt);
    EXPECT_FALSE(spikes.trap->TrapIsExecuted()) << "2 of 3: the removed corpse no longer counts";
}

TEST(SpikeTrap, AnEnemyTakenOutOfThePitWhileItStrikesIsStillStruckAndTheRestToo) {
    // A kill can end the match inside the trap's strike; the designer's events may then take other
    // enemies out of the field at once (their exits reach the trap in the middle of its strike).
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt, 3);
    EnemyScript& first = field.AddEnemy("First");
    EnemyScript& second = field.AddEnemy("Second");
    EnemyScript& third = field.AddEnemy("Third");
    // The death of First switches Second off while the strike is going on, so the set of enemies
    // in range changes under the trap. The strike must not depend on that set staying as it was,
    // or Second or Third would be missed.
    first.OnEnemyDeath.Subscribe([&second](EnemyScript&) { second.GetObject().SetActive(false); });
    field.Step();
    field.WalkTo(first, kSpikesAt);
    field.WalkTo(second, kSpikesAt);
    field.WalkTo(third, kSpikesAt);

    ASSERT_TRUE(spikes.trap->TrapIsExecuted());
    EXPECT_LE(first.Health(), 0);
    EXPECT_LE(second.Health(), 0);
    EXPECT_LE(third.Health(), 0);
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(SpikeTrap, DiesAfterFiringAndIsRemovedWhenItsDeathRoutineEnds) {
    TrapField field;
    traptest::Spikes spikes = field.AddSpikes(kSpikesAt, 1);
    // Asked at the end of the test, when the trap is gone and its members can no longer be read.
    const Ref<battle::SpikeTrapScript> trap(spikes.trap);
    EnemyScript& enemy = field.AddEnemy("Raider");
    int deaths = 0;
    spikes.trap->OnDeathAction.Subscribe([&deaths] { ++deaths; });
    field.Step();
    field.WalkTo(enemy, kSpikesAt);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(spikes.trap->Health(), 7) << "it dies without taking damage";
    // The two waits fence in the time of removal: the trap is still there 1.5 seconds after firing
    // and gone after 2.5.
    field.RunFor(1.5);
    ASSERT_TRUE(trap) << "the fired look shows through the death animation";
    EXPECT_TRUE(spikes.firedLook->ActiveSelf());
    field.RunFor(1.0);
    EXPECT_FALSE(trap);
}

}  // namespace
