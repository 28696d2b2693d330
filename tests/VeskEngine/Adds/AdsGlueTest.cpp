// The rewarded-advert glue on the offline advert service: the initializer, the reward button and what
// a player sees of them (the button's state, the log) across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeskEngine/Adds/AdsInitializer.h"
#include "VeskEngine/Adds/RewardedAdsButton.h"
#include "engine/ads/OfflineAdsService.h"
#include "engine/core/Engine.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"

namespace {

using engine::LogLevel;
using engine::Object;
using engine::OfflineAdsService;
using Lines = std::vector<std::string>;

// The id is written after AddComponent, while the object is in no scene yet. The component takes
// it up at scene load, which is why the first test can read "1234567" back from the service right
// after Load.
std::unique_ptr<Object> Initializer(const std::string& gameId = "1234567") {
    auto object = Object::Make("Ads");
    object->AddComponent<AdsInitializer>()._androidGameId = gameId;
    return object;
}

// A reward button as a scene has it: a UI button with the RewardedAdsButton beside it.
std::unique_ptr<Object> RewardButton(const std::string& name, const std::string& unit = "rewarded-offline") {
    auto object = Object::Make(name);
    auto& button = object->AddComponent<engine::Button>();
    auto& rewarded = object->AddComponent<RewardedAdsButton>();
    // The link to the UI button is made by hand. Without it the component logs an error and offers
    // no advert, which the last test checks with its "Broken" object.
    rewarded._showAdButton = &button;
    rewarded._androidAdUnitId = unit;
    return object;
}

// The log's information lines, in order.
Lines Infos() {
    Lines out;
    // Only the information level is kept, so an exact comparison with this list fails on any extra
    // information line but takes no notice of warnings and errors.
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.level == LogLevel::Info) out.push_back(e.message);
    return out;
}

// The member order matters: members are destroyed in reverse, so `world` goes before `scenes`,
// whose address its engine was given in the constructor.
struct Game {
    Game() { world.GetEngine().SetSceneSource(&scenes); }
    void Load(int index) {
        std::string error;
        // ASSERT_TRUE fails by returning nothing, so Load has to be void. It leaves Load only: the
        // calling test is marked as failed but carries on with its next line.
        ASSERT_TRUE(world.LoadScene(index, error)) << error;
    }
    // The pointer is dereferenced without a check, so the path must name an object of the active
    // scene. Rewarded and ButtonOf also need the component to be on it.
    Object& Find(const std::string& path) { return *world.GetEngine().ActiveScene().Find(path); }
    RewardedAdsButton& Rewarded(const std::string& path) {
        return *Find(path).GetComponent<RewardedAdsButton>();
    }
    engine::Button& ButtonOf(const std::string& path) { return *Find(path).GetComponent<engine::Button>(); }
    // The service is reached through a static accessor and is not a member of Game. Tests that
    // build a new Game in each round of a loop expect its settings and counts to start afresh, for
    // example exactly 1 show request per round.
    OfflineAdsService& Ads() { return OfflineAdsService::Get(); }

    engine::testing::CodeScenes scenes;
    engine::testing::World world;
};

// A scene with the initializer first and one reward button.
std::vector<std::unique_ptr<Object>> MapScene() {
    // Scenes are registered with this function and not with its result, because the roots are
    // move-only and each load needs new ones. One function can therefore serve both "map" and
    // "level".
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(Initializer());
    roots.push_back(RewardButton("Reward"));
    return roots;
}

TEST(RewardedAdsButton, WaitsForTheStartThenLoadsAndTurnsOnWhenItsAdvertIsReady) {
    Game game;
    game.scenes.Add("map", MapScene);
    game.Load(0);
    EXPECT_FALSE(game.ButtonOf("Reward").interactable);
    EXPECT_EQ(Infos(), Lines{"initializing not completed"});
    EXPECT_EQ(game.Ads().GameId(), "1234567");
    EXPECT_TRUE(game.Ads().TestMode()) << "_testMode is on unless content turns it off";

    // Loading only asks for the start. The first step brings that answer and makes the button ask
    // for its advert, and the second step brings the advert, so the button has to be off at both
    // checks before that.
    game.world.Step();  // the service starts: the button loads
    EXPECT_TRUE(AdsInitializer::Instance->m_bInitializationComplete);
    EXPECT_FALSE(game.ButtonOf("Reward").interactable);
    game.world.Step();  // the advert is ready
    EXPECT_TRUE(game.ButtonOf("Reward").interactable);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. A list of one line does without them.
    EXPECT_EQ(Infos(), (Lines{"initializing not completed", "Loading Ad: rewarded-offline",
                              "Ad Loaded: rewarded-offline"}));

    // A button that wakes after the start loads at once, without waiting.
    game.world.ClearLog();
    // The roots are built by a lambda that is called on the spot, since an initializer list would
    // have to copy the unique_ptr entries.
    game.world.GetEngine().Adopt([] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(RewardButton("Late"));
        return roots;
    }());
    // No step is taken between Adopt and this check, so the load request must come from the waking
    // itself. A button that waited would have logged "initializing not completed" instead.
    EXPECT_EQ(Infos(), Lines{"Loading Ad: rewarded-offline"});
}

TEST(RewardedAdsButton, GrantsOneRewardForAnAdvertWatchedToTheEndAndNoneForASkippedOne) {
    struct Case {
        engine::AdsShowCompletionState state;
        int rewards;
    };
    const Case cases[] = {{engine::AdsShowCompletionState::Completed, 1},
                          {engine::AdsShowCompletionState::Skipped, 0},
                          {engine::AdsShowCompletionState::Unknown, 0}};
    for (const Case& c : cases) {
        // Each state needs a new game, because a button stays off for the rest of its scene once
        // its advert was shown.
        Game game;
        game.scenes.Add("map", MapScene);
        game.Load(0);
        int rewards = 0;
        // The subscription has to follow Load, as the button component does not exist before it.
        game.Rewarded("Reward").RewardCompleteAction.Subscribe([&rewards] { ++rewards; });
        game.world.Step();
        game.world.Step();
        ASSERT_TRUE(game.ButtonOf("Reward").interactable);
        // The outcome is chosen before the click, so it is in place whenever the service settles
        // how the advert ends.
        game.Ads().Settings().showState = c.state;
        game.ButtonOf("Reward").Click();
        EXPECT_FALSE(game.ButtonOf("Reward").interactable) << "off while the advert plays";
        game.ButtonOf("Reward").Click();  // a second press while it is off does nothing
        game.world.RunFor(0.5);
        EXPECT_EQ(rewards, c.rewards) << engine::ToString(c.state);
        EXPECT_EQ(game.Ads().ShowRequests(), 1);
        EXPECT_FALSE(game.ButtonOf("Reward").interactable) << "no second advert in this scene";
        // The comparison works both ways: the line must be there for Completed and must be absent
        // for Skipped and Unknown.
        EXPECT_EQ(game.world.Logged(LogLevel::Info, "Rewarded advert watched to the end: rewarded-offline"),
                  c.rewards == 1);
    }
}

TEST(RewardedAdsButton, AnAdvertOfAnotherUnitIsLoggedButDoesNotTurnTheButtonOn) {
    Game game;
    game.scenes.Add("map", [] {
        auto roots = MapScene();
        roots.push_back(RewardButton("Other", "rewarded-other"));
        return roots;
    });
    game.Load(0);
    // One step starts the service but leaves both loads unanswered. The button is still off here,
    // so if it were on after the direct call below, only that call could have done it.
    game.world.Step();
    // The second button's load answer reaches the first button as well: only its own unit turns it on.
    game.Rewarded("Reward").OnAdLoaded("rewarded-other");
    EXPECT_TRUE(game.world.Logged(LogLevel::Info, "Ad Loaded: rewarded-other"));
    EXPECT_FALSE(game.ButtonOf("Reward").interactable);
    game.world.Step();
    EXPECT_TRUE(game.ButtonOf("Reward").interactable);
    EXPECT_TRUE(game.ButtonOf("Other").interactable);
}

TEST(AdsGlue, FailuresAreOneInformationLineEachAndTheButtonStaysOff) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*set)(OfflineAdsService::Outcome&);
        const char* line;
    };
    const Case cases[] = {
        {"start", [](OfflineAdsService::Outcome& o) { o.initializationFails = true; },
         "The advert service could not start: InternalError - the offline advert service did not start"},
        {"load", [](OfflineAdsService::Outcome& o) { o.loadFails = true; },
         "Error loading Ad Unit rewarded-offline: NoFill - no advert to offer"},
        {"show", [](OfflineAdsService::Outcome& o) { o.showFails = true; },
         "Error showing Ad Unit rewarded-offline: InternalError - the advert could not be played"},
    };
    for (const Case& c : cases) {
        Game game;
        // The setting has to come before Load, since loading the scene already asks the service to
        // start and the "start" case must fail that very request.
        c.set(game.Ads().Settings());
        game.scenes.Add("map", MapScene);
        game.Load(0);
        game.world.RunFor(0.2);
        // In the "start" and "load" cases the button is off and the click has no effect. In the
        // "show" case the advert did load, and this click leads to the failure.
        game.ButtonOf("Reward").Click();  // nothing to click unless the advert loaded
        game.world.RunFor(0.2);
        EXPECT_TRUE(game.world.Logged(LogLevel::Info, c.line)) << c.what << "\n" << game.world.Problems();
        EXPECT_FALSE(game.ButtonOf("Reward").interactable) << c.what;
        // An advert that fails is reported at information level and must not turn up among the
        // problems of the world.
        EXPECT_EQ(game.world.Problems(), "") << c.what;
    }

    // No support on the device: the initializer does not even ask.
    Game unsupported;
    unsupported.Ads().Settings().supported = false;
    unsupported.scenes.Add("map", MapScene);
    unsupported.Load(0);
    unsupported.world.RunFor(0.2);
    EXPECT_EQ(unsupported.Ads().InitializeRequests(), 0);
    EXPECT_FALSE(unsupported.ButtonOf("Reward").interactable);
}

TEST(AdsInitializer, ASecondOneInTheSceneIsRemovedAndItsStartIsSkippedOnceTheServiceRuns) {
    Game game;
    game.scenes.Add("map", [] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(Initializer());
        roots.push_back(Initializer("7654321"));
        return roots;
    });
    game.Load(0);
    EXPECT_TRUE(game.world.Logged(LogLevel::Error, "multiple instances of AdsInitializer"));
    // The service had not started yet when the second asked, so both asked.
    EXPECT_EQ(game.Ads().InitializeRequests(), 2);
    game.world.Step();
    // Both roots are called "Ads", so the second is taken by its index, while Find("Ads") below is
    // relied on to give the first.
    Object& second = *game.world.GetEngine().ActiveScene().Roots()[1];
    EXPECT_EQ(second.GetComponent<AdsInitializer>(), nullptr) << "the component only is removed";
    EXPECT_TRUE(AdsInitializer::Instance.Is(*game.Find("Ads").GetComponent<AdsInitializer>()));

    // Once it runs, a further copy is removed and asks for nothing.
    game.world.GetEngine().Adopt([] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(Initializer());
        return roots;
    }());
    // The count is still the 2 from the scene load, so the adopted copy added no request.
    EXPECT_EQ(game.Ads().InitializeRequests(), 2);
}

TEST(AdsInitializer, OneInALaterSceneCountsTheRunningServiceAsStartedSoItsButtonsWork) {
    Game game;
    game.scenes.Add("map", MapScene);
    game.scenes.Add("level", MapScene);
    game.Load(0);
    game.world.RunFor(0.1);
    ASSERT_TRUE(game.ButtonOf("Reward").interactable);

    game.world.GetEngine().LoadScene(1);
    game.world.Step();
    // Clearing the log after the visit to "level" makes the later check for "initializing not
    // completed" cover the return to scene 0 alone.
    game.world.ClearLog();
    game.world.GetEngine().LoadScene(0);
    game.world.Step();
    EXPECT_TRUE(AdsInitializer::Instance->m_bInitializationComplete);
    EXPECT_EQ(game.Ads().InitializeRequests(), 1) << "the service is started once for the whole run";
    EXPECT_FALSE(game.world.Logged(LogLevel::Info, "initializing not completed"));
    game.world.RunFor(0.1);
    EXPECT_TRUE(game.ButtonOf("Reward").interactable) << "the button of the later scene offers its advert";

    int rewards = 0;
    // This is a new button object built by the last load, so it needs its own subscription.
    game.Rewarded("Reward").RewardCompleteAction.Subscribe([&rewards] { ++rewards; });
    game.ButtonOf("Reward").Click();
    game.world.RunFor(0.1);
    EXPECT_EQ(rewards, 1);
}

TEST(AdsInitializer, ALaterInitializerTellsButtonsThatWaitedOnIt) {
    // The start is still on its way when the first scene is left; the next scene's initializer asks
    // again, and its buttons load when that answer comes.
    Game game;
    // A slower answer keeps the start pending while the scenes change. No step is taken between
    // the first load and the request for the second scene.
    game.Ads().Settings().answerFrames = 3;
    game.scenes.Add("map", MapScene);
    game.scenes.Add("level", MapScene);
    game.Load(0);
    game.world.GetEngine().LoadScene(1);
    game.world.Step();
    game.world.RunFor(0.2);
    EXPECT_TRUE(AdsInitializer::Instance->m_bInitializationComplete);
    EXPECT_TRUE(game.ButtonOf("Reward").interactable);
}

TEST(RewardedAdsButton, ADestroyedButtonIsNeverCalledBack) {
    enum class When { BeforeTheStart, BeforeTheLoadAnswer, WhileTheAdvertPlays };
    for (const When when : {When::BeforeTheStart, When::BeforeTheLoadAnswer, When::WhileTheAdvertPlays}) {
        Game game;
        game.scenes.Add("map", MapScene);
        game.Load(0);
        int rewards = 0;
        game.Rewarded("Reward").RewardCompleteAction.Subscribe([&rewards] { ++rewards; });
        // The three moments differ in the steps taken before the destruction: none leaves the
        // start pending, one leaves the load pending, and two with a click leave the advert
        // playing.
        if (when != When::BeforeTheStart) game.world.Step();
        if (when == When::WhileTheAdvertPlays) {
            game.world.Step();
            game.ButtonOf("Reward").Click();
        }
        engine::Destroy(game.Find("Reward"));
        // This step lets the destruction go through, and the log is cleared after it, so that only
        // lines from later answers count. The half second that follows gives the pending answer
        // time to arrive.
        game.world.Step();
        game.world.ClearLog();
        game.world.RunFor(0.5);
        EXPECT_EQ(Infos(), Lines{}) << static_cast<int>(when);
        EXPECT_EQ(rewards, 0) << static_cast<int>(when);
        EXPECT_EQ(game.world.Problems(), "") << static_cast<int>(when);
        // The button must also have left the initializer's list of subscribers, whichever moment
        // it was destroyed at.
        EXPECT_EQ(AdsInitializer::Instance->InitializationCompleteAction.Count(), 0u)
            << static_cast<int>(when);
    }
}

TEST(RewardedAdsButton, WithoutAButtonOrAnInitializerSaysWhatIsMissing) {
    Game game;
    game.scenes.Add("bare", [] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(RewardButton("Orphan"));
        auto broken = Object::Make("Broken");
        // This object lacks both the button link and an initializer, and the message expected for
        // it is the one about the link.
        broken->AddComponent<RewardedAdsButton>();
        roots.push_back(std::move(broken));
        return roots;
    });
    game.Load(0);
    EXPECT_TRUE(game.world.Logged(
        LogLevel::Error,
        "RewardedAdsButton: there is no AdsInitializer in the scene, so no advert is offered"));
    EXPECT_TRUE(game.world.Logged(LogLevel::Error,
                                  "RewardedAdsButton: no _showAdButton is set, so no advert is offered"));
    EXPECT_FALSE(game.ButtonOf("Orphan").interactable);
}

}  // namespace
