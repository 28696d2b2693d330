/*
 * Exercises a unit's life from set-up through hits, shield, death routine and removal, and the
 * circle that draws its range. The usual path is to build a unit with the fixture, step the world
 * once so that its Start runs, clear the journal and then hit or kill the unit. The unit's
 * callbacks write into that one shared journal in the order they fire, so comparing it checks both
 * what happened and in which order. Animator triggers, played sounds and the bar's fill are read
 * beside it. Two fake role components record what the unit hands to its melee or tower side.
 * Delays are measured by stepping the world in fixed frames, so a test can stop exactly one frame
 * before something is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/IAttackScript.h"
#include "battle/units/ITowerScript.h"
#include "battle/units/OnUnitDeathEventEmitter.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/battle/units/UnitTestKit.h"

namespace {

using battle::BaseUnit;
using battle::DamageKind;
using battle::DamageMessage;
using battle::DamageResistance;
using battle::EnemyScript;
using battle::SoldierTypeObject;
using engine::LogLevel;
using engine::Object;
using engine::Ref;
using engine::Vector3;
using frontend::AudioManager;
using unittest::Journal;
using unittest::MakeNote;
using SoldierType = battle::PoolSoldier::SoldierType;
using VeskEngine::Events::IFloatEvent;
using VeskEngine::Events::IIntegerEvent;

// A second is exactly 64 steps, so running for 1.0 - kFrame takes 63 of them and the next single
// step completes the second without rounding drift.
constexpr double kFrame = 1.0 / 64.0;  // sums of 1/64 s are exact

// The melee attacker of a stationed unit, as far as the unit reaches into it.
class FakeAttack final : public engine::Component, public battle::IAttackScript {
public:
    void AssignSoldierAttributes(const std::shared_ptr<SoldierTypeObject>& type) override { assigned = type; }
    [[nodiscard]] float ColliderRadius() const noexcept override { return radius; }
    // The unit searches this list before it appends, which is how an attacker that hits twice ends
    // up listed once.
    [[nodiscard]] const std::vector<Ref<EnemyScript>>& CloseEnemies() const noexcept override {
        return close;
    }
    void AppendCloseEnemy(EnemyScript& enemy) override { close.push_back(&enemy); }

    std::shared_ptr<SoldierTypeObject> assigned;
    // The reach within which the unit takes up an attacker. Tests that leave it alone have a reach
    // of 1.
    float radius = 1.0f;
    std::vector<Ref<EnemyScript>> close;
};

class FakeTower final : public engine::Component, public battle::ITowerScript {
public:
    void AssignSoldierAttributesToTower(const std::shared_ptr<SoldierTypeObject>& type) override {
        assigned = type;
    }
    std::shared_ptr<SoldierTypeObject> assigned;
};

class Units : public ::testing::Test {
protected:
    // The audio service exists before any unit does; the test that wants to do without it has to
    // destroy it.
    Units() { audio = &unittest::MakeAudio(world); }

    /// A unit with a bar, a sound source and event lists that write into the journal. Its Start runs on
    /// the next step.
    BaseUnit& MakeUnit(const std::string& name, int health, bool withAnimator = false) {
        // The fixture's bar and animator pointers follow the unit made last, so a test that makes
        // several units checks each one before making the next. Without withAnimator the unit gets
        // whatever the fixture holds, which is null unless an earlier call in the same test added
        // an animator.
        Object& object = world.Create(name);
        if (withAnimator) animator = &unittest::AddUnitAnimator(object);
        bar = &object.AddComponent<engine::Image>();
        auto& unit = object.AddComponent<BaseUnit>();
        // Only a starting value: a soldier type set before the first step replaces it in Start.
        unit._health = health;
        unit.healthImage = bar;
        unit._animator = animator;
        unit.AudioSource = &object.AddComponent<engine::AudioSource>();
        unit._liHealthChangedEvents.push_back(MakeNote<IIntegerEvent>("percent", journal));
        unit._liHealthPercentageChangedEvents.push_back(MakeNote<IFloatEvent>("fraction", journal));
        // Subscribed before Start has run, so the first step already leaves "equip" in the
        // journal.
        Listen(unit);
        return unit;
    }

    void Listen(BaseUnit& unit) {
        unit.OnEquipAction.Subscribe([this] { journal.push_back("equip"); });
        unit.OnLeaveAction.Subscribe([this] { journal.push_back("leave"); });
        unit.OnDeathAction.Subscribe([this] { journal.push_back("death action"); });
        unit.DeathSignal().Subscribe([this] { journal.push_back("death event"); });
        // A hit may come without an attacker; the note then says "nobody" instead of reading a
        // name through an empty reference.
        unit.OnHurtAction.Subscribe([this](Ref<EnemyScript> by) {
            journal.push_back(std::string("hurt by ") + (by ? by->Name() : "nobody"));
        });
    }

    // The two sound kinds are fixed here for every type the tests build: they are what the sound
    // checks see as "hurt-armor" and "die-wooden".
    static std::shared_ptr<SoldierTypeObject> Type(SoldierTypeObject::Values values) {
        auto type = std::make_shared<SoldierTypeObject>(std::move(values));
        type->HurtType = AudioManager::HurtType::ARMOR;
        type->DieType = AudioManager::DieType::WOODEN;
        return type;
    }

    // Before the world: its teardown still tells the listeners that write here.
    Journal journal;
    engine::testing::World world;
    AudioManager* audio = nullptr;
    engine::Animator* animator = nullptr;
    engine::Image* bar = nullptr;
};

// ----- Taking a hit -----

TEST_F(Units, AHitCostsTheResistedAmountAndAHitBeyondTheWholeAmountLeavesNoTrace) {
    struct Case {
        const char* name;
        std::vector<DamageResistance> resistances;
        int amount;
        int healthAfter;
        bool counted;  // reaction, hurt notification and health events
    };
    // The cost is the amount times (1 - resistance), cut to a whole number. With 10 health, 5 at
    // 0.5 costs 2.5, cut to 2, and leaves 8; 4 at -1 costs 8 and leaves 2; 5 at 1 costs 0 and
    // still counts as a hit. At 1.5 the cost would be negative, which would heal, so that hit is
    // dropped. The last row would be dropped too if its second entry were used or the two were
    // added up.
    const std::vector<Case> cases = {
        {"no resistance", {}, 5, 5, true},
        {"halved, truncated", {{DamageKind::Range, 0.5f}}, 5, 8, true},
        {"weakened doubles", {{DamageKind::Range, -1.0f}}, 4, 2, true},
        {"whole amount: a hit of 0 still counts", {{DamageKind::Range, 1.0f}}, 5, 10, true},
        {"above the whole amount: ignored", {{DamageKind::Range, 1.5f}}, 5, 10, false},
        {"another kind does not count", {{DamageKind::CloseRange, 1.5f}}, 5, 5, true},
        {"only the first of a kind counts",
         {{DamageKind::Range, 0.5f}, {DamageKind::Range, 1.5f}},
         5,
         8,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Each case gets a unit with its own name in the same world, so notes and sounds looked up
        // by name cannot come from an earlier case.
        BaseUnit& unit = MakeUnit(std::string("Unit ") + c.name, 10, true);
        unit._damageResistances = c.resistances;
        world.Step(kFrame);
        // The step above ran Start and its notes; from here on the journal holds only what the hit
        // causes.
        journal.clear();

        // The result says whether the unit is still alive, not whether the hit did anything: it is
        // true for the ignored hit as well.
        EXPECT_TRUE(unit.RemoveHealth(DamageMessage(c.amount, DamageKind::Range), nullptr));
        EXPECT_EQ(unit.Health(), c.healthAfter);
        if (c.counted) {
            // Full health is 10, so each point is ten percent: 8 left reads as 80, and the
            // fraction beside it as 0.800000.
            const int percent = c.healthAfter * 10;
            EXPECT_EQ(journal,
                      (Journal{"percent " + std::to_string(percent) + " @" + unit.Name(),
                               "fraction " + std::to_string(c.healthAfter / 10.0f) + " @" + unit.Name(),
                               "hurt by nobody"}));
            EXPECT_EQ(unittest::Triggers(*animator), std::vector<std::string>{"Hit"});
            EXPECT_EQ(unittest::SoundsOn(unit.Name()), std::vector<std::string>{});  // no soldier type
        } else {
            EXPECT_TRUE(journal.empty());
            EXPECT_TRUE(unittest::Triggers(*animator).empty());
        }
        // The ignored hit leaves the bar full; a counted one sets it to the fraction left, such as
        // 0.8 for 8 of 10.
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.counted ? c.healthAfter / 10.0f : 1.0f);
    }
}

TEST_F(Units, TheShieldTurnsEveryHitIntoNothingEvenForAUnitWithNoHealthLeft) {
    auto& settings = unittest::MakeSettings(world);
    auto shield = unittest::Def<VeskValueSystem::BooleanValueData>("TowerShield");
    settings.SetValue(shield, true);

    // With no health left, any hit that got past the shield would kill, so surviving proves that
    // the shield stopped it before the death check.
    BaseUnit& unit = MakeUnit("Tower", 0, true);
    unit.m_bShieldValue = shield;
    unit.test_debug = true;
    world.Step(kFrame);
    journal.clear();
    // Emptied so that the debug line found below can only come from the shielded hit.
    world.ClearLog();

    EXPECT_TRUE(unit.RemoveHealth(DamageMessage(3, DamageKind::CloseRange), nullptr));
    EXPECT_EQ(unit.Health(), 0);
    EXPECT_FALSE(unit.UnitIsDead());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(unittest::Triggers(*animator).empty());
    // Only the debug line: the message arrived, and nothing came of it.
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Tower takes 3 damage of kind CloseRange"));

    // Once the power has run out the same hit counts again.
    settings.SetValue(shield, false);
    // The shield value is read again at each hit: the same message now takes health from 0 to -3
    // and kills.
    EXPECT_FALSE(unit.RemoveHealth(DamageMessage(3, DamageKind::CloseRange), nullptr));
    EXPECT_TRUE(unit.UnitIsDead());
}

TEST_F(Units, AShieldKeyWithoutAValueStoreOrWithoutAValueDoesNotShield) {
    // No value store has been made in this world yet, so the key cannot be looked up and the hit
    // costs its 2 points: 5 becomes 3.
    BaseUnit& unit = MakeUnit("Tower", 5);
    unit.m_bShieldValue = unittest::Def<VeskValueSystem::BooleanValueData>("TowerShield");
    world.Step(kFrame);
    EXPECT_TRUE(unit.RemoveHealth(DamageMessage(2, DamageKind::Range), nullptr));
    EXPECT_EQ(unit.Health(), 3);

    unittest::MakeSettings(world);  // a store that holds no value for the key
    // Now the lookup finds a store but no value, which also counts as unshielded: 3 becomes 1.
    EXPECT_TRUE(unit.RemoveHealth(DamageMessage(2, DamageKind::Range), nullptr));
    EXPECT_EQ(unit.Health(), 1);
}

TEST_F(Units, TheKillingHitIsReportedBeforeTheDeathAndPlaysOnlyTheDeathSound) {
    BaseUnit& unit = MakeUnit("Spearman", 3);
    // The type is needed for the sound check: a unit without one plays nothing when hit.
    unit.soldierObject = Type({.Health = 3});
    EnemyScript& raider = unittest::MakeEnemy(world, "Raider", {5, 0, 0});
    world.Step(kFrame);
    journal.clear();

    // The hit takes health to exactly 0, which is already death. The attacker is passed along so
    // that the hurt note can name it.
    EXPECT_FALSE(unit.RemoveHealth(DamageMessage(3, DamageKind::CloseRange), &raider));
    // Without an animation controller the death routine tells its listeners at once.
    EXPECT_EQ(journal, (Journal{"percent 0 @Spearman", "fraction 0.000000 @Spearman", "hurt by Raider",
                                "death action", "death event"}));
    EXPECT_TRUE(unit.UnitIsDead());
    // A killing hit skips the hurt sound, so the list holds the death sound alone.
    EXPECT_EQ(unittest::SoundsOn("Spearman"), std::vector<std::string>{"die-wooden"});
}

TEST_F(Units, ADeadUnitHitAgainShowsTheHurtReactionButNeverDiesTwice) {
    // The animator matters here: it delays the death event by a second, so the unit is still in
    // the scene, dying, when the second hit lands.
    BaseUnit& unit = MakeUnit("Spearman", 2, true);
    unit.soldierObject = Type({.Health = 2});
    world.Step(kFrame);
    ASSERT_FALSE(unit.RemoveHealth(DamageMessage(2, DamageKind::Range), nullptr));
    journal.clear();

    EXPECT_FALSE(unit.RemoveHealth(DamageMessage(5, DamageKind::Range), nullptr));
    // Health is not held at 0. The second hit takes it from 0 to -5, which against a full health
    // of 2 gives the fraction -2.5 and -250 percent. Code that reads these values must cope with
    // negative numbers; only the bar is clamped.
    EXPECT_EQ(unit.Health(), -5);
    EXPECT_EQ(journal, (Journal{"percent -250 @Spearman", "fraction -2.500000 @Spearman", "hurt by nobody"}));
    EXPECT_EQ(unittest::Triggers(*animator), (std::vector<std::string>{"Death", "Hit"}));
    EXPECT_EQ(unittest::SoundsOn("Spearman"), (std::vector<std::string>{"die-wooden", "hurt-armor"}));
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);  // an overkill shows an empty bar, not a negative one

    // Three seconds cover the whole death routine, one until the death event and one more until
    // removal, so a second routine started by the later hit would show up as a second event.
    world.RunFor(3.0, kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "death event"), 1);
}

TEST_F(Units, AHitThatLeavesHealthPlaysTheTypesHurtSound) {
    BaseUnit& unit = MakeUnit("Swordsman", 4);
    unit.soldierObject = Type({.Health = 4});
    world.Step(kFrame);
    EXPECT_TRUE(unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), nullptr));
    EXPECT_EQ(unittest::SoundsOn("Swordsman"), std::vector<std::string>{"hurt-armor"});
}

TEST_F(Units, HitsWorkWithoutAudioServiceBarAnimatorOrEventLists) {
    Object& object = world.Create("Bare");
    auto& unit = object.AddComponent<BaseUnit>();
    // Gives the unit its 2 health in Start. The fixture's helper is not used here, so bar,
    // animator, sound source and event lists all stay unset.
    unit.soldierObject = Type({.Health = 2});
    world.Step(kFrame);
    engine::Destroy(audio->GetObject());
    // Lets the destruction take effect before the hits. The fixture's audio pointer must not be
    // used after this.
    world.Step(kFrame);
    EXPECT_TRUE(unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr));
    EXPECT_FALSE(unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr));
    EXPECT_TRUE(unit.UnitIsDead());
    EXPECT_EQ(world.Problems(), "");
}

// ----- Health events and the bar -----

TEST_F(Units, HealthEventsGiveTruncatedWholePercentThenTheFraction) {
    BaseUnit& unit = MakeUnit("Gate", 100);
    world.Step(kFrame);
    journal.clear();
    unit.RemoveHealth(DamageMessage(47, DamageKind::Range), nullptr);
    // 53 / 100 in single precision is just below 0.53, so the whole percent is 52.
    EXPECT_EQ(journal[0], "percent 52 @Gate");
    EXPECT_EQ(journal[1], "fraction " + std::to_string(53.0f / 100.0f) + " @Gate");
    EXPECT_FLOAT_EQ(unit.GetHealthPercentage(), 0.53f);
}

TEST_F(Units, AUnitWithoutFullHealthRaisesNoHealthEventsAndShowsAnEmptyBar) {
    // Full health is what the unit has when it starts, so it is 0 here and no fraction of it can
    // be formed.
    BaseUnit& unit = MakeUnit("Trap", 0);
    world.Step(kFrame);
    ASSERT_EQ(unit.InitialHealth(), 0);
    journal.clear();

    // Health goes from 0 to -1 and the unit dies as usual; just the percent and fraction notes are
    // missing from the journal.
    EXPECT_FALSE(unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr));
    EXPECT_EQ(journal, (Journal{"hurt by nobody", "death action", "death event"}));
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(unit.GetHealthPercentage(), 0.0f);

    journal.clear();
    unit.Repair();  // nothing to divide by: no event, an empty bar
    unit.EmitHealthEvents();
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
}

TEST_F(Units, SetHealthMakesTheOldHealthFullAndRepairReturnsToIt) {
    BaseUnit& unit = MakeUnit("Gate", 10);
    world.Step(kFrame);
    // Full health becomes the 10 the unit had, not the new 25, so the fraction is 25 / 10 = 2.5.
    // After the hit below it is still 2.4, which the bar shows as 1.
    unit.SetHealth(25);
    EXPECT_EQ(unit.InitialHealth(), 10);
    EXPECT_EQ(unit.Health(), 25);
    EXPECT_FLOAT_EQ(unit.GetHealthPercentage(), 2.5f);
    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);  // above full health the bar is full, not overfull
    journal.clear();
    unit.Repair();
    EXPECT_EQ(unit.Health(), 10);
    EXPECT_EQ(journal, (Journal{"percent 100 @Gate", "fraction 1.000000 @Gate"}));
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
}

// ----- Death routine and external kills -----

TEST_F(Units, TheDeathRoutinePlaysTheAnimationForASecondThenRemovesTheUnitASecondLater) {
    BaseUnit& unit = MakeUnit("Crossbow", 1, true);
    // Bound by method name; its "Shoot" trigger is the visible sign that the wired call ran.
    unit.OnDeathEvent.Add(*engine::PersistentCall::Bind(unit, "ShootAnimation"));  // a wired listener
    // This reference turns empty once the object is destroyed, so it can be tested after the
    // removal, when the unit itself must no longer be touched.
    Ref<Object> object = &unit.GetObject();
    world.Step(kFrame);
    journal.clear();

    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    EXPECT_EQ(journal.back(), "death action");
    EXPECT_EQ(unittest::Triggers(*animator), std::vector<std::string>{"Death"});

    // 63 of the 64 steps: the death event must not have come yet.
    world.RunFor(1.0 - kFrame, kFrame);
    EXPECT_EQ(journal.back(), "death action");
    world.Step(kFrame);  // one second of game time has passed
    EXPECT_EQ(journal.back(), "death event");
    // The wired call ran before the run-time listener.
    EXPECT_EQ(unittest::Triggers(*animator), (std::vector<std::string>{"Death", "Shoot"}));

    // The second delay starts at the death event, so the unit is still there after another 63
    // steps and gone after the 64th, two seconds after the hit.
    world.RunFor(1.0 - kFrame, kFrame);
    EXPECT_TRUE(object);
    world.Step(kFrame);
    EXPECT_FALSE(object);
    EXPECT_EQ(journal.back(), "leave");
}

TEST_F(Units, APausedGameHoldsTheDeathRoutine) {
    BaseUnit& unit = MakeUnit("Crossbow", 1, true);
    world.Step(kFrame);
    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    engine::Time::SetTimeScale(0.0f);
    // The world is stepped for far longer than the routine's second, but at time scale 0 no game
    // time passes, so the routine stays where it was.
    world.RunFor(5.0, kFrame);
    EXPECT_EQ(journal.back(), "death action");
    engine::Time::SetTimeScale(1.0f);
    // One step more than the second needs. The removal comes a whole second later, so the death
    // event is still the last note.
    world.RunFor(1.0 + kFrame, kFrame);
    EXPECT_EQ(journal.back(), "death event");
}

TEST_F(Units, AUnitThatIsNotRemovedAtDeathStaysInTheScene) {
    BaseUnit& unit = MakeUnit("Barricade", 1);
    unit._destroyOnUnitOnDeath = false;
    Ref<Object> object = &unit.GetObject();
    world.Step(kFrame);
    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    // Well past the point at which a unit with the default setting would have been removed.
    world.RunFor(5.0, kFrame);
    EXPECT_TRUE(object);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "leave"), 0);
}

TEST_F(Units, KillExternallyDiesWithoutSoundOrDamageAndOnlyOnce) {
    BaseUnit& unit = MakeUnit("Farmer", 3, true);
    unit.soldierObject = Type({.Health = 3});
    world.Step(kFrame);
    journal.clear();

    unit.KillExternally();
    EXPECT_TRUE(unit.UnitIsDead());
    // Being dead is a state of its own, not a matter of health: the unit is dead with all 3 points
    // left. Code that asks whether a unit lives must not go by its health.
    EXPECT_EQ(unit.Health(), 3);
    EXPECT_EQ(journal, Journal{"death action"});
    EXPECT_TRUE(unittest::SoundsOn("Farmer").empty());

    unit.KillExternally();  // a second kill while dying changes nothing
    // Runs past the death event; a second routine started by the repeated kill would add notes and
    // another "Death" trigger.
    world.RunFor(1.0 + kFrame, kFrame);
    EXPECT_EQ(journal, (Journal{"death action", "death event"}));
    EXPECT_EQ(unittest::Triggers(*animator), std::vector<std::string>{"Death"});
}

TEST_F(Units, TheDeathEmitterRunsItsListWhenTheUnitDies) {
    // With an animator the death event waits a second, which lets the test tell the emitter's
    // list, run at the death, from that later event.
    BaseUnit& unit = MakeUnit("Main gate", 2, true);
    auto& emitter = unit.GetObject().AddComponent<battle::OnUnitDeathEventEmitter>();
    emitter._liDeathEvents.push_back(MakeNote<VeskEngine::Events::IEvent>("lost", journal));
    world.Step(kFrame);
    journal.clear();

    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    // The first hit leaves 1 of 2 health, and being hurt alone must not run the list.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "lost @Main gate"), 0);
    unit.RemoveHealth(DamageMessage(1, DamageKind::Range), nullptr);
    // At the death itself, not a second later with the death routine.
    EXPECT_EQ(journal.back(), "lost @Main gate");
    EXPECT_EQ(journal[journal.size() - 2], "death action");
}

// ----- Set-up and removal -----

TEST_F(Units, StartTakesHealthAndTheSameResistanceListFromTheSoldierType) {
    auto type = Type({.Health = 7, .DamageResistances = {{DamageKind::CloseRange, 0.5f}}});
    BaseUnit& unit = MakeUnit("Swordsman", 4);
    unit.soldierObject = type;
    unit._damageResistances = {{DamageKind::CloseRange, 1.5f}};  // replaced by the type's list
    Object& circleObject = world.Create("Range");
    circleObject.GetTransform().SetParent(&unit.GetTransform());
    unit.m_rangeCircle = &circleObject.AddComponent<battle::RangeCircle>();
    // Nothing is announced before Start, although the listeners are already subscribed.
    EXPECT_TRUE(journal.empty());

    world.Step(kFrame);
    EXPECT_EQ(journal, Journal{"equip"});
    EXPECT_EQ(unit.Health(), 7);
    EXPECT_EQ(unit.InitialHealth(), 7);
    // Compares addresses: the unit refers to the type's own list and holds no copy, so units of
    // one type share it.
    EXPECT_EQ(&unit.DamageResistances(), &type->DamageResistances());
    // Start hides the circle, which is active when created.
    EXPECT_FALSE(circleObject.ActiveSelf());

    // 5 at the type's 0.5 costs 2.5, cut to 2, so 7 becomes 5. Under the unit's own 1.5 the hit
    // would have been ignored and 7 would remain.
    unit.RemoveHealth(DamageMessage(5, DamageKind::CloseRange), nullptr);
    EXPECT_EQ(unit.Health(), 5);
}

TEST_F(Units, AUnitWithoutTypeKeepsItsOwnHealthAndResistances) {
    BaseUnit& unit = MakeUnit("Gate", 9);
    unit._damageResistances = {{DamageKind::Range, 1.0f}};
    world.Step(kFrame);
    EXPECT_EQ(unit.InitialHealth(), 9);
    // The unit's own full resistance brings the cost down to 0, so all 9 points stay.
    unit.RemoveHealth(DamageMessage(5, DamageKind::Range), nullptr);
    EXPECT_EQ(unit.Health(), 9);
}

TEST_F(Units, DestroyingTheUnitsObjectRaisesTheLeaveNotification) {
    BaseUnit& unit = MakeUnit("Crossbow", 3);
    world.Step(kFrame);
    journal.clear();
    engine::Destroy(unit.GetObject());
    world.Step(kFrame);
    // Removal alone raises just "leave": no death action and no death event, since the unit did
    // not die.
    EXPECT_EQ(journal, Journal{"leave"});
}

TEST_F(Units, AssigningASoldierTypeHandsItsValuesToTheRoleItsKindNames) {
    struct Case {
        DamageKind kind;
        bool melee;
        bool tower;
    };
    // Melee goes to the attack component and range to the tower. The other two kinds go to
    // neither, although both components are present.
    for (const Case c : {Case{DamageKind::CloseRange, true, false}, Case{DamageKind::Range, false, true},
                         Case{DamageKind::Trap, false, false}, Case{DamageKind::None, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Object& object = world.Create("Unit");
        auto& attack = object.AddComponent<FakeAttack>();
        auto& tower = object.AddComponent<FakeTower>();
        auto& unit = object.AddComponent<BaseUnit>();
        auto type = Type({.SoldierType = SoldierType::Ballista, .Kind = c.kind, .Health = 6});
        unit.AssignSoldierAttributesToUnit(type, {});
        // Assigning takes effect at once; no step has run Start here.
        EXPECT_EQ(unit.Health(), 6);
        EXPECT_EQ(unit.SoldierObject(), type);
        EXPECT_EQ(unit._soldierType, SoldierType::Ballista);
        EXPECT_EQ(attack.assigned, c.melee ? type : nullptr);
        EXPECT_EQ(tower.assigned, c.tower ? type : nullptr);
        EXPECT_TRUE(unit.SoldierTypeIsInList({SoldierType::Crossbow, SoldierType::Ballista}));
        EXPECT_FALSE(unit.SoldierTypeIsInList({SoldierType::Crossbow}));
    }
}

TEST_F(Units, AssigningASoldierTypeWithoutARoleComponentOnlySetsHealthAndKind) {
    Object& object = world.Create("Unit");
    auto& unit = object.AddComponent<BaseUnit>();
    unit.AssignSoldierAttributesToUnit(
        Type({.SoldierType = SoldierType::Swordsman, .Kind = DamageKind::CloseRange, .Health = 2}), {});
    EXPECT_EQ(unit.Health(), 2);
    EXPECT_EQ(unit._soldierType, SoldierType::Swordsman);
    EXPECT_FALSE(unit.ActivateWithPoolFigureScript());
    // A missing role component is accepted without a warning or an error.
    EXPECT_EQ(world.Problems(), "");
}

// ----- Melee units turning on their attackers -----

TEST_F(Units, AMeleeUnitAddsAnAttackerStrictlyWithinItsReachThatItDoesNotListYet) {
    // 20 health outlasts the five hits below, so an attacker that is left out was left out for its
    // own sake and not because the unit died.
    BaseUnit& unit = MakeUnit("Swordsman", 20);
    auto& attack = unit.GetObject().AddComponent<FakeAttack>();
    attack.radius = 2.0f;
    EnemyScript& near = unittest::MakeEnemy(world, "Near", {1.5f, 0, 0});
    EnemyScript& edge = unittest::MakeEnemy(world, "Edge", {2.0f, 0, 0});
    // Well within reach but made with 0 health, so only its being dead can keep it off the list.
    EnemyScript& dead = unittest::MakeEnemy(world, "Dead", {0.5f, 0, 0}, 0);
    world.Step(kFrame);

    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &near);
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &near);  // already listed
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &edge);  // at the reach, not within it
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &dead);  // a blow landing after its death
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), nullptr);
    ASSERT_EQ(attack.close.size(), 1u);
    EXPECT_EQ(attack.close[0].Get(), &near);
}

TEST_F(Units, TheKillingHitDoesNotAddTheAttacker) {
    BaseUnit& unit = MakeUnit("Swordsman", 1);
    auto& attack = unit.GetObject().AddComponent<FakeAttack>();
    // At 0.1 it is well inside the default reach of 1; only the death of the unit keeps it from
    // being added.
    EnemyScript& raider = unittest::MakeEnemy(world, "Raider", {0.1f, 0, 0});
    world.Step(kFrame);
    unit.RemoveHealth(DamageMessage(1, DamageKind::CloseRange), &raider);
    EXPECT_TRUE(attack.close.empty());
}

// ----- Range circle -----

TEST_F(Units, TheRangeCircleIsAClosedLocalLoopOfPointsOnItsRadius) {
    Object& object = world.Create("Range");
    auto& line = object.AddComponent<engine::LineRenderer>();
    auto& circle = object.AddComponent<battle::RangeCircle>();
    // No step has run yet: the circle sets up the line on its own object as soon as it is added,
    // with its default 100 points.
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_TRUE(line.loop);
    EXPECT_FLOAT_EQ(line.widthMultiplier, 0.05f);
    ASSERT_EQ(line.PositionCount(), 100u);

    circle.SetRadius(3.0f);
    EXPECT_EQ(line.GetPosition(0), Vector3(3.0f, 0.0f, 0.0f));
    // The points stop at 99 hundredths of a turn and the line's loop flag draws the last piece, so
    // the first point is not repeated at the end. Point 25, a quarter turn, lies at about (0, 3).
    for (std::size_t i = 0; i < line.PositionCount(); ++i) {
        SCOPED_TRACE(i);
        // Counter-clockwise from the x axis, a hundredth of a turn per point.
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / 100.0;
        const Vector3 p = line.GetPosition(i);
        EXPECT_NEAR(p.x, 3.0 * std::cos(angle), 1e-4);
        EXPECT_NEAR(p.y, 3.0 * std::sin(angle), 1e-4);
        EXPECT_EQ(p.z, 0.0f);
    }
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Units, ARangeCircleWithoutSegmentsHasNoPoints) {
    for (const int segments : {0, -5}) {
        SCOPED_TRACE(segments);
        // Built outside the world so that segments can be changed before the circle's set-up reads
        // it; on an object already in the world, adding the circle would lay out its default
        // points at once.
        auto root = Object::Make("Range");
        auto& line = root->AddComponent<engine::LineRenderer>();
        // One point is there beforehand, so a count of 0 shows that set-up cleared the line and
        // did not merely leave it untouched.
        line.SetPositions({{1, 1, 0}});
        auto& circle = root->AddComponent<battle::RangeCircle>();
        circle.segments = segments;
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));  // set-up runs here

        EXPECT_EQ(line.PositionCount(), 0u);
        // Setting a radius later must not bring points back, nor trip over a segment count of zero
        // or below.
        circle.SetRadius(5.0f);
        EXPECT_EQ(line.PositionCount(), 0u);
    }
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Units, TheShootingRangeGoesToTheCircleOrIsAWarningWithoutOne) {
    BaseUnit& unit = MakeUnit("Crossbow", 3);
    world.Step(kFrame);
    // No circle is assigned yet: the call logs a warning that names the unit and otherwise does
    // nothing.
    unit.SetShootingRange(4.0f);
    EXPECT_TRUE(
        world.Logged(LogLevel::Warning, "[BaseUnit/SetShootingRange: m_rangeCircle not assigned Crossbow"));
    unit.EnableRangeObject(true);  // nothing to show

    Object& circleObject = world.Create("Range");
    auto& line = circleObject.AddComponent<engine::LineRenderer>();
    unit.m_rangeCircle = &circleObject.AddComponent<battle::RangeCircle>();
    // The circle was assigned after Start and is used all the same, since the unit looks at the
    // field at each call.
    unit.SetShootingRange(4.0f);
    EXPECT_EQ(line.GetPosition(0), Vector3(4.0f, 0.0f, 0.0f));
}

TEST_F(Units, TheRangeCircleShowsOnDemandButNeverForADeadUnit) {
    BaseUnit& unit = MakeUnit("Crossbow", 1);
    Object& circleObject = world.Create("Range");
    unit.m_rangeCircle = &circleObject.AddComponent<battle::RangeCircle>();
    world.Step(kFrame);
    ASSERT_FALSE(circleObject.ActiveSelf());
    unit.EnableRangeObject(true);
    EXPECT_TRUE(circleObject.ActiveSelf());
    unit.EnableRangeObject(false);
    EXPECT_FALSE(circleObject.ActiveSelf());

    // The circle is showing when the unit is killed, so the last check fails if the death leaves
    // it visible or if the request after it is honoured.
    unit.EnableRangeObject(true);
    unit.KillExternally();
    unit.EnableRangeObject(true);
    EXPECT_FALSE(circleObject.ActiveSelf());
}

}  // namespace
