// A rewarded-advert button wired in a scene file as a designer wires it, tapped by the player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VeskEngine/Adds/AdsEventEmitter.h"
#include "engine/ads/OfflineAdsService.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"

namespace {

using engine::LogLevel;

// The list is pasted into the JSON as it is, so `rewardList` must be a complete array with its
// brackets. With anchors and pivot at 0, the button covers x 100 to 300 and y 100 to 160. "Lonely"
// has an emitter but no RewardedAdsButton, which provokes the error the first test looks for.
std::string Scene(const std::string& rewardList) {
    return R"({"objects": [
  {"name": "Ads", "components": [{"type": "AdsInitializer", "_androidGameId": "5550123", "_testMode": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Reward", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 60]},
       {"type": "Image"}, {"type": "Button"},
       {"type": "RewardedAdsButton", "_showAdButton": {"object": "Canvas/Reward", "component": "Button"},
        "_androidAdUnitId": "map-stars"},
       {"type": "AdsEventEmitter", "_events": )" +
           rewardList + R"(}]},
    {"name": "Lonely", "components": [{"type": "AdsEventEmitter"}]}]}]})";
}

// `files` must be declared before `loader`, which is built from it. `world` comes last and so is
// destroyed first, while the loader its engine uses still exists.
struct Map {
    explicit Map(const std::string& rewardList)
        : files(std::make_shared<engine::MemoryContent>()), loader(files) {
        engine::Input::SetScreenSize(800, 600);
        files->Add("build.json", R"({"scenes": ["scenes/map"]})");
        files->Add("scenes/map.json", Scene(rewardList));
        // False is the good result here. The list has to be read before scene index 0 can be
        // resolved below.
        EXPECT_FALSE(loader.LoadBuildList());
        world.GetEngine().SetSceneSource(&loader);
        std::string error;
        // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(world.LoadScene(0, error)) << error;
    }
    // The point (150, 130) lies inside the button's rectangle. Press and release each get their
    // own step, so that they fall in different frames.
    void Tap() {
        world.PointerDown({150.0f, 130.0f});
        world.Step();
        world.PointerUp({150.0f, 130.0f});
        world.Step();
    }
    engine::Button& Button() {
        return *world.GetEngine().ActiveScene().Find("Canvas/Reward")->GetComponent<engine::Button>();
    }

    std::shared_ptr<engine::MemoryContent> files;
    engine::ContentLoader loader;
    engine::testing::World world;
};

TEST(AdsEventEmitter, RunsTheRewardListOnceWhenThePlayerWatchesTheAdvertToTheEnd) {
    Map map(R"([{"type": "DebugLogEvent", "_logString": "reward granted"}])");
    EXPECT_TRUE(map.world.Logged(LogLevel::Error,
                                 "AdsEventEmitter: there is no RewardedAdsButton on Lonely, so no "
                                 "reward is given"));
    EXPECT_EQ(engine::OfflineAdsService::Get().GameId(), "5550123");
    EXPECT_FALSE(engine::OfflineAdsService::Get().TestMode());
    map.world.RunFor(0.1);
    ASSERT_TRUE(map.Button().interactable);
    EXPECT_TRUE(map.world.Logged(LogLevel::Info, "Ad Loaded: map-stars"));
    map.Tap();
    map.world.RunFor(0.1);
    EXPECT_TRUE(map.world.Logged(LogLevel::Info, "reward granted"));
    EXPECT_FALSE(map.Button().interactable);

    // Tapping again grants nothing more.
    map.world.ClearLog();
    // The button was switched off by the first advert, so this tap starts no other one and the
    // reward list stays unused.
    map.Tap();
    map.world.RunFor(0.1);
    EXPECT_FALSE(map.world.Logged(LogLevel::Info, "reward granted"));
}

TEST(AdsEventEmitter, ARewardListWithAnEmptySlotIsRefusedWhole) {
    // The empty slot comes second on purpose: the entry before it is sound, yet it must not run
    // either, so the list has to be checked before its first entry is executed.
    Map map(R"([{"type": "DebugLogEvent", "_logString": "reward granted"}, null])");
    map.world.RunFor(0.1);
    map.Tap();
    map.world.RunFor(0.1);
    EXPECT_TRUE(map.world.Logged(LogLevel::Error, "Event is null for Reward"));
    EXPECT_FALSE(map.world.Logged(LogLevel::Info, "reward granted"));
}

}  // namespace
