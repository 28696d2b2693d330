/*
 * Drives enemies through hits, death, lane walking and start-up in a simulated world, then reads
 * the outcome from their fields, the wallet, the registry, the log and the audio history. Each
 * test gets a fresh world and an enemy template, and Spawn copies the template onto the lane.
 * Changes to the template must come before Spawn, since the copy takes its values there. Start-up
 * runs in the first step after creation, so most tests step once before measuring, while the tests
 * about early hits deliberately strike before that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/points/PointScript.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battledata/Damage.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/PersistentCall.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "frontend/AudioManager.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::DamageResistance;
using battle::EnemyScript;
using battle::LaneScript;
using engine::LogLevel;
using engine::Object;
using engine::Ref;
using engine::Vector3;

// Half a second is exactly 32 steps and two seconds exactly 128, so tests can count frames and
// check the last frame before a deadline.
constexpr double kFrame = 1.0 / 64.0;  // sums of 1/64 s are exact

class Enemies : public ::testing::Test {
protected:
    // The member initialisers have already run, so the world and the template exist when MakeAudio
    // uses them. The lane is an L, two units right and then two up, about four seconds of walking
    // at speed 1.
    Enemies() {
        registry = &world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wallet = &wavetest::MakeWallet(world, 10);
        lane = &wavetest::MakeLane(world, "Lane", {{0, 0}, {2, 0}, {2, 2}});
        MakeAudio();
    }

    /// An enemy made from `from` as the spawner makes one: placed on the lane's first point, given the lane.
    EnemyScript& Spawn(const Object& from, LaneScript* onLane) {
        // Position and lane are both set before the next step, so the enemy's start-up already
        // finds its lane. Any lane passed in needs at least one existing point, because the
        // optional first point is dereferenced unchecked; a null lane leaves the enemy where it
        // was created.
        Object& created = world.GetEngine().Instantiate(from);
        auto& enemy = *created.GetComponent<EnemyScript>();
        if (onLane != nullptr) {
            created.GetTransform().SetPosition(*onLane->GetFirstLanePoint());
            enemy.AttachedLaneScript = onLane;
        }
        return enemy;
    }
    EnemyScript& Spawn() { return Spawn(*enemyTemplate, lane); }

    /// The audio service with one clip per sound kind the enemy uses, and a source on the enemy template.
    void MakeAudio() {
        // The object is built detached and handed to the world only once its clips and source are
        // assigned, so the service is complete when it joins.
        auto root = Object::Make("Audio");
        auto& audio = root->AddComponent<frontend::AudioManager>();
        audio._UiAudioSource = &root->AddComponent<engine::AudioSource>();
        auto hurt = std::make_shared<engine::AudioClip>();
        hurt->SetName("hurt-body");
        auto die = std::make_shared<engine::AudioClip>();
        die->SetName("die-default");
        audio._hurthootSound = {hurt};
        audio._dieDefaultSound = {die};
        wavetest::Adopt(world, std::move(root));
        auto& enemy = *enemyTemplate->GetComponent<EnemyScript>();
        enemy.AudioSource = &enemyTemplate->AddComponent<engine::AudioSource>();
    }

    // Copies keep the template's name, so asking for "Raider" gathers the sounds of every enemy
    // made from it, in the order played. Tests therefore clear the history just before the hit
    // they measure.
    [[nodiscard]] std::vector<std::string> SoundsOn(const std::string& object) const {
        std::vector<std::string> clips;
        for (const auto& played : engine::AudioSystem::Get().History())
            if (played.object == object) clips.push_back(played.clip);
        return clips;
    }

    engine::testing::World world;
    // Held by the fixture and not by the world, so stepping the world leaves it alone. Its copies
    // start with 10 health and pay 100 points.
    std::unique_ptr<Object> enemyTemplate = wavetest::MakeEnemyTemplate("Raider", 1.0f, 10, 100);
    // These three point at components owned by objects in the world. Once a test destroys such an
    // object, the pointer must not be used again.
    wavetest::RecordingRegistry* registry = nullptr;
    battle::PointScript* wallet = nullptr;
    LaneScript* lane = nullptr;
};

// The expected costs follow amount times (1 - resistance), with the fraction dropped. Only the
// first entry of the hit's kind counts: 4 against 0.5 and then 0.0 costs 2 and leaves 8, where the
// second entry would have left 6. A negative resistance adds damage, and kind None matches neither
// entry, so 5 costs the full 5.
TEST_F(Enemies, AHitCostsItsAmountAfterTheFirstResistanceOfItsKind) {
    struct Case {
        int amount;
        DamageKind kind;
        std::vector<DamageResistance> resistances;
        int healthAfter;  // from 10
        bool reacts;      // "Hit" and the hurt sound
    };
    const Case cases[] = {
        {3, DamageKind::Range, {}, 7, true},
        {3, DamageKind::Range, {{DamageKind::Range, 0.5f}}, 9, true},    // 1.5 costs 1
        {3, DamageKind::Range, {{DamageKind::Range, -1.0f}}, 4, true},   // doubled
        {3, DamageKind::Range, {{DamageKind::Range, 1.5f}}, 10, false},  // below nothing: no trace at all
        {3, DamageKind::Range, {{DamageKind::Range, 1.0f}}, 10, true},   // a hit that takes nothing is a hit
        {3, DamageKind::CloseRange, {{DamageKind::Range, 0.5f}}, 7, true},
        {4, DamageKind::Range, {{DamageKind::Range, 0.5f}, {DamageKind::Range, 0.0f}}, 8, true},
        {4, DamageKind::Range, {{DamageKind::CloseRange, 1.0f}, {DamageKind::Range, 0.25f}}, 7, true},
        {5, DamageKind::None, {{DamageKind::Range, -1.0f}, {DamageKind::CloseRange, -1.0f}}, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " of kind " + std::to_string(static_cast<int>(c.kind)) +
                     " against " + std::to_string(c.resistances.size()) + " resistances");
        enemyTemplate->GetComponent<EnemyScript>()->_damageResistances = c.resistances;
        EnemyScript& enemy = Spawn();
        // Start-up has to be over before the history is cleared, so that what is heard afterwards
        // comes from the hit alone.
        world.Step(kFrame);
        engine::AudioSystem::Get().ClearHistory();

        enemy.HurtCharacter(DamageMessage(c.amount, c.kind));
        EXPECT_EQ(enemy.Health(), c.healthAfter);
        EXPECT_FLOAT_EQ(enemy.healthImage->FillAmount(),
                        c.reacts ? static_cast<float>(c.healthAfter) / 10.0f : 1.0f);
        EXPECT_EQ(enemy._animator->TriggerCount("Hit"), c.reacts ? 1 : 0);
        EXPECT_EQ(SoundsOn("Raider"),
                  c.reacts ? std::vector<std::string>{"hurt-body"} : std::vector<std::string>{});
        EXPECT_EQ(enemy._startDamageResistances.size(), c.resistances.size());
        // Removed before the next case, so that each hit is measured with a single enemy in the
        // world.
        world.GetEngine().Destroy(enemy.GetObject());
        world.Step(kFrame);
    }
}

TEST_F(Enemies, DiesOnceAnnouncingFirstThenPayingAndIsRemovedTwoSecondsLater) {
    EnemyScript& enemy = Spawn();
    // A Ref turns false once its object is gone, so it can still be asked after the removal, when
    // the plain reference to the enemy is no longer usable.
    Ref<Object> object = &enemy.GetObject();
    auto& label = enemy.GetObject().AddComponent<engine::Text>();
    enemy._pointsText = &label;
    Object& deathMarker = world.Create("Death marker");
    enemy.OnEnemyDeathEvent.Add(*engine::PersistentCall::Bind(deathMarker, "SetActive", false));
    std::vector<std::string> heard;
    // The listener writes down the wallet and the marker as they are at the moment it is called.
    // Reading 10 points and a marker that is on proves that neither the payment nor the wired call
    // had happened yet.
    enemy.OnEnemyDeath.Subscribe([&](EnemyScript& dead) {
        heard.push_back("death of " + dead.Name() + " with " + std::to_string(wallet->Points()) +
                        " points, marker " + (deathMarker.ActiveSelf() ? "on" : "off"));
    });
    world.Step(kFrame);
    // Lowered after start-up, so one hit of 4 kills: 1 - 4 leaves -3. Health is not held at zero,
    // unlike the bar.
    enemy._health = 1;
    engine::AudioSystem::Get().ClearHistory();

    enemy.HurtCharacter(DamageMessage(4, DamageKind::CloseRange));
    EXPECT_EQ(heard, std::vector<std::string>{"death of Raider with 10 points, marker on"});
    EXPECT_FALSE(deathMarker.ActiveSelf()) << "the wired calls run right after the announcement";
    EXPECT_EQ(label.text, "100");
    EXPECT_EQ(wallet->Points(), 110);
    EXPECT_EQ(enemy.Health(), -3);
    EXPECT_EQ(enemy.healthImage->FillAmount(), 0.0f) << "the bar stops at empty";
    EXPECT_EQ(enemy._animator->TriggerCount("Death"), 1);
    EXPECT_EQ(enemy._animator->TriggerCount("Hit"), 0);
    EXPECT_EQ(SoundsOn("Raider"), std::vector<std::string>{"die-default"});

    // The corpse stays for its animation: it takes hits but does nothing more.
    const Vector3 at = enemy.GetTransform().Position();
    world.RunFor(1.0, kFrame);
    enemy.HurtCharacter(DamageMessage(2, DamageKind::Range));
    EXPECT_EQ(enemy.Health(), -5);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(wallet->Points(), 110);
    EXPECT_EQ(enemy._animator->TriggerCount("Death"), 1);
    EXPECT_EQ(enemy.GetTransform().Position(), at) << "a dead enemy stands still";

    const int purgesBefore = registry->purges;
    // The second already run was 64 frames and this adds 63, which makes 127 since the death. The
    // single step that follows is the 128th, exactly two seconds.
    world.RunFor(1.0 - kFrame, kFrame);
    EXPECT_TRUE(object) << "still there just before two seconds";
    world.Step(kFrame);
    EXPECT_FALSE(object) << "removed two seconds of game time after its death";
    EXPECT_EQ(registry->purges, purgesBefore + 1) << "its going has the match's registry purged";
}

TEST_F(Enemies, WalksItsLanePointByPointAndStaysAtTheEnd) {
    EnemyScript& enemy = Spawn();
    EXPECT_GE(enemy._speed, 0.95f);
    EXPECT_LE(enemy._speed, 1.05f);
    EXPECT_EQ(enemy._initialSpeed, enemy._speed);
    world.Step(kFrame);

    auto* look = enemy.GetComponent<battle::LookAtTarget>();
    ASSERT_EQ(enemy._lookAtTargetScript, look);
    EXPECT_EQ(look->Target, lane->lanePoints[1]) << "it looks at point 1 from its start-up";
    // The sideways offset is picked at random per enemy, so the test reads the chosen one and
    // expects the walk to end at 2 plus that value.
    const float offset = enemy._laneOffset[static_cast<std::size_t>(enemy._randomOffsetIndex)];
    EXPECT_TRUE(enemy._animator->GetBool("Walking"));

    Vector3 previous = enemy.GetTransform().Position();
    bool lookedAtTheEnd = false;
    // Six seconds leave room to spare: about four units at the slowest allowed speed, 0.95, take a
    // little over four.
    for (int frame = 0; frame < 64 * 6; ++frame) {
        world.Step(kFrame);
        const Vector3 now = enemy.GetTransform().Position();
        // No frame may cover more than speed times frame time, about 0.0164 units at speed 1.05.
        // This catches a jump when the enemy passes from one point to the next; the small extra
        // absorbs float error.
        EXPECT_LE(Vector3::Distance(previous, now), enemy._speed * static_cast<float>(kFrame) + 1e-5f);
        previous = now;
        // The flag is kept once set, because the index is 2 only while the enemy walks the second
        // leg and has moved on to 3 when the loop ends.
        if (enemy.nextLaneIndex == 2) lookedAtTheEnd = lookedAtTheEnd || look->Target == lane->lanePoints[2];
    }
    EXPECT_TRUE(lookedAtTheEnd) << "having reached point 1 it turns towards point 2";
    // One past the last index of a three-point lane, which marks the walk as finished.
    EXPECT_EQ(enemy.nextLaneIndex, 3);
    EXPECT_NEAR(previous.x, 2.0f, 1e-3f);
    EXPECT_NEAR(previous.y, 2.0f + offset, 1e-3f);
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(enemy.GetTransform().Position(), previous) << "at the end of the lane it stays";
    EXPECT_TRUE(enemy._animator->GetBool("Walking")) << "and keeps its last walking state";
}

TEST_F(Enemies, EnemiesOfOneLaneWalkParallelPathsAtTheirOffsets) {
    std::vector<EnemyScript*> enemies;
    // Several enemies are needed because each draws its own offset, and the test wants at least
    // two different heights among them.
    for (int i = 0; i < 8; ++i) enemies.push_back(&Spawn());
    world.RunFor(8.0, kFrame);
    std::set<float> heights;
    for (EnemyScript* enemy : enemies) {
        ASSERT_EQ(enemy->nextLaneIndex, 3);
        // Rounding to tenths makes the exact comparisons below possible: a height of 1.8003 gives
        // -0.1997, then -1.997, which rounds to -2 and becomes -0.2f.
        heights.insert(std::round((enemy->GetTransform().Position().y - 2.0f) * 10.0f) / 10.0f);
    }
    EXPECT_GE(heights.size(), 2u);
    for (float h : heights) EXPECT_TRUE(h == -0.2f || h == 0.0f || h == 0.2f) << h;
}

TEST_F(Enemies, WithoutALaneOrASecondPointItStaysPut) {
    EnemyScript& lost = Spawn(*enemyTemplate, nullptr);
    // Spawn places an enemy only when it has a lane, so this one is positioned by hand.
    lost.GetTransform().SetPosition({5, 5});
    LaneScript& stub = wavetest::MakeLane(world, "Stub", {{-3, 1}});
    EnemyScript& stubby = Spawn(*enemyTemplate, &stub);
    // With every offset zero, the random pick cannot shift the enemy, and its position can be
    // compared exactly.
    stubby._laneOffset = {0.0f, 0.0f, 0.0f};
    world.RunFor(2.0, kFrame);
    EXPECT_EQ(lost.GetTransform().Position(), Vector3(5, 5));
    EXPECT_FALSE(lost._animator->GetBool("Walking"));
    EXPECT_EQ(stubby.GetTransform().Position(), Vector3(-3, 1)) << "a one-point lane ends where it begins";
    EXPECT_FALSE(stubby._lookAtTargetScript->Target) << "there is no point 1 to look at";
    // Having no lane, or only one point, is an accepted state and reports nothing.
    EXPECT_EQ(world.Problems(), "");
}

// An enemy whose fighting step can be told to hold it.
class HeldEnemy final : public EnemyScript {
public:
    // While true, CombatStep claims the frame and the enemy does not walk.
    bool hold = true;
    int asked = 0;

protected:
    bool CombatStep() override {
        ++asked;
        return hold;
    }
};

TEST_F(Enemies, TheFightingStepComesFirstAndCanHoldTheEnemy) {
    Object& object = world.Create("Held");
    object.GetTransform().SetPosition({0, 0});
    auto& enemy = object.AddComponent<HeldEnemy>();
    // Set after the component is added, to replace the speed it was given at creation with a known
    // one.
    enemy._speed = 1.0f;
    enemy.AttachedLaneScript = lane;
    world.RunFor(0.5, kFrame);
    // One question per frame, the first frame included: 0.5 s is 32 frames.
    EXPECT_EQ(enemy.asked, 32);
    EXPECT_EQ(object.GetTransform().Position(), Vector3(0, 0));

    enemy.hold = false;
    world.RunFor(0.5, kFrame);
    // At speed 1 half a second covers about 0.5 units, so a quarter is a loose lower bound.
    EXPECT_GT(object.GetTransform().Position().x, 0.25f);

    // Being pushed back, and being dead, leave no room for fighting or walking.
    enemy._enemyIsPushedBack = true;
    // Taken before both halves of the check, so neither the pushed-back half second nor the dead
    // one may add a single question.
    const int asked = enemy.asked;
    const Vector3 at = object.GetTransform().Position();
    world.RunFor(0.5, kFrame);
    enemy._enemyIsPushedBack = false;
    // Health is set directly, without a hit, which shows that zero health alone is enough to stop
    // fighting and walking.
    enemy._health = 0;
    world.RunFor(0.5, kFrame);
    EXPECT_EQ(enemy.asked, asked);
    EXPECT_EQ(object.GetTransform().Position(), at);
}

TEST_F(Enemies, ABareEnemyStillTakesHitsDiesAndGoesReportingWhatItLacks) {
    // With the wallet gone there is nobody to pay. The fixture's wallet pointer is dead from here
    // on.
    world.GetEngine().Destroy(wallet->GetObject());
    world.Step(kFrame);
    Object& object = world.Create("Bare");
    auto& enemy = object.AddComponent<EnemyScript>();
    Ref<Object> bare = &object;

    // A component added without a template begins with 4 health, so this leaves 3 and the later
    // hit of 5 kills it.
    enemy.HurtCharacter(DamageMessage(1, DamageKind::Range));  // before its start-up: no full value yet
    EXPECT_EQ(enemy.Health(), 3);
    world.Step(kFrame);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "EnemyScript/Start: no healthImage"));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "EnemyScript/Start: no _animator"));

    enemy.HurtCharacter(DamageMessage(5, DamageKind::Range));
    EXPECT_TRUE(enemy._objectIsDead);
    EXPECT_TRUE(
        world.Logged(LogLevel::Error, "EnemyScript/HurtCharacter: no PointScript to pay the reward to"));
    world.RunFor(2.0, kFrame);
    EXPECT_FALSE(bare);
}

// The full value must be the 10 from creation: 9/10 and then 8/10. If start-up took the already
// reduced 9 as full, the second hit would show 8/9, about 0.89.
TEST_F(Enemies, AnEnemyHitBeforeItsStartShowsTheTrueShareOfItsHealth) {
    EnemyScript& early = Spawn();
    early.HurtCharacter(DamageMessage(1, DamageKind::Range));  // hit in the frame it was made
    EXPECT_EQ(early.Health(), 9);
    EXPECT_FLOAT_EQ(early.healthImage->FillAmount(), 0.9f);
    world.Step(kFrame);  // its start-up
    early.HurtCharacter(DamageMessage(1, DamageKind::Range));
    EXPECT_FLOAT_EQ(early.healthImage->FillAmount(), 0.8f) << "still out of the 10 it was made with";
}

TEST_F(Enemies, TheHealthBarNeverDividesByZero) {
    // Zero health at creation makes the full value zero too, so the share would be 0/0. The bar
    // must read 0, and even a hit of 0 brings about the death, since no health is left.
    enemyTemplate->GetComponent<EnemyScript>()->_health = 0;
    EnemyScript& empty = Spawn();
    world.Step(kFrame);
    empty.HurtCharacter(DamageMessage(0, DamageKind::Range));
    EXPECT_EQ(empty.healthImage->FillAmount(), 0.0f);
    EXPECT_TRUE(empty._objectIsDead);
}

}  // namespace
