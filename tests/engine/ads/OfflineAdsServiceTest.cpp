/*
 * Steps the offline advert service frame by frame and compares its answers, written down as text
 * lines by a listening component, with the expected conversation. A request is answered in a later
 * world step, never inside the call, so the usual order is initialise, step, load, step, show, and
 * then one step for the start and one for the end. The service is reached through a global
 * accessor, while each test or table case builds its own rig and counts on a service that has not
 * been started. Failures are provoked through the service's settings, which must be changed before
 * the request they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/OfflineAdsService.h"
#include "engine/testing/World.h"
#include "tests/engine/ads/AdsJournal.h"

namespace {

using engine::AdsShowCompletionState;
using engine::OfflineAdsService;
using engine::testing::AdsJournal;
using Lines = std::vector<std::string>;

// The world must stay declared ahead of the journal: members are initialised in declaration order,
// and the journal is a component created in that world. Both references are borrowed, the journal
// from the world and the service from its global accessor.
struct Rig {
    Rig() : journal(world.Create("Listener").AddComponent<AdsJournal>()), ads(OfflineAdsService::Get()) {}
    engine::testing::World world;
    AdsJournal& journal;
    OfflineAdsService& ads;
};

TEST(OfflineAdsService, StartsLoadsAndPlaysAnAdvertWithEachAnswerInALaterFrame) {
    Rig rig;
    EXPECT_TRUE(rig.ads.IsSupported());
    EXPECT_FALSE(rig.ads.IsInitialized());
    rig.ads.Initialize("1234567", true, rig.journal);
    EXPECT_EQ(rig.journal.lines, Lines{}) << "no answer inside the call";
    EXPECT_FALSE(rig.ads.IsInitialized());
    // The service becomes initialised in the same step that delivers the answer, not when the
    // request is made.
    rig.world.Step();
    EXPECT_EQ(rig.journal.lines, Lines{"init complete"});
    EXPECT_TRUE(rig.ads.IsInitialized());
    EXPECT_EQ(rig.ads.GameId(), "1234567");
    EXPECT_TRUE(rig.ads.TestMode());

    rig.ads.Load("rewarded-offline", rig.journal);
    rig.world.Step();
    rig.ads.Show("rewarded-offline", rig.journal);
    // The service counts as showing from the call on, a frame before the listener hears of the
    // start. The two steps below bring the start and then the completion.
    EXPECT_TRUE(rig.ads.IsShowing());
    rig.world.Step();
    rig.world.Step();
    EXPECT_FALSE(rig.ads.IsShowing());
    EXPECT_EQ(rig.journal.lines,
              (Lines{"init complete", "loaded rewarded-offline", "show start rewarded-offline",
                     "show complete rewarded-offline Completed"}));

    // A loaded advert plays once.
    rig.ads.Show("rewarded-offline", rig.journal);
    // The show above used up the single load, so this one is refused, and the refusal takes a
    // frame like any other answer.
    rig.world.Step();
    EXPECT_EQ(rig.journal.lines.back(),
              "show failed rewarded-offline NotReady no advert of this unit is loaded");
}

TEST(OfflineAdsService, RefusesWhatAnAdvertNetworkWouldRefuse) {
    // The action is a plain function pointer, so its lambda can capture nothing and gets the rig
    // as an argument.
    struct Case {
        const char* what;
        void (*act)(Rig&);
        const char* answer;
    };
    const Case cases[] = {
        {"unsupported device",
         [](Rig& r) {
             r.ads.Settings().supported = false;
             r.ads.Initialize("1234567", false, r.journal);
         },
         "init failed Unsupported adverts are not supported here"},
        {"empty game id", [](Rig& r) { r.ads.Initialize("", false, r.journal); },
         "init failed InvalidArgument the game id is empty"},
        {"start fails",
         [](Rig& r) {
             r.ads.Settings().initializationFails = true;
             r.ads.Initialize("1234567", false, r.journal);
         },
         "init failed InternalError the offline advert service did not start"},
        {"load before start", [](Rig& r) { r.ads.Load("unit", r.journal); },
         "load failed unit NotInitialized the advert service is not initialised"},
        {"show before start", [](Rig& r) { r.ads.Show("unit", r.journal); },
         "show failed unit NotInitialized the advert service is not initialised"},
    };
    for (const Case& c : cases) {
        // A new world and an empty journal per case let the comparison with a one-line list also
        // prove that no second answer came.
        Rig rig;
        c.act(rig);
        rig.world.Step();
        EXPECT_EQ(rig.journal.lines, Lines{c.answer}) << c.what;
        EXPECT_FALSE(rig.ads.IsInitialized()) << c.what;
    }

    // These cases need a running service. The two spaces in the first expected answer surround the
    // empty unit id, which the journal writes between "load failed" and the error kind.
    const Case started[] = {
        {"empty unit", [](Rig& r) { r.ads.Load("", r.journal); },
         "load failed  InvalidArgument the ad unit id is empty"},
        {"no fill",
         [](Rig& r) {
             r.ads.Settings().loadFails = true;
             r.ads.Load("unit", r.journal);
         },
         "load failed unit NoFill no advert to offer"},
        {"show of a unit never loaded", [](Rig& r) { r.ads.Show("other", r.journal); },
         "show failed other NotReady no advert of this unit is loaded"},
    };
    for (const Case& c : started) {
        Rig rig;
        rig.ads.Initialize("1234567", false, rig.journal);
        rig.world.Step();
        // Drops "init complete", leaving the answer of the case as the sole line to compare.
        rig.journal.lines.clear();
        c.act(rig);
        rig.world.Step();
        EXPECT_EQ(rig.journal.lines, Lines{c.answer}) << c.what;
    }
}

TEST(OfflineAdsService, EndsAShowAsTheTestSetsIt) {
    const AdsShowCompletionState states[] = {
        AdsShowCompletionState::Completed, AdsShowCompletionState::Skipped, AdsShowCompletionState::Unknown};
    for (const AdsShowCompletionState state : states) {
        Rig rig;
        rig.ads.Initialize("1234567", false, rig.journal);
        rig.world.Step();
        // Loading a unit that is already requested is no error: both requests get their own
        // "loaded" line.
        rig.ads.Load("unit", rig.journal);
        rig.ads.Load("unit", rig.journal);
        rig.world.Step();
        rig.ads.Settings().showState = state;
        // The first call makes the service busy at once, so the second is refused although the
        // advert has not started yet. The refusal lands in the journal between the start and the
        // end of the first show, which it does not disturb.
        rig.ads.Show("unit", rig.journal);
        rig.ads.Show("unit", rig.journal);  // one plays at a time
        rig.world.Step();
        rig.world.Step();
        EXPECT_EQ(rig.journal.lines, (Lines{"init complete", "loaded unit", "loaded unit", "show start unit",
                                            "show failed unit AlreadyShowing another advert is playing",
                                            "show complete unit " + std::string(engine::ToString(state))}));
    }

    Rig failing;
    failing.ads.Initialize("1234567", false, failing.journal);
    failing.world.Step();
    failing.ads.Load("unit", failing.journal);
    failing.world.Step();
    // Set after a successful load, so the failure comes from playing and not from a missing
    // advert. Afterwards the service must no longer count as showing.
    failing.ads.Settings().showFails = true;
    failing.ads.Show("unit", failing.journal);
    failing.world.Step();
    EXPECT_EQ(failing.journal.lines.back(), "show failed unit InternalError the advert could not be played");
    EXPECT_FALSE(failing.ads.IsShowing());
}

TEST(OfflineAdsService, AnswersWaitTheFramesTheTestSets) {
    Rig rig;
    // With 3 frames to wait, two steps stay silent and the third brings the answer.
    rig.ads.Settings().answerFrames = 3;
    rig.ads.Initialize("1234567", false, rig.journal);
    rig.world.Step();
    rig.world.Step();
    EXPECT_EQ(rig.journal.lines, Lines{});
    rig.world.Step();
    EXPECT_EQ(rig.journal.lines, Lines{"init complete"});
}

TEST(OfflineAdsService, NeverAnswersAListenerThatIsGoneOrGoing) {
    Rig rig;
    Lines heard;
    // Gone: removed in the frame before its answer comes.
    auto& gone = rig.world.Create("Gone").AddComponent<AdsJournal>();
    // The component's own list would die with it, so its answers go to a list the test can still
    // read afterwards.
    gone.sink = &heard;
    // Two frames leave room for the removal: the component goes in the first step and its answer
    // falls due in the second.
    rig.ads.Settings().answerFrames = 2;
    rig.ads.Initialize("1234567", false, gone);
    engine::Destroy(gone);
    rig.world.Step();
    rig.world.Step();
    EXPECT_EQ(heard, Lines{});
    EXPECT_TRUE(rig.ads.IsInitialized()) << "the service started all the same";

    // Going: its object's destruction is pending when the answer comes.
    auto& going = rig.world.Create("Going").AddComponent<AdsJournal>();
    going.sink = &heard;
    rig.ads.Settings().answerFrames = 1;
    rig.ads.Load("unit", going);
    // The same load requested by a living listener shows that the dead one is skipped without
    // holding up the others. This journal has no "init complete", because that answer was meant
    // for the removed component.
    rig.ads.Load("unit", rig.journal);
    // Destroys the whole object, where the case above removed just the component. With a wait of
    // one frame, the answer falls due while the destruction is still pending.
    engine::Destroy(going.GetObject());
    rig.world.Step();
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(rig.journal.lines, Lines{"loaded unit"});
    EXPECT_EQ(rig.world.Problems(), "");
}

}  // namespace
