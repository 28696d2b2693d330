/*
 * Checks what the match controller does when a level is won or lost, and its smaller jobs: the
 * enemy registry, the lives, the tutorial steps and its own set-up. A win comes in through the
 * spawner's GameWonAction, raised by hand or by killing the last raider, and a loss through
 * GameLost; the tests then read the outcome from the kit's Level and the stored preferences.
 * Whichever end comes first stands. Results are keyed by scene index and mode, here 3 with NORMAL
 * or HARD. Tests that need no Level add a bare GameManager to a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/match/GameManager.h"
#include "battle/waves/EnemyScript.h"
#include "campaign/Data.h"
#include "engine/content/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/battle/match/MatchTestKit.h"

namespace matchtest {
namespace {

using engine::LogLevel;
using Mode = battle::LevelModeData::LevelMode;

constexpr double kFrame = 0.25;

/// The level results stored so far, as "key=value" in key order.
std::vector<std::string> Results(const engine::PreferenceStore& prefs) {
    std::vector<std::string> out;
    // Other preferences are left out, so comparisons see the level results alone. Key order puts
    // isFinished before startsCount, and the expected lists rely on that.
    for (const auto& [key, value] : prefs.Entries())
        if (key.starts_with("isFinished") || key.starts_with("startsCount"))
            out.push_back(key + "=" + std::to_string(prefs.GetInt(key)));
    return out;
}

TEST(MatchStars, ComeFromTheMainBasesHealthLeftAndTheMode) {
    struct Case {
        int starsToEarn;
        int healthLeft;  // of 100
        int stars;
    };
    // A win earns three stars from 80 on, two from 50 on and one below that, even at 0, with
    // StarsToEarn as the cap. The rows sit on both sides of each limit: 80 gives 3 and 79 gives 2,
    // 50 gives 2 and 49 gives 1, while a mode with one star gives 1 throughout.
    const Case cases[] = {{3, 100, 3}, {3, 80, 3}, {3, 79, 2}, {3, 50, 2}, {3, 49, 1}, {3, 0, 1},
                          {1, 100, 1}, {1, 80, 1}, {1, 79, 1}, {1, 50, 1}, {1, 49, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("StarsToEarn " + std::to_string(c.starsToEarn) + ", health " +
                     std::to_string(c.healthLeft));
        engine::testing::World world;
        LevelOptions options = StartingAtOnce();
        options.starsToEarn = c.starsToEarn;
        Level level(world, options);
        world.Step(kFrame);
        // Set after the first frame, because the kit's setter counts on a base that has started.
        level.SetGateHealth(c.healthLeft);
        level.spawner->GameWonAction.Raise();
        // StarsShown lists each StarsCount value the animator was given, so a list of one also
        // shows that it was set once.
        EXPECT_EQ(level.StarsShown(), std::vector<int>{c.stars});
        EXPECT_EQ(campaign::Data::StarsCount(3, Mode::NORMAL), c.stars);
    }
    // 0.8 in single precision lies just above 0.8, the test is made in double precision.
    EXPECT_EQ(GameManager::StarsFor(3, 0.8f), 3);
    // The next float below 0.8f falls under the limit and drops to two stars.
    EXPECT_EQ(GameManager::StarsFor(3, 0.79999995f), 2);
    // Exactly half earns two stars in a mode of two as well as in a mode of three: the limits stay
    // put and the mode caps the count.
    EXPECT_EQ(GameManager::StarsFor(2, 0.5f), 2);
}

TEST(MatchWin, TheLastKillSavesTheResultOpensTheWinPanelAndRunsTheWinEventsWithTimeRunningOn) {
    engine::testing::World world;
    LevelOptions options = StartingAtOnce();
    options.mode = Mode::HARD;
    options.raiders = 1;
    Level level(world, options);
    world.Step(kFrame);  // the spawner starts; the wave has no pause
    world.RunFor(1.0, kFrame);
    ASSERT_EQ(level.match->AllEnemies.size(), 1u) << "the spawner appends what it creates to the registry";
    level.fastForward->OnToggleValueChanged(true);
    world.RunFor(1.0, kFrame);
    ASSERT_GT(engine::Time::TimeScale(), 1.0f);

    // 64 of 100 lies between the limits of 50 and 80, hence the two stars stored and shown below.
    level.SetGateHealth(64);
    // The kill drives the whole chain, from the spawner's win report to the controller's ending.
    // No frame is stepped before the checks, so all of it has to happen before Kill returns.
    wavetest::Kill(*level.match->AllEnemies.front());

    EXPECT_FALSE(level.fastForward->isFastForwarding);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "fast forward went off and restored its scale";
    EXPECT_EQ(Results(world.Prefs()), (std::vector<std::string>{"isFinished3HARD=1", "startsCount3HARD=2"}))
        << "saved under the scene's build index and the mode's name";
    EXPECT_TRUE(level.PanelShown());
    EXPECT_EQ(level.Title(), "GAME_WON");
    EXPECT_EQ(level.Buttons(), "map");
    EXPECT_EQ(level.StarsShown(), std::vector<int>{2});
    EXPECT_EQ(*level.winEvents, std::vector<std::string>{"Match"}) << "run once, the controller emitting";
    EXPECT_TRUE(level.match->MatchIsOver());

    const double before = engine::Time::GameTime();
    // Back at scale 1, a frame adds its 0.25 s, a value a double holds exactly, so the times can
    // be compared for equality.
    world.Step(kFrame);
    EXPECT_EQ(engine::Time::GameTime(), before + kFrame) << "the game runs on behind the win panel";
    EXPECT_EQ(world.Problems(), "");
}

TEST(MatchEnd, AMatchEndsOnce) {
    {
        SCOPED_TRACE("a loss, then the last kill");
        engine::testing::World world;
        LevelOptions options = StartingAtOnce();
        options.raiders = 1;
        Level level(world, options);
        world.RunFor(1.0, kFrame);
        ASSERT_EQ(level.match->AllEnemies.size(), 1u);
        level.match->GameLost();
        EXPECT_EQ(level.Title(), "GAME_OVER");
        EXPECT_EQ(level.Buttons(), "restart map");
        // Switched on after the loss, so a late win that ran the ending again would show by
        // turning it off.
        level.fastForward->OnToggleValueChanged(true);  // the player speeds up behind the panel

        wavetest::Kill(*level.match->AllEnemies.front());  // the towers go on killing behind the panel
        EXPECT_EQ(Results(world.Prefs()), std::vector<std::string>{}) << "a lost level is never saved";
        EXPECT_EQ(level.Title(), "GAME_OVER");
        EXPECT_EQ(level.Buttons(), "restart map");
        EXPECT_TRUE(level.StarsShown().empty());
        EXPECT_TRUE(level.winEvents->empty());
        EXPECT_TRUE(level.fastForward->isFastForwarding) << "the ended match switches nothing off again";
    }
    {
        SCOPED_TRACE("a win, then a loss event");
        engine::testing::World world;
        Level level(world, StartingAtOnce());
        world.Step(kFrame);
        // The win is raised by hand with the gate untouched at 100, which gives the three stars
        // below.
        level.spawner->GameWonAction.Raise();
        level.fastForward->OnToggleValueChanged(true);
        // Neither this loss nor the second win may change the stored result, the panel, the stars
        // or the count of event runs.
        level.match->GameLost();
        level.spawner->GameWonAction.Raise();
        EXPECT_EQ(Results(world.Prefs()),
                  (std::vector<std::string>{"isFinished3NORMAL=1", "startsCount3NORMAL=3"}));
        EXPECT_EQ(level.Title(), "GAME_WON");
        EXPECT_EQ(level.Buttons(), "map");
        EXPECT_EQ(level.StarsShown(), std::vector<int>{3});
        EXPECT_EQ(level.winEvents->size(), 1u);
        EXPECT_TRUE(level.fastForward->isFastForwarding) << "the ended match switches nothing off again";
    }
}

TEST(MatchLoss, OpensTheLossPanelWithFastForwardOffAndSavesNothing) {
    engine::testing::World world;
    Level level(world, StartingAtOnce());
    world.Step(kFrame);
    level.fastForward->OnToggleValueChanged(true);
    world.RunFor(1.0, kFrame);
    world.ClearLog();
    // What was played before the loss is dropped, so Music lists the ending's clips alone. An
    // entry without "(loop)" was started without looping.
    engine::AudioSystem::Get().ClearHistory();

    level.match->GameLost();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(level.Title(), "GAME_OVER");
    EXPECT_EQ(level.Music(), std::vector<std::string>{"lost music"}) << "played once";
    EXPECT_EQ(Results(world.Prefs()), std::vector<std::string>{});
    EXPECT_EQ(world.Problems(), "");
}

TEST(MatchRegistry, PurgesMissingAndDeadEnemiesInPlace) {
    engine::testing::World world;
    LevelOptions options = StartingAtOnce();
    options.raiders = 3;
    Level level(world, options);
    world.RunFor(3.0, kFrame);
    std::vector<engine::Ref<battle::EnemyScript>>& registry = level.match->AllEnemies;
    ASSERT_EQ(registry.size(), 3u);
    // Copies, because the registry is about to be purged and its positions shift.
    const engine::Ref<battle::EnemyScript> living = registry[0], dead = registry[1], gone = registry[2];
    wavetest::Kill(*dead);               // dies; its body stays for two seconds
    engine::Destroy(gone->GetObject());  // gone without dying, so the spawner still waits for it
    world.Step(kFrame);  // the destruction happens at the end of the frame (and purges itself)
    // Both kinds of stale entry go back in by hand: a reference to a destroyed object, and one to
    // an enemy that is dead but whose body is still there, as a quarter second of its two has
    // passed.
    registry.push_back(gone);
    registry.push_back(dead);

    std::vector<engine::Ref<battle::EnemyScript>>& result = level.match->GetAllLivingEnemies();
    EXPECT_EQ(&result, &registry) << "the registry itself, not a copy";
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.front(), living);

    // SubscribeNewEnemy fills a second list, _enemiesInSceneScripts, with a different rule: the
    // dead enemy is filtered out of the returned copy while the stored list keeps both.
    level.match->SubscribeNewEnemy(*living);
    level.match->SubscribeNewEnemy(*dead);
    const std::vector<engine::Ref<battle::EnemyScript>> second = level.match->EnemiesInSceneScripts();
    EXPECT_EQ(second, std::vector<engine::Ref<battle::EnemyScript>>{living});
    EXPECT_EQ(level.match->_enemiesInSceneScripts.size(), 2u) << "a filtered copy; the list stays";
}

TEST(MatchLives, CountDownToZeroAndStayThere) {
    engine::testing::World world;
    GameManager& match = world.Create("Match").AddComponent<GameManager>();
    int lost = 0;
    int none = 0;
    match.OnLooseLives.Subscribe([&] { ++lost; });
    match.OnNoMoreLives.Subscribe([&] { ++none; });
    // A new controller starts with ten lives. Ten calls raise OnLooseLives; the eleventh neither
    // raises it nor takes livesLeft below 0.
    for (int i = 0; i < 11; ++i) match.LooseLives();
    EXPECT_EQ(lost, 10);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(match.livesLeft, 0);
}

// A controller wired to a two-step tutorial, with an emitter whose name turns up in the log
// messages, and no Level or spawner. The world owns the components behind the raw pointers. No
// frame is stepped, so the controller has to answer tutorial events before its first frame.
class MatchTutorial : public ::testing::Test {
protected:
    MatchTutorial() {
        for (const char* name : {"tap-barracks", "station-soldier"}) {
            auto text = std::make_shared<engine::Asset>();
            text->SetName(name);
            texts.push_back(text);
        }
        Object& object = world.Create("Tutorial");
        tutorial = &object.AddComponent<StepTutorial>();
        tutorial->steps = {texts[0], texts[1]};
        match = &world.Create("Match").AddComponent<GameManager>();
        match->_tutorialComponent = tutorial;
        emitter = &world.Create("Barracks 1").GetTransform();
    }

    engine::testing::World world;
    std::vector<std::shared_ptr<engine::Asset>> texts;
    StepTutorial* tutorial = nullptr;
    GameManager* match = nullptr;
    engine::Transform* emitter = nullptr;
};

TEST_F(MatchTutorial, AdvancesOnlyWhenTheEventNamesTheCurrentStep) {
    match->OnNextTutorialStepIfActive(texts[1], emitter);
    EXPECT_EQ(tutorial->current, 0u) << "an event for another step is ignored";
    match->OnNextTutorialStepIfActive(texts[0], emitter);
    EXPECT_EQ(tutorial->current, 1u);
    match->OnNextTutorialStepIfActive(texts[0], emitter);
    EXPECT_EQ(tutorial->current, 1u) << "the same event again is now for a past step";
    match->OnNextTutorialStepIfActive(texts[1], emitter);
    // The call before this one moved current to 2, the number of steps. HasCurrentTutorialPoint
    // now answers false, and the event passes without a log entry.
    match->OnNextTutorialStepIfActive(texts[1], emitter);
    EXPECT_EQ(tutorial->current, 2u) << "past the last step nothing moves";
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(MatchTutorial, AMissingTextObjectIsLoggedAndStillMatchesAStepWithoutOne) {
    tutorial->steps = {nullptr, texts[0]};
    // The missing text is reported and then compared like any other, so it matches the step's own
    // null. The message names step 0, which means it is built before the tutorial moves on.
    match->OnNextTutorialStepIfActive(nullptr, emitter);
    EXPECT_TRUE(world.Logged(LogLevel::Error,
                             "[GameManager/OnNextTutorialStepIfActive: no tutorial object assigned "
                             "TutorialPoint 0 Barracks 1]"))
        << world.Problems();
    EXPECT_EQ(tutorial->current, 1u) << "both missing counts as the same";
    world.ClearLog();
    // Step 1 has a text, so null is reported again but no longer matches, and the tutorial stays.
    match->OnNextTutorialStepIfActive(nullptr, emitter);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "no tutorial object assigned TutorialPoint 1 Barracks 1]"));
    EXPECT_EQ(tutorial->current, 1u);
}

TEST_F(MatchTutorial, ALevelWithoutATutorialWarns) {
    match->_tutorialComponent = nullptr;
    match->OnNextTutorialStepIfActive(texts[0], emitter);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "GameManager/OnNextTutorialStep: no _tutorialComponent"));
    EXPECT_EQ(tutorial->current, 0u);

    world.ClearLog();
    match->_tutorialComponent = &tutorial->GetTransform();  // the tutorial's object, not the component
    match->OnNextTutorialStepIfActive(texts[0], emitter);
    EXPECT_EQ(tutorial->current, 1u) << "the tutorial on the referenced object is found";
    EXPECT_EQ(world.Problems(), "");
}

TEST(MatchController, ASecondControllerRemovesItsWholeObject) {
    engine::testing::World world;
    GameManager& first = world.Create("Match").AddComponent<GameManager>();
    Object& secondObject = world.Create("Match copy");
    secondObject.AddComponent<GameManager>();
    // By the end of this frame the second controller has found the first and its object is gone as
    // a whole, while Instance still points at the first.
    world.Step(kFrame);
    EXPECT_EQ(GameManager::Instance.Get(), &first);
    // The controller is also published as the enemy registry. The cast gives the address of that
    // interface inside the object, which can differ from the address of the GameManager itself.
    EXPECT_EQ(battle::IEnemyRegistry::Instance.Get(), static_cast<battle::IEnemyRegistry*>(&first));
    EXPECT_EQ(world.GetEngine().ActiveScene().Find("Match copy"), nullptr);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "GameManager/Start: no SpawnManager"))
        << "without a spawner no win can come";
}

// Stand-ins for the classes the controller adds to its object, registered under their names only when
// the program holds no class of that name.
class StandInUIManager final : public engine::Component {};
class StandInPrefsSaveManager final : public engine::Component {};

// Makes T creatable under a name. The registry is reached through its own Instance and not through
// a world, so an entry outlasts the test that added it, and a repeated call finds it and returns.
template <class T>
void RegisterUnlessKnown(const char* name) {
    if (engine::TypeRegistry::Instance().Find(name) != nullptr) return;
    engine::TypeRegistry::Entry entry;
    entry.name = name;
    // CountOfType compares components against this type.
    entry.type = typeid(T);
    entry.create = [] { return std::make_unique<T>(); };
    entry.copy = [](const engine::Component&, engine::Component&, const engine::CopyContext&) {};
    engine::TypeRegistry::Instance().Register(std::move(entry));
}

// The name must be registered beforehand, since the entry is used as found. Types are compared
// exactly, by the component's dynamic type, so a class derived from the registered one does not
// count.
int CountOfType(const Object& object, const char* name) {
    const auto* entry = engine::TypeRegistry::Instance().Find(name);
    int n = 0;
    for (const auto& component : object.Components()) {
        const engine::Component& c = *component;
        if (std::type_index(typeid(c)) == entry->type) ++n;
    }
    return n;
}

TEST(MatchController, CarriesOneUIManagerAndOnePrefsSaveManager) {
    RegisterUnlessKnown<StandInUIManager>("UIManager");
    RegisterUnlessKnown<StandInPrefsSaveManager>("PrefsSaveManager");
    {
        engine::testing::World world;
        Object& bare = world.Create("Match");
        // No frame follows: adding the controller must itself bring both companions.
        bare.AddComponent<GameManager>();
        EXPECT_EQ(CountOfType(bare, "UIManager"), 1);
        EXPECT_EQ(CountOfType(bare, "PrefsSaveManager"), 1);
    }
    {
        engine::testing::World world;
        Object& equipped = world.Create("Match");
        equipped.AddComponent(engine::TypeRegistry::Instance().Find("UIManager")->create());
        equipped.AddComponent<GameManager>();
        EXPECT_EQ(CountOfType(equipped, "UIManager"), 1) << "one already there is kept, not doubled";
        EXPECT_EQ(CountOfType(equipped, "PrefsSaveManager"), 1);
    }
}

}  // namespace
}  // namespace matchtest
