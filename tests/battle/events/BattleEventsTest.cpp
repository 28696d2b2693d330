// The battle's events run from designers' lists against a level built in code, and its two emitters
// reacting to waves and to finished trainings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "battle/events/BlockComaeraMovementEvent.h"
#include "battle/events/GameLostEvent.h"
#include "battle/events/NextWaveEmitter.h"
#include "battle/events/OnHighlightBuilding.h"
#include "battle/events/OnHighlightBuyAndTime.h"
#include "battle/events/OnHighlightBuyEvent.h"
#include "battle/events/OnSoldierTrainedEmitter.h"
#include "battle/events/OnSpawnStartEvent.h"
#include "battle/events/PauseEndEvent.h"
#include "battle/events/PauseStartEvent.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "frontend/CameraControls.h"
#include "tests/battle/match/MatchTestKit.h"
#include "tests/battle/pool/PoolTestKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using engine::LogLevel;
using engine::Object;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IBoolEvent;
using VeskEngine::Events::IEvent;
using VeskEngine::Events::Utility;

using Journal = std::vector<std::string>;

// Writes down each run with the emitter's name.
class Note final : public IEvent {
public:
    // The journal is kept by reference, so it must outlive every run of this event. Several notes
    // may share one journal, which then shows the order in which they ran.
    Note(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    // A note named "after" run for "Tutorial step" writes "after Tutorial step"; without an
    // emitter the name is replaced by "-".
    void Execute(engine::Transform* emitter) override {
        m_journal.push_back(m_name + " " + (emitter != nullptr ? emitter->Name() : "-"));
    }

private:
    std::string m_name;
    Journal& m_journal;
};

// Stands for an event that breaks while running. Its message should turn up in the log line of
// whoever ran the list.
class Failing final : public IEvent {
public:
    void Execute(engine::Transform* /*emitter*/) override {
        throw engine::MissingReference("the banner is gone");
    }
};

// Builds a list of one event, passing the arguments on to its constructor. The list owns its
// events through unique_ptr, which cannot be copied, so the event is pushed in and the list
// returned by value.
template <class T, class... A>
EventList<IEvent> ListOf(A&&... args) {
    EventList<IEvent> list;
    list.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return list;
}

// ---------------------------------------------------------------------------------------------
// Events against the match, the menus, the spawner and the camera

TEST(BattleEvents, TheLossEventLosesTheMatchWithTheLostPanel) {
    engine::testing::World world;
    matchtest::Level level(world, matchtest::StartingAtOnce());
    world.Step();
    ASSERT_FALSE(level.PanelShown());

    // A bare object that only serves as the emitter; the loss event has to find the match by
    // itself.
    Object& gate = world.Create("Gate destroyed");
    Utility::Emit(&gate.GetTransform(), ListOf<battle::GameLostEvent>());
    EXPECT_TRUE(level.PanelShown());
    EXPECT_EQ(level.Title(), "GAME_OVER");
    EXPECT_EQ(level.Buttons(), "restart map");
    EXPECT_EQ(world.Problems(), "");
}

TEST(BattleEvents, TheSpawnStartEventBeginsTheWavesOfALevelWaitingForIt) {
    engine::testing::World world;
    matchtest::Level level(world, matchtest::StartingAtOnce());  // no raiders: the spawner waits
    // The level is built without waves and gets its single wave here, before the first frame runs.
    // The entry points at the raider template, which the level fixture keeps alive.
    level.level->enemyWaves = {wavetest::Wave(0, 1.0f, {wavetest::Entry(level.raider.get(), 2)})};
    Journal waves;
    level.spawner->OnWaveChangeAction.Subscribe([&](int index, int count) {
        waves.push_back(std::to_string(index) + " of " + std::to_string(count));
    });
    world.RunFor(3.0);
    // Three seconds without the event bring neither an announcement nor an enemy, so what follows
    // is caused by the event alone.
    EXPECT_TRUE(waves.empty());
    EXPECT_TRUE(level.spawner->livingEnemies.empty());

    Utility::Emit(nullptr, ListOf<battle::OnSpawnStartEvent>());
    // Checked before any further frame: the first wave is announced within the emit itself,
    // counted from 0. The two raiders then need running time to appear.
    EXPECT_EQ(waves, Journal{"0 of 1"});
    world.RunFor(3.0);
    EXPECT_EQ(level.spawner->livingEnemies.size(), 2u);
}

TEST(BattleEvents, ThePauseEventsStopTimeQuietlyAndResumeLikeTheResumeButton) {
    engine::testing::World world;
    matchtest::Level level(world);  // the start panel holds the level still
    world.Step();
    ASSERT_TRUE(level.StartPanelShown());
    // Used first to get past the start panel, because a pause can only be seen once time is
    // running.
    Utility::Emit(nullptr, ListOf<battle::PauseEndEvent>());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_FALSE(level.StartPanelShown()) << "the start panel goes as with the start button";
    world.RunFor(1.0);
    // Taken while the game runs, so the comparison during the pause would reveal a track that was
    // stopped or swapped.
    const std::vector<std::string> musicBefore = level.Music();

    Utility::Emit(nullptr, ListOf<battle::PauseStartEvent>());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(level.menu->IsPaused());
    // Gives a pause menu frames in which it could open, even though the time scale is 0.
    world.RunFor(1.0);
    EXPECT_FALSE(level.PanelShown()) << "no pause menu opens";
    EXPECT_FALSE(level.StartPanelShown());
    EXPECT_EQ(level.Music(), musicBefore) << "the music plays on";
    EXPECT_TRUE(level.audio->_mainMusicAudioSource->IsPlaying());

    Utility::Emit(nullptr, ListOf<battle::PauseEndEvent>());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(level.menu->IsPaused());
    EXPECT_EQ(world.Problems(), "");
}

TEST(BattleEvents, TheCameraBlockFollowsItsSettingOrThePassedValue) {
    engine::testing::World world;
    Object& cameraObject = world.Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    auto& controls = cameraObject.AddComponent<frontend::CameraControls>();
    world.Step();

    // The event can be run through two interfaces. Through IEvent it applies its own
    // m_bBlockMovment; through IBoolEvent the passed value wins over that setting.
    battle::BlockComaeraMovementEvent blocking;
    blocking.m_bBlockMovment = true;
    // The setting is left at its default, and the last case shows that this default frees the
    // camera.
    battle::BlockComaeraMovementEvent freeing;
    struct Case {
        const char* run;
        std::function<void()> execute;
        bool blocked;
    };
    // All cases act on the same controls, so their order matters: the expected values alternate
    // between true and false, and from the second case on a run that changed nothing would fail.
    const Case cases[] = {
        {"plain, set to block", [&] { static_cast<IEvent&>(blocking).Execute(nullptr); }, true},
        {"bool false, set to block", [&] { static_cast<IBoolEvent&>(blocking).Execute(nullptr, false); },
         false},
        {"bool true, set to free", [&] { static_cast<IBoolEvent&>(freeing).Execute(nullptr, true); }, true},
        {"plain, set to free", [&] { static_cast<IEvent&>(freeing).Execute(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        c.execute();
        EXPECT_EQ(controls.blockCameraMovement, c.blocked);
    }
}

TEST(BattleEvents, AnEventWithoutItsSceneServiceSaysSoAndTheListGoesOn) {
    struct Case {
        const char* error;
        // A factory rather than a ready event, because the list takes ownership and each case
        // needs its own.
        std::function<std::unique_ptr<IEvent>()> make;
    };
    const Case cases[] = {
        {"BlockComaeraMovementEvent: no CameraControls, so the camera movement was not changed",
         [] { return std::make_unique<battle::BlockComaeraMovementEvent>(); }},
        {"GameLostEvent: no GameManager, so the match was not lost",
         [] { return std::make_unique<battle::GameLostEvent>(); }},
        {"OnSpawnStartEvent: no SpawnManager, so no waves were started",
         [] { return std::make_unique<battle::OnSpawnStartEvent>(); }},
        {"PauseEndEvent: no MenuManager, so the game was not resumed",
         [] { return std::make_unique<battle::PauseEndEvent>(); }},
        {"PauseStartEvent: no MenuManager, so the game was not paused",
         [] { return std::make_unique<battle::PauseStartEvent>(); }},
        {"OnHighlightBuilding: no PoolScript, so the barracks was not highlighted",
         [] { return std::make_unique<battle::OnHighlightBuilding>(); }},
        {"OnHighlightBuyAndTime: no PoolScript, so the time bar and buy tips were not highlighted",
         [] { return std::make_unique<battle::OnHighlightBuyAndTime>(); }},
        {"OnHighlightBuyEvent: no PoolScript, so the time bar and buy tips were not highlighted",
         [] { return std::make_unique<battle::OnHighlightBuyEvent>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new world for each case, holding none of the services the events look for, so the log
        // contains only what this one event reported.
        engine::testing::World world;
        Object& holder = world.Create("Tutorial step");
        Journal journal;
        EventList<IEvent> list;
        list.push_back(c.make());
        // Placed behind the event under test: its journal entry proves that the missing service
        // did not end the list.
        list.push_back(std::make_unique<Note>("after", journal));
        Utility::Emit(&holder.GetTransform(), list);
        EXPECT_EQ(journal, Journal{"after Tutorial step"});
        // An assertion rather than an expectation, since the lines below read the first log entry
        // and need it to exist.
        ASSERT_EQ(world.LogLines().size(), 1u) << world.Problems();
        EXPECT_EQ(world.LogLines()[0].level, LogLevel::Error);
        EXPECT_EQ(world.LogLines()[0].message, c.error);
        // The error is tied to the transform that emitted the list, so the log leads to the object
        // carrying the event.
        EXPECT_EQ(world.LogLines()[0].context, "Tutorial step (Transform)");
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "time is not stopped without the menus";
    }
}

// ---------------------------------------------------------------------------------------------
// Hints through the pool

TEST(BattleEvents, TheHighlightEventsPulseTheirMarkers) {
    struct Case {
        const char* event;
        // Takes the field because the barracks to highlight exists only once the case's own field
        // has been built.
        std::function<std::unique_ptr<IEvent>(pooltest::PoolField&)> make;
        const char* shown;
    };
    const Case cases[] = {
        {"barracks 1",
         [](pooltest::PoolField& f) {
             auto e = std::make_unique<battle::OnHighlightBuilding>();
             // The second barracks is chosen so that an event falling back to the first one would
             // show the wrong marker.
             e->m_baseBuilding = f.barracks[1].building;
             return e;
         },
         "barracks 1"},
        {"no barracks set",
         [](pooltest::PoolField&) { return std::make_unique<battle::OnHighlightBuilding>(); }, ""},
        {"buy and time",
         [](pooltest::PoolField&) { return std::make_unique<battle::OnHighlightBuyAndTime>(); }, "buy time"},
        {"buy (the same hint)",
         [](pooltest::PoolField&) { return std::make_unique<battle::OnHighlightBuyEvent>(); }, "buy time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        pooltest::PoolField field({.picked = {"Crossbow 1", "Spearman 1"}, .barracks = 2});
        field.Step();
        ASSERT_EQ(field.MarkersShown(), "");
        EventList<IEvent> list;
        list.push_back(c.make(field));
        Utility::Emit(nullptr, list);
        // Without a barracks set the event shows no marker and, as the next line checks, logs no
        // problem. That differs from a missing PoolScript, which is reported as an error.
        EXPECT_EQ(field.MarkersShown(), c.shown);
        EXPECT_EQ(field.world.Problems(), "");
    }
}

// ---------------------------------------------------------------------------------------------
// The wave emitter

// A level of waves on one lane with its wave emitter.
struct WaveLevel {
    // Prepares only what every case shares: the registry, the wallet, the level's mode and the
    // lane. Waves, spawner and emitter differ from case to case and are added by Play.
    WaveLevel() {
        world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wavetest::MakeWallet(world);
        level->SetName("level-test");
        level->SetActiveMode(wavetest::MakeMode(1.0f, 1.0f));
        lane = &wavetest::MakeLane(world, "Lane", {{-4, 0}, {0, 0}});
    }

    /// A level of `waves` waves of one raider each, its spawner placed in the scene before the emitter.
    battle::NextWaveEmitter& Play(int waves, bool notEmitOnFirst) {
        // Waves are appended to the level, so Play is meant to be called once per fixture; a
        // second call would add to the first call's waves. Each entry holds a plain pointer to the
        // raider template, which the fixture owns.
        for (int i = 0; i < waves; ++i)
            level->enemyWaves.push_back(wavetest::Wave(0, 1.0f, {wavetest::Entry(raider.get(), 1)}));
        std::vector<std::unique_ptr<Object>> roots;
        auto spawnerObject = Object::Make("Spawner");
        spawner = &spawnerObject->AddComponent<battle::SpawnManager>();
        spawner->_levelData = level;
        spawner->_laneScripts = {lane};
        roots.push_back(std::move(spawnerObject));
        auto emitterObject = Object::Make("Wave banner");
        auto& emitter = emitterObject->AddComponent<battle::NextWaveEmitter>();
        emitter._bNotEmitOnFirst = notEmitOnFirst;
        // The two lists write different words, so the journal tells which list ran and in what
        // order.
        emitter._events.push_back(std::make_unique<Note>("wave", journal));
        emitter._liLastWaveEvents.push_back(std::make_unique<Note>("last", journal));
        roots.push_back(std::move(emitterObject));
        // Both roots are adopted together in the order they were pushed, which puts the spawner
        // ahead of the emitter. This is the order in which the emitter could miss the announcement
        // of wave 0.
        world.GetEngine().Adopt(std::move(roots));
        // Subscribed before any frame has run and so ahead of the emitter, which is why each
        // announcement stands in the journal before the runs it causes.
        spawner->OnWaveChangeAction.Subscribe([this](int index, int count) {
            journal.push_back(std::to_string(index) + " of " + std::to_string(count));
        });
        // The world owns the emitter; the reference lets a test change its lists before time runs.
        return emitter;
    }

    // Declared first and therefore destroyed last, after the template, the level data and the
    // journal that its objects refer to.
    engine::testing::World world;
    std::unique_ptr<Object> raider = wavetest::MakeEnemyTemplate("Raider", 0.0f, 4, 50);
    std::shared_ptr<battle::LevelData> level = std::make_shared<battle::LevelData>();
    battle::LaneScript* lane = nullptr;
    battle::SpawnManager* spawner = nullptr;
    Journal journal;
};

TEST(WaveEmitter, EveryAnnouncedWaveRunsItsListAndTheLastWaveItsLastWaveListFirst) {
    struct Case {
        int waves;
        bool notEmitOnFirst;
        Journal heard;  // each announcement (heard by a listener that came first), then the emitter's runs
    };
    // The flag holds back only the emitter's own list, and only on wave 0. With a single wave,
    // index 0 is both first and last, so the last-wave list still runs while the own list stays
    // silent. With three waves, wave 1 runs the own list and wave 2 runs the last-wave list and
    // then the own one.
    const Case cases[] = {
        {1, false, {"0 of 1", "last Wave banner", "wave Wave banner"}},
        {1, true, {"0 of 1", "last Wave banner"}},
        {3,
         false,
         {"0 of 3", "wave Wave banner", "1 of 3", "wave Wave banner", "2 of 3", "last Wave banner",
          "wave Wave banner"}},
        {3, true, {"0 of 3", "1 of 3", "wave Wave banner", "2 of 3", "last Wave banner", "wave Wave banner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waves) + (c.notEmitOnFirst ? " waves, not on the first" : " waves"));
        WaveLevel fixture;
        fixture.Play(c.waves, c.notEmitOnFirst);
        fixture.world.RunFor(10.0, 0.25);
        EXPECT_EQ(fixture.journal, c.heard) << "wave 0 is heard though the emitter comes after the spawner";
        EXPECT_EQ(fixture.world.Problems(), "");
    }
}

TEST(WaveEmitter, AFailingOrRefusedListLeavesTheWavesGoingOn) {
    {
        WaveLevel fixture;
        // Two waves are needed: the list fails on wave 0, and wave 1 shows whether the spawner
        // carried on.
        battle::NextWaveEmitter& emitter = fixture.Play(2, false);
        // Removes the note that Play added, so the list holds nothing but the failing event.
        emitter._events.clear();
        emitter._events.push_back(std::make_unique<Failing>());
        // The empty slot goes in front of the note, so "last" can be written only if the run
        // passes over the slot.
        emitter._liLastWaveEvents.insert(emitter._liLastWaveEvents.begin(), nullptr);
        fixture.world.RunFor(10.0, 0.25);
        EXPECT_EQ(fixture.journal, (Journal{"0 of 2", "1 of 2", "last Wave banner"}))
            << "the last-wave list skips its empty slot; the failing list ends only itself";
        EXPECT_EQ(fixture.spawner->livingEnemies.size(), 2u) << "both waves came";
        EXPECT_TRUE(
            fixture.world.Logged(LogLevel::Error, "NextWaveEmitter/OnNextLevel failed: the banner is gone"));
    }
    {
        // Its own list with an empty slot is refused whole; the last-wave list still runs.
        WaveLevel fixture;
        // The only wave is also the last one, so a single announcement tries both lists.
        battle::NextWaveEmitter& refused = fixture.Play(1, false);
        // The empty slot is put behind a working note. As "wave Wave banner" is missing from the
        // journal, the list must be refused before its first event runs, not when the slot is
        // reached.
        refused._events.push_back(nullptr);
        fixture.world.RunFor(1.0, 0.25);
        EXPECT_EQ(fixture.journal, (Journal{"0 of 1", "last Wave banner"}));
        EXPECT_TRUE(fixture.world.Logged(LogLevel::Error, "Event is null for Wave banner"));
    }
}

TEST(WaveEmitterAlone, WithoutASpawnerItSaysSoAndNeverEmits) {
    engine::testing::World world;
    world.Create("Wave banner").AddComponent<battle::NextWaveEmitter>();
    // One frame is enough for the report, so a scene set up without a spawner is noticed at its
    // start and not when a wave fails to show.
    world.Step();
    EXPECT_TRUE(
        world.Logged(LogLevel::Error, "NextWaveEmitter: no SpawnManager in the scene, so it never emits"));
}

// ---------------------------------------------------------------------------------------------
// The training emitter

TEST(SoldierTrainedEmitter, ItEmitsAfterTheTrainingsOfItsBarracksOfTheNeededTypeOrOfAny) {
    struct Case {
        const char* needed;  // "" for none
        int runs;            // after two trainings of a crossbowman
    };
    // The first barracks trains "Crossbow 1", so two trainings count twice with no needed type,
    // twice with the matching one and not at all with the other.
    for (const Case& c : {Case{"", 2}, Case{"Crossbow 1", 2}, Case{"Spearman 1", 0}}) {
        SCOPED_TRACE(c.needed[0] == '\0' ? "any type" : c.needed);
        pooltest::PoolField field({.picked = {"Crossbow 1", "Spearman 1"}, .barracks = 2});
        Journal journal;
        Object& step = field.world.Create("Tutorial step");
        auto& emitter = step.AddComponent<battle::OnSoldierTrainedEmitter>();
        emitter._baseBuilding = field.barracks[0].building;
        // Left unset in the first case, which is how the emitter is told to accept any type.
        if (c.needed[0] != '\0') emitter._neededSoldierType = field.Named(c.needed);
        emitter._events.push_back(std::make_unique<Note>("trained", journal));
        field.Step();

        for (int training = 0; training < 2; ++training) {
            field.Fill({"Villager"});
            field.Tap(field.barracks[0]);
            // The frames have to cover the whole training; a training still going on would be
            // missing from the count.
            field.Step(12);
        }
        // The other barracks trains too, and is not listened to.
        field.Fill({"", "Villager"});
        // This barracks trains "Spearman 1", the needed type of the third case. That case still
        // expects no runs, so a matching type does not count when it comes from another barracks.
        field.Tap(field.barracks[1]);
        field.Step(20);

        // The parentheses make a journal of that many equal entries, and an empty one for 0 runs;
        // braces would list the values themselves.
        EXPECT_EQ(journal, Journal(static_cast<std::size_t>(c.runs), "trained Tutorial step"));
        EXPECT_EQ(field.world.Problems(), "");
    }
}

TEST(SoldierTrainedEmitter, WithoutABarracksItNeverEmitsAndItsResetTakesTheBarracksOnItsObject) {
    pooltest::PoolField field({.picked = {"Crossbow 1"}, .barracks = 1});
    Journal journal;
    auto& lonely = field.world.Create("Lonely step").AddComponent<battle::OnSoldierTrainedEmitter>();
    lonely._events.push_back(std::make_unique<Note>("trained", journal));
    // Reset looks for a barracks on the emitter's own object and leaves the reference empty when
    // there is none, even though the scene does contain one.
    lonely.Reset();
    EXPECT_FALSE(lonely._baseBuilding) << "no barracks on its object";
    Object& barracksObject = field.barracks[0].building->GetObject();
    // This emitter gets no events, so an entry in the journal could come only from the lonely one.
    auto& onBarracks = barracksObject.AddComponent<battle::OnSoldierTrainedEmitter>();
    onBarracks.Reset();
    EXPECT_EQ(onBarracks._baseBuilding.Get(), field.barracks[0].building);
    field.Step();

    field.Fill({"Villager"});
    // A real training is run, because the silence of an emitter without a barracks means something
    // only if there was a training to hear.
    field.Tap(field.barracks[0]);
    field.Step(12);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(field.Slots(), "Crossbow 1 | - | -") << "the pool still got its soldier";
    EXPECT_EQ(field.world.Problems(), "");
}

}  // namespace
