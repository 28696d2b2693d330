/*
 * Runs the wave spawner through game time in quarter-second steps and checks when waves are
 * announced, what they create and when the level is won. A shared fixture builds the level, a
 * lane, a wallet and a recording registry, and its listeners write what they hear into one list of
 * time-stamped lines. A test that needs waves puts them into the level before the spawner starts,
 * steps the world, perhaps kills some enemies, and then compares that list or the registry's
 * recorded times with exact values. Draws of enemies and lanes are random, so those checks use
 * fixed weights, counts or wide bounds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::EnemyScript;
using battle::EnemyWithMaxNums;
using battle::LaneScript;
using battle::SpawnLevel;
using battle::SpawnManager;
using engine::LogLevel;
using engine::Object;
using engine::Ref;
using engine::Vector3;
using wavetest::Entry;
using wavetest::Wave;

// The exactness matters because creation times are compared as doubles with EXPECT_EQ. A step such
// as 0.1 has no exact binary form, so its sums would drift away from the expected values.
constexpr double kFrame = 0.25;  // sums of quarter seconds are exact

// Two decimals show each quarter second in full, so game time 5 reads "5.00" and the expected
// lines can be written out literally.
std::string Now() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", engine::Time::GameTime());
    return text;
}

// World objects are held by plain pointers here, while the enemy templates and the level belong to
// the fixture itself. Every test gets a fresh fixture, so the log and the counts start empty.
class Spawner : public ::testing::Test {
protected:
    Spawner() {
        registry = &world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        // Runs inside the spawner's AppendEnemy call, before the enemy joins the registry's list,
        // so it sees name, lane and position as they are at the moment of creation. The lane test
        // cuts the lane name out of this text, so the wording " on " must stay.
        registry->appended = [this](EnemyScript& enemy) {
            heard.push_back(Now() + " created " + enemy.Name() + " on " +
                            (enemy.AttachedLaneScript ? enemy.AttachedLaneScript->Name() : "no lane"));
            const Vector3 at = enemy.GetTransform().Position();
            EXPECT_EQ(at, enemy.AttachedLaneScript->lanePoints.front()->Position())
                << "placed on the lane's first point";
        };
        wallet = &wavetest::MakeWallet(world);
        level->SetName("level-test");
        // Both factors are 1, so counts and pauses apply as each test writes them. A pause of 2
        // really lasts two game seconds.
        level->SetActiveMode(wavetest::MakeMode(1.0f, 1.0f));
        lane1 = &wavetest::MakeLane(world, "Lane 1", {{-8, 2}, {-4, 2}, {0, 2}});
    }

    /// A spawner set up as its scene would set it up, with the fixture listening to its announcements.
    SpawnManager& MakeSpawner(std::vector<Ref<LaneScript>> lanes, bool external = false,
                              const char* name = "Spawner") {
        // The object is built outside the world, so fields and listeners are in place before
        // adoption wakes it. The reference stays valid after the move, because only ownership
        // passes on and the object itself stays where it is.
        auto object = Object::Make(name);
        auto& spawner = object->AddComponent<SpawnManager>();
        spawner._levelData = level;
        spawner._laneScripts = std::move(lanes);
        spawner.m_bTriggerStartSpawnExternal = external;
        Listen(spawner);
        wavetest::Adopt(world, std::move(object));
        return spawner;
    }
    SpawnManager& MakeSpawner() { return MakeSpawner({lane1}); }

    // Each announcement becomes one line stamped with the game time. The order of lines is the
    // order of the calls, which lets a test check sequence and timing with a single comparison.
    void Listen(SpawnManager& spawner) {
        spawner.OnWaveChangeAction.Subscribe([this](int index, int count) {
            heard.push_back(Now() + " wave " + std::to_string(index) + " of " + std::to_string(count));
        });
        spawner.OnWaveSpawnAction.Subscribe([this](const SpawnLevel& wave) {
            heard.push_back(Now() + " wave with pause " + std::to_string(wave.PauseBetweenWaves()) +
                            " begins");
        });
        spawner.IncreaseLevelAction.Subscribe([this] { heard.push_back(Now() + " wave done"); });
        // The balance is read inside the win callback, so the line records what had been paid by
        // that moment. A reward paid after the callback does not show in it.
        spawner.GameWonAction.Subscribe([this] {
            heard.push_back(Now() + " won with " + std::to_string(wallet->Points()) + " points paid");
        });
    }

    // Picks lines by plain substring and keeps their order. A fragment should occur in one kind of
    // line only: "done", "won" and "created" do, whereas "wave" would match several kinds.
    [[nodiscard]] std::vector<std::string> Heard(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const std::string& line : heard)
            if (line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }

    // The index follows the order of creation only as long as the registry has not been purged. A
    // purge drops dead and vanished enemies and shifts the later ones down. An index past the end
    // throws.
    [[nodiscard]] EnemyScript& Created(std::size_t index) const { return *registry->AllEnemies.at(index); }

    // Declared first and therefore destroyed last, after the templates, the level and the log.
    engine::testing::World world;
    // The arguments are speed, health and points. The 50 points explain the sums in the win lines:
    // two raiders killed give 100.
    std::unique_ptr<Object> raider = wavetest::MakeEnemyTemplate("Raider", 1.0f, 4, 50);
    std::unique_ptr<Object> brute = wavetest::MakeEnemyTemplate("Brute", 0.5f, 10, 120);
    std::unique_ptr<Object> plain = Object::Make("Plain");  // a template that is no enemy
    std::shared_ptr<battle::LevelData> level = std::make_shared<battle::LevelData>();
    wavetest::RecordingRegistry* registry = nullptr;
    battle::PointScript* wallet = nullptr;
    LaneScript* lane1 = nullptr;
    // Written by the registry callback and by the listeners of every spawner made through
    // MakeSpawner. Tests that look at a later stretch clear it first.
    std::vector<std::string> heard;
};

TEST_F(Spawner, AnnouncesWaveZeroDuringItsOwnStartAndRunsTheWavesOnGameTime) {
    level->enemyWaves = {Wave(2, 1.0f, {Entry(raider.get(), 2), Entry(brute.get(), 1)}),
                         Wave(1, 1.0f, {Entry(raider.get(), 1)})};
    SpawnManager& spawner = MakeSpawner();
    // Adoption already wakes the spawner, so Instance is set before any frame has run. The
    // announcements wait for the start, which comes with the first step.
    EXPECT_EQ(SpawnManager::Instance.Get(), &spawner);
    EXPECT_TRUE(heard.empty()) << "nothing is announced before the spawner starts";

    world.Step(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"0.25 wave 0 of 2", "0.25 wave with pause 2 begins"}));

    world.RunFor(12.0, kFrame);
    // Wave 0 begins at 0.25, pauses for 2 seconds, creates at 2.25, 3.25 and 4.25, and is done one
    // interval later at 5.25. Wave 1 pauses for 1 second, creates at 6.25 and is done at 7.25.
    const std::vector<std::string> waves = {
        "0.25 wave 0 of 2", "0.25 wave with pause 2 begins", "5.25 wave done",
        "5.25 wave 1 of 2", "5.25 wave with pause 1 begins", "7.25 wave done"};
    // Creation lines are left out because raider and brute have equal weights in wave 0, so the
    // order of their names changes from run to run.
    std::vector<std::string> announcements;
    for (const std::string& line : heard)
        if (line.find("created") == std::string::npos) announcements.push_back(line);
    EXPECT_EQ(announcements, waves) << "the next wave follows one interval after the last creation";

    // Every creation waits the wave's interval after it, the last one too.
    EXPECT_EQ(registry->appendedAt, (std::vector<double>{2.25, 3.25, 4.25, 6.25}));
    EXPECT_EQ(Heard("created").back(), "6.25 created Raider on Lane 1");
    EXPECT_EQ(spawner.livingEnemies.size(), 4u);
    EXPECT_TRUE(spawner.allEnemiesAreSpawned);
    // The index stays on the last wave, 1 of 2, and does not move past the end when that wave is
    // done.
    EXPECT_EQ(spawner.currentLevel, 1);
    EXPECT_EQ(Heard("won"), std::vector<std::string>{}) << "nobody died";
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Spawner, WavesStandStillWhileTimeIsStoppedAndHurryUnderFastForward) {
    level->enemyWaves = {Wave(2, 1.0f, {Entry(raider.get(), 2)})};
    MakeSpawner();
    world.Step(kFrame);  // starts; the pause ends at game time 2.25
    // From here 40 frames pass with game time still at 0.25. A pause measured in real time would
    // end during this stretch and create an enemy.
    engine::Time::SetTimeScale(0.0f);
    world.RunFor(10.0, kFrame);
    EXPECT_TRUE(registry->appendedAt.empty());

    engine::Time::SetTimeScale(2.0f);
    // Four frames of 0.25 at double speed add 2 game seconds, so 0.25 becomes 2.25, exactly the
    // end of the pause. The second enemy is due at 3.25 and does not appear yet.
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(registry->appendedAt, (std::vector<double>{2.25})) << "two game seconds in one real second";
    // The scale belongs to Time and not to this spawner, so it is put back to normal before the
    // test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(Spawner, WithAnExternalStartNothingHappensUntilTheTrigger) {
    level->enemyWaves = {Wave(1, 1.0f, {Entry(raider.get(), 1)})};
    SpawnManager& spawner = MakeSpawner({lane1}, /*external=*/true);
    world.RunFor(5.0, kFrame);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(registry->appendedAt.empty());

    spawner.TriggerSpawnStart();
    EXPECT_EQ(heard, (std::vector<std::string>{"5.00 wave 0 of 1", "5.00 wave with pause 1 begins"}))
        << "wave 0 is announced inside the call";
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(registry->appendedAt, (std::vector<double>{6.0}));
}

TEST_F(Spawner, TheWeightedChoiceWalksTheEntriesInOrder) {
    struct Case {
        const char* name;
        std::vector<float> weights;
        std::vector<int> counts;
        int draws;
        std::function<void(const std::vector<int>& picks, int none)> check;
    };
    // The counts are at least as large as the number of draws wherever a check needs an entry that
    // cannot run out. With weights 3 and 1, 800 draws give about 600 for the first entry with a
    // spread of about 12, so the bounds of 520 and 680 leave ample room for chance.
    const Case cases[] = {
        {"a draw on an entry with nothing left passes on to the next",
         {1, 1},
         {0, 50},
         50,
         [](const std::vector<int>& picks, int none) {
             EXPECT_EQ(picks, (std::vector<int>{0, 50}));
             EXPECT_EQ(none, 0);
         }},
        {"later entries with nothing left make the draw come back empty",
         {1, 1},
         {50, 0},
         50,
         [](const std::vector<int>& picks, int none) {
             EXPECT_EQ(picks[1], 0);
             EXPECT_GT(picks[0], 0);
             EXPECT_GT(none, 0) << "draws that land on the second entry find nothing";
         }},
        {"the first entry with a count after the landing point",
         {1, 1, 1},
         {0, 0, 30},
         30,
         [](const std::vector<int>& picks, int none) {
             EXPECT_EQ(picks, (std::vector<int>{0, 0, 30}));
             EXPECT_EQ(none, 0);
         }},
        {"weights need not add up to one",
         {3, 1},
         {1000, 1000},
         800,
         [](const std::vector<int>& picks, int none) {
             EXPECT_EQ(none, 0);
             EXPECT_GT(picks[0], 520);  // about 600 of 800
             EXPECT_LT(picks[0], 680);
         }},
    };
    // The external start keeps the spawner idle, so the only draws are the ones this test makes
    // itself.
    SpawnManager& spawner = MakeSpawner({lane1}, /*external=*/true);
    // Lives outside the loop so that the templates outlast the entries that point to them.
    std::vector<std::unique_ptr<Object>> templates;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EnemyWithMaxNums> entries;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            templates.push_back(Object::Make("Enemy " + std::to_string(i)));
            entries.push_back(Entry(templates.back().get(), 0, c.weights[i]));
            // SpawnAmount is the running count that a draw uses up, separate from the configured
            // m_iSpawnAmount. It is set directly because no wave start fills it in here.
            entries.back().SpawnAmount = c.counts[i];
        }
        std::vector<int> picks(entries.size(), 0);
        int none = 0;
        for (int d = 0; d < c.draws; ++d) {
            // Works on the local entries and lowers the chosen one's SpawnAmount, so each draw
            // depends on the draws before it.
            const Ref<Object> chosen = spawner.ChooseSceneObject(entries);
            bool found = false;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (chosen == entries[i].enemyTemplate) {
                    ++picks[i];
                    found = true;
                }
            // A draw that matches no entry counts as empty, so picks and none together add up to
            // the number of draws.
            none += found ? 0 : 1;
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].SpawnAmount, c.counts[i] - picks[i])
                << "only a pick lowers its entry's count";
        c.check(picks, none);
    }
}

TEST_F(Spawner, AWaveCreatesExactlyItsCountsAddedUpFallingBackToTheFirstEntry) {
    // Wave 0: every draw lands on the brute entry (the raider weighs nothing), which has nothing left, so
    // each falls back to the raider without using up a raider; the wave still creates its two enemies.
    // Wave 1: draws that land on the empty raider entry pass on to the brute, which is used up.
    level->enemyWaves = {Wave(0, 0.25f, {Entry(raider.get(), 2, 0.0f), Entry(brute.get(), 0)}),
                         Wave(0, 0.25f, {Entry(raider.get(), 0), Entry(brute.get(), 2)})};
    MakeSpawner();
    world.RunFor(5.0, kFrame);
    EXPECT_EQ(registry->appendedNames, (std::vector<std::string>{"Raider", "Raider", "Brute", "Brute"}));
    EXPECT_EQ(level->EnemyWaves()[0].EnemyTemplates()[0].SpawnAmount, 2) << "a fallback uses up nothing";
    EXPECT_EQ(level->EnemyWaves()[1].EnemyTemplates()[1].SpawnAmount, 0);
}

// Thirty draws over three lanes miss some lane, or never repeat one back to back, only about once
// in tens of thousands of runs. A strict rotation would reach all three lanes but fail the check
// for a repeat.
TEST_F(Spawner, EveryEnemyDrawsItsLaneOnItsOwn) {
    LaneScript& lane2 = wavetest::MakeLane(world, "Lane 2", {{-8, 0}, {0, 0}});
    LaneScript& lane3 = wavetest::MakeLane(world, "Lane 3", {{-8, -2}, {0, -2}});
    level->enemyWaves = {Wave(0, 0.25f, {Entry(raider.get(), 30)})};
    MakeSpawner({lane1, &lane2, &lane3});
    // The creations run from 0.50 to 7.75 at quarter-second intervals, so all thirty fit into ten
    // seconds.
    world.RunFor(10.0, kFrame);

    const std::vector<std::string> created = Heard("created");
    ASSERT_EQ(created.size(), 30u);
    std::map<std::string, int> perLane;
    bool sameLaneTwiceInARow = false;
    std::string previous;
    for (const std::string& line : created) {
        // Skips the four characters of " on ", which leaves just the lane name.
        const std::string lane = line.substr(line.find(" on ") + 4);
        ++perLane[lane];
        sameLaneTwiceInARow = sameLaneTwiceInARow || lane == previous;
        previous = lane;
    }
    EXPECT_EQ(perLane.size(), 3u);
    EXPECT_TRUE(sameLaneTwiceInARow);
}

TEST_F(Spawner, TheWinComesAtTheLastDeathOnceTheLastWaveHasCreatedAll) {
    level->enemyWaves = {Wave(2, 1.0f, {Entry(raider.get(), 2)}), Wave(2, 1.0f, {Entry(raider.get(), 1)})};
    MakeSpawner();
    world.RunFor(5.0, kFrame);  // wave 1 was announced at 4.25 and waits its pause until 6.25
    ASSERT_EQ(registry->AllEnemies.size(), 2u);
    wavetest::Kill(Created(0));
    // Index 1 still holds the second enemy, because a kill by itself does not purge the registry.
    wavetest::Kill(Created(1));
    EXPECT_EQ(Heard("won"), std::vector<std::string>{}) << "the last wave has not created its enemies yet";

    world.RunFor(1.5, kFrame);  // 6.50: wave 1's enemy exists, its interval runs until 7.25
    // The two killed enemies are still listed, which is why the new one is at index 2.
    ASSERT_EQ(registry->AllEnemies.size(), 3u);
    wavetest::Kill(Created(2));
    // The win does not wait for the interval after the last creation. At 6.50 two rewards of 50
    // are paid, and the third follows once the win callback has returned, giving 150.
    EXPECT_EQ(Heard("won"), std::vector<std::string>{"6.50 won with 100 points paid"})
        << "the win comes inside the last death, before its reward is paid";
    EXPECT_EQ(wallet->Points(), 150);

    world.RunFor(5.0, kFrame);
    EXPECT_EQ(Heard("won").size(), 1u);
    EXPECT_TRUE(registry->AllEnemies.empty()) << "every enemy had the registry purged when its object went";
}

TEST_F(Spawner, AnEnemyThatLeavesWithoutDyingDoesNotHoldTheWinBack) {
    level->enemyWaves = {Wave(0, 1.0f, {Entry(raider.get(), 2)})};
    MakeSpawner();
    world.RunFor(3.0, kFrame);  // both created, the wave is out
    ASSERT_EQ(registry->AllEnemies.size(), 2u);
    wavetest::Kill(Created(0));
    EXPECT_EQ(Heard("won"), std::vector<std::string>{});

    // Destroying the object skips the death, so no kill tells the spawner that this enemy is gone.
    // It has to notice the absence itself in a later frame.
    world.GetEngine().Destroy(Created(1).GetObject());  // taken off the field by an event, not killed
    world.Step(kFrame);
    EXPECT_EQ(Heard("won"), std::vector<std::string>{}) << "it is gone at the end of this frame";
    // Destroyed at 3.00, the enemy is gone at the end of the 3.25 frame, and the win follows at
    // 3.50.
    world.Step(kFrame);
    EXPECT_EQ(Heard("won"), std::vector<std::string>{"3.50 won with 50 points paid"})
        << "the next frame counts it as gone; no reward for it";
    world.RunFor(2.0, kFrame);
    EXPECT_EQ(Heard("won").size(), 1u) << "once";
}

TEST_F(Spawner, TheWinWaitsForTheLastLivingEnemyOfEveryWave) {
    // Without a match registry the spawner still creates, counts and wins.
    world.GetEngine().Destroy(registry->GetObject());
    world.Step(kFrame);
    std::vector<Ref<EnemyScript>> created;
    level->enemyWaves = {Wave(0, 1.0f, {Entry(raider.get(), 2)}), Wave(0, 1.0f, {Entry(raider.get(), 1)})};
    SpawnManager& spawner = MakeSpawner();
    world.RunFor(5.0, kFrame);
    // The references are copied first, so the indices below do not depend on what happens to the
    // spawner's own list as enemies die.
    for (const Ref<EnemyScript>& enemy : spawner.livingEnemies) created.push_back(enemy);
    ASSERT_EQ(created.size(), 3u);

    // The last wave's enemy dies first to show that its death alone does not win while enemies of
    // wave 0 are alive.
    wavetest::Kill(*created[2]);  // the last wave's only enemy
    wavetest::Kill(*created[0]);
    EXPECT_EQ(Heard("won"), std::vector<std::string>{});
    wavetest::Kill(*created[1]);
    EXPECT_EQ(Heard("won").size(), 1u);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Spawner, AWaveWithNothingToCreateWaitsItsPauseAndHandsOnAtOnce) {
    level->enemyWaves = {Wave(2, 1.0f, {Entry(raider.get(), 0)}), Wave(1, 1.0f, {Entry(raider.get(), 1)})};
    MakeSpawner();
    world.RunFor(4.0, kFrame);
    // The empty wave still waits its pause from 0.25 to 2.25, but no interval follows since
    // nothing was created. The next wave is announced in the same frame.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"0.25 wave 0 of 2", "0.25 wave with pause 2 begins", "2.25 wave done",
                                        "2.25 wave 1 of 2", "2.25 wave with pause 1 begins",
                                        "3.25 created Raider on Lane 1"}));
}

TEST_F(Spawner, AModeLeftAtItsDefaultsStartsEveryWaveWithoutAPause) {
    // Under the default mode the authored pauses of 8 seconds have no effect, while the interval
    // of 1 second still counts. The first enemy comes at 0.50, its wave ends at 1.50, and the
    // second comes one frame later at 1.75.
    level->SetActiveMode(std::make_shared<battle::LevelModeData>());
    level->enemyWaves = {Wave(8, 1.0f, {Entry(raider.get(), 1)}), Wave(8, 1.0f, {Entry(raider.get(), 1)})};
    MakeSpawner();
    world.RunFor(3.0, kFrame);
    // A wait of no time resumes in the next frame.
    EXPECT_EQ(registry->appendedAt, (std::vector<double>{0.5, 1.75}));
}

TEST_F(Spawner, ALevelWithoutWavesIsAnnouncedAndNeverWon) {
    MakeSpawner();
    world.RunFor(10.0, kFrame);
    // Only the announcement is expected. With no wave to begin or finish, neither a "begins" line
    // nor a win may follow.
    EXPECT_EQ(heard, (std::vector<std::string>{"0.25 wave 0 of 0"}));
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Spawner, AnEmptyLaneSlotStopsTheWavesWithTheDesignersMessage) {
    level->enemyWaves = {Wave(1, 1.0f, {Entry(raider.get(), 3)}), Wave(1, 1.0f, {Entry(raider.get(), 3)})};
    MakeSpawner({nullptr});
    world.RunFor(10.0, kFrame);
    EXPECT_TRUE(registry->appendedAt.empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"0.25 wave 0 of 2", "0.25 wave with pause 1 begins"}))
        << "no further enemies and no further waves";
    int lines = 0;
    for (const engine::LogEntry& entry : world.LogLines())
        if (entry.level == LogLevel::Error &&
            entry.message == "Please use the first point of the lane for the spawn transform") {
            EXPECT_EQ(entry.context, "Spawner (SpawnManager)");
            ++lines;
        }
    // One line although the wave has three enemies to create: the routine ends at the first
    // failure and does not report again for each enemy.
    EXPECT_EQ(lines, 1);
}

TEST_F(Spawner, ConfigurationFaultsEndTheWaveWithAnErrorInsteadOfACrash) {
    struct Case {
        const char* expected;
        std::function<void()> spoil;
    };
    // Each spoil function reads level and lane1 through the fixture when it is called, so it
    // changes the setup made for the current pass and not an earlier one.
    const Case cases[] = {
        {"SpawnManager/SpawnEnemies: the template Plain has no EnemyScript",
         [this] { level->enemyWaves[0].enemyTemplates[0].enemyTemplate = plain.get(); }},
        {"SpawnManager/SpawnEnemies: the wave's first entry has no enemyTemplate",
         [this] { level->enemyWaves[0].enemyTemplates[0].enemyTemplate = nullptr; }},
        {"SpawnManager/SpawnEnemies: the lane Lane 1 has no points", [this] { lane1->lanePoints.clear(); }},
        {"SpawnManager/SpawnEnemies: the level has no active mode",
         [this] { level->SetActiveMode(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Log and lines are cleared for each case, so an error from the case before cannot satisfy
        // this one.
        world.ClearLog();
        heard.clear();
        level->SetActiveMode(wavetest::MakeMode(1.0f, 1.0f));
        level->enemyWaves = {Wave(0, 1.0f, {Entry(raider.get(), 2)})};
        lane1 = &wavetest::MakeLane(world, "Lane 1", {{-8, 2}, {0, 2}});
        // Must come after the setup above, which would otherwise overwrite the damage, and before
        // the trigger, which starts the wave with it.
        c.spoil();
        SpawnManager& spawner = MakeSpawner({lane1}, /*external=*/true);
        spawner.TriggerSpawnStart();
        world.RunFor(3.0, kFrame);
        EXPECT_TRUE(world.Logged(LogLevel::Error, c.expected)) << world.Problems();
        EXPECT_EQ(Heard("created"), std::vector<std::string>{});
        // A wave that ends through an error is not reported as done, so no level progress follows
        // from it.
        EXPECT_EQ(Heard("done"), std::vector<std::string>{});
        // The spawner has to be gone before the next pass, because a second one beside a living
        // first removes its own object. The step completes the removal.
        world.GetEngine().Destroy(spawner.GetObject());
        world.GetEngine().Destroy(lane1->GetObject());
        world.Step(kFrame);
    }
}

TEST_F(Spawner, ASecondSpawnerRemovesItsWholeObject) {
    level->enemyWaves = {Wave(1, 1.0f, {Entry(raider.get(), 1)})};
    SpawnManager& first = MakeSpawner();
    // Both spawners report to the same list, so a start of the second would show up there as
    // doubled lines.
    Ref<Object> second = &MakeSpawner({lane1}, false, "Second Spawner").GetObject();
    world.Step(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(SpawnManager::Instance.Get(), &first);
    EXPECT_EQ(heard, (std::vector<std::string>{"0.25 wave 0 of 1", "0.25 wave with pause 1 begins"}))
        << "only the first spawner starts";
}

TEST_F(Spawner, StartingAgainRecomputesTheCountsAndRunsAFurtherRoutine) {
    level->enemyWaves = {Wave(0, 1.0f, {Entry(raider.get(), 3)})};
    SpawnManager& spawner = MakeSpawner();
    // One of three enemies is left, and the first routine is waiting for its next turn at 2.50.
    world.RunFor(1.75, kFrame);  // created at 0.50 and 1.50
    ASSERT_EQ(registry->appendedAt.size(), 2u);
    EXPECT_EQ(level->EnemyWaves()[0].EnemyTemplates()[0].SpawnAmount, 1);

    heard.clear();
    spawner.TriggerSpawnStart();
    EXPECT_EQ(heard, (std::vector<std::string>{"1.75 wave 0 of 1", "1.75 wave with pause 0 begins"}));
    EXPECT_EQ(level->EnemyWaves()[0].EnemyTemplates()[0].SpawnAmount, 3);

    // Both routines now count down the one remaining number of the current wave.
    world.RunFor(5.0, kFrame);
    // The second start resets the count to 3. Its routine creates at 2.00, the first routine at
    // 2.50, and the second again at 3.00, which uses up the count.
    EXPECT_EQ(registry->appendedAt, (std::vector<double>{0.5, 1.5, 2.0, 2.5, 3.0}));
    // Each routine waits out the interval after its own last creation before it reports, hence
    // 2.50 plus 1 and 3.00 plus 1.
    EXPECT_EQ(Heard("done"), (std::vector<std::string>{"3.50 wave done", "4.00 wave done"}));
}

TEST_F(Spawner, ValidationFindsTheLanesUnderTheContainerAndChecksTheLevel) {
    auto container = Object::Make("Lanes");
    for (const char* name : {"North", "South"}) {
        auto lane = Object::Make(name);
        lane->AddComponent<LaneScript>();
        container->AddChild(std::move(lane));
    }
    // Neither object is adopted into the world, so OnValidate is called by hand and nothing
    // starts.
    auto object = Object::Make("Spawner");
    auto& spawner = object->AddComponent<SpawnManager>();
    spawner._laneContainer = &container->GetTransform();
    spawner.OnValidate();
    // The lanes are collected even though the missing level makes the spawner invalid, and they
    // keep the order of the container's children.
    ASSERT_EQ(spawner._laneScripts.size(), 2u);
    EXPECT_EQ(spawner._laneScripts[0]->Name(), "North");
    EXPECT_EQ(spawner._laneScripts[1]->Name(), "South");
    EXPECT_FALSE(spawner.IsValid());
    EXPECT_TRUE(world.Logged(LogLevel::Error, "SpawnManager/OnValidate: no _levelData")) << world.Problems();

    spawner._levelData = level;
    // The container is still set, so this shows that a list which already has entries is not
    // filled again from it.
    spawner._laneScripts = {lane1};
    spawner.OnValidate();
    EXPECT_TRUE(spawner.IsValid());
    EXPECT_EQ(spawner._laneScripts.size(), 1u) << "a listed lane stays";
}

}  // namespace
