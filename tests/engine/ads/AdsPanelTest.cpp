// The window's advert: a full-screen panel over the game that counts down in real time and can be closed
// early, driven headless through the offline service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdsPanel.h"
#include "engine/ads/OfflineAdsService.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/engine/ads/AdsJournal.h"

namespace {

using engine::OfflineAdsService;
using engine::testing::AdsJournal;
using Lines = std::vector<std::string>;

struct PanelRig {
    explicit PanelRig(float seconds)
        : presenter(seconds), journal(world.Create("Listener").AddComponent<AdsJournal>()) {
        engine::Input::SetScreenSize(800, 600);
        OfflineAdsService& ads = OfflineAdsService::Get();
        ads.SetPresenter(&presenter);
        ads.Initialize("1234567", true, journal);
        world.Step();
        ads.Load("rewarded-offline", journal);
        world.Step();
        ads.Show("rewarded-offline", journal);
        world.Step();  // the show starts: the panel is up
    }
    ~PanelRig() { OfflineAdsService::Get().SetPresenter(nullptr); }

    engine::Object* Panel() { return world.GetEngine().KeptScene().Find("Advert"); }

    engine::testing::World world;
    engine::AdsPanelPresenter presenter;
    AdsJournal& journal;
};

TEST(AdsPanel, CoversTheScreenAndCountsDownInRealTimeToACompletedView) {
    PanelRig rig(3.0f);
    engine::Object* panel = rig.Panel();
    ASSERT_NE(panel, nullptr) << "kept across scene loads";
    EXPECT_GT(panel->GetComponent<engine::Canvas>()->sortingOrder, 1000);
    engine::Object* title = rig.world.GetEngine().KeptScene().Find("Advert/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Test advert");
    engine::Object* countdown = rig.world.GetEngine().KeptScene().Find("Advert/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 3 s");

    // The game is paused behind it: the advert goes on in real time.
    engine::Time::SetTimeScale(0.0f);
    rig.world.RunFor(1.5);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 2 s");
    EXPECT_EQ(rig.journal.lines.back(), "show start rewarded-offline");
    rig.world.RunFor(1.6);
    EXPECT_EQ(rig.journal.lines.back(), "show complete rewarded-offline Completed");
    rig.world.Step();
    EXPECT_EQ(rig.Panel(), nullptr) << "the panel goes when the advert ends";
    EXPECT_FALSE(OfflineAdsService::Get().IsShowing());
    engine::Time::SetTimeScale(1.0f);
}

TEST(AdsPanel, ClosingItEarlyIsNotACompletedView) {
    PanelRig rig(5.0f);
    rig.world.RunFor(1.0);
    // The close button sits in the top right corner, over the backdrop that swallows every other press.
    const engine::Vector2 close{800.0f - 90.0f, 600.0f - 40.0f};
    rig.world.PointerDown(close);
    rig.world.Step();
    rig.world.PointerUp(close);
    rig.world.Step();
    EXPECT_EQ(rig.journal.lines.back(), "show complete rewarded-offline Skipped");
    rig.world.Step();
    EXPECT_EQ(rig.Panel(), nullptr);
    rig.world.RunFor(5.0);
    EXPECT_EQ(rig.journal.lines.back(), "show complete rewarded-offline Skipped") << "it ends once";
}

}  // namespace
