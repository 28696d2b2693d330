// The designer's general tools as the shipped content uses them: the map's rewarded advert that grants a
// star, the watcher that marks the upgrades button when the stars rise, bolts that leave an impact that
// goes again, the third level's varied scenery, the chance of a crash when a gate breaks, and the free
// camera of the third level that moves with the keys and the pointer and still lets a tap reach a figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/GateUnit.h"
#include "campaign/ProgressionManager.h"
#include "engine/ads/OfflineAdsService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/scenarios/ShippedPlay.h"

namespace {

using engine::Object;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 0.0625;  // sums of sixteenths are exact
constexpr int kMap = 0;
constexpr int kLevel3 = 3;

/// One shipped scene on a fresh world, played through the pointer and the keys.
class Game : public scenarios::ShippedPlay {
public:
    explicit Game(int buildIndex, std::uint64_t seed = 1) : ShippedPlay(kFrame, seed) {
        if (Open(buildIndex)) world.Step(kFrame);
    }
};

[[nodiscard]] Vector3 CameraAt() {
    return engine::Camera::Main()->GetTransform().Position();
}

// ---------------------------------------------------------------------------------------------------
// The map's advert

TEST(PeripheryScenario, TheMapsAdvertButtonGrantsAStarOnlyForAnAdvertWatchedToTheEnd) {
    struct Case {
        const char* name;
        engine::AdsShowCompletionState ending;
        const char* label;  // the star label afterwards
        bool marked;        // the upgrades button's mark shows
    };
    const Case cases[] = {
        {"watched to the end", engine::AdsShowCompletionState::Completed, "1", true},
        {"closed early", engine::AdsShowCompletionState::Skipped, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game map(kMap);
        ASSERT_TRUE(map.loaded);
        EXPECT_EQ(engine::OfflineAdsService::Get().GameId(), "gatewatch-offline");
        EXPECT_EQ(map.Text("Canvas/Advert/Label"), "Advert: +1 \u2605");
        EXPECT_EQ(map.Text("Canvas/Stars/Count"), "0");
        EXPECT_FALSE(map.Shown("Canvas/Upgrades/New Mark"));
        map.Frames(2);
        ASSERT_TRUE(map.Get<engine::Button>("Canvas/Advert").interactable) << "the advert is ready";

        engine::OfflineAdsService::Get().Settings().showState = c.ending;
        const long starUps = Game::Heard("star-up");
        map.Click("Canvas/Advert");
        map.Frames(2);
        EXPECT_EQ(map.Text("Canvas/Stars/Count"), c.label);
        EXPECT_EQ(map.Shown("Canvas/Upgrades/New Mark"), c.marked);
        EXPECT_EQ(Game::Heard("star-up") - starUps, c.marked ? 1 : 0);
        EXPECT_FALSE(map.Get<engine::Button>("Canvas/Advert").interactable) << "one advert per visit";

        // A second click on the spent button gives nothing more.
        map.Click("Canvas/Advert");
        map.Frames(2);
        EXPECT_EQ(map.Text("Canvas/Stars/Count"), c.label);
        EXPECT_EQ(engine::OfflineAdsService::Get().ShowRequests(), 1);
        EXPECT_EQ(map.world.Problems(), "");
    }
}

TEST(PeripheryScenario, TheGrantedStarIsSavedAndCountedOnceWhenTheMapLoadsAgain) {
    Game map(kMap);
    ASSERT_TRUE(map.loaded);
    map.Frames(2);
    map.Click("Canvas/Advert");
    map.Frames(2);
    ASSERT_EQ(map.Text("Canvas/Stars/Count"), "1");
    map.Frames(1);  // the frame's end commits the store
    EXPECT_EQ(map.world.Prefs().GetInt("GlobalSettings_NonLevelStars"), 1);

    // The map again, as the way back from a level brings it: the kept star economy shows the star once,
    // and the new map's advert button works again.
    std::string error;
    ASSERT_TRUE(map.world.LoadScene(kMap, error)) << error;
    map.Frames(3);
    EXPECT_EQ(map.Text("Canvas/Stars/Count"), "1");
    ASSERT_TRUE(map.Get<engine::Button>("Canvas/Advert").interactable);
    map.Click("Canvas/Advert");
    map.Frames(2);
    EXPECT_EQ(campaign::ProgressionManager::Instance->iStarsToInvest(), 2);
    EXPECT_EQ(map.Text("Canvas/Stars/Count"), "2");
    EXPECT_EQ(map.world.Problems(), "");
}

// ---------------------------------------------------------------------------------------------------
// The star watcher

TEST(PeripheryScenario, StarsGrantedFromAnywhereMarkTheUpgradesButtonUntilThePlayerOpensThem) {
    Game map(kMap);
    ASSERT_TRUE(map.loaded);
    const long starUps = Game::Heard("star-up");
    campaign::ProgressionManager::Instance->AddNonLevelStars(3);
    map.Frames(1);
    EXPECT_EQ(map.Text("Canvas/Stars/Count"), "3") << "the watcher refreshes the label";
    EXPECT_TRUE(map.Shown("Canvas/Upgrades/New Mark"));
    EXPECT_EQ(Game::Heard("star-up") - starUps, 1);

    map.Click("Canvas/Upgrades");
    EXPECT_TRUE(map.Shown("Canvas/Upgrades Panel"));
    EXPECT_FALSE(map.Shown("Canvas/Upgrades/New Mark"));

    // Spending is not a grant: the mark stays away.
    map.Click("Canvas/Upgrades Panel/Window/Cards/Heal/Buy");
    EXPECT_EQ(map.Text("Canvas/Stars/Count"), "2");
    EXPECT_FALSE(map.Shown("Canvas/Upgrades/New Mark"));
    EXPECT_EQ(map.world.Problems(), "");
}

// ---------------------------------------------------------------------------------------------------
// The third level

/// The third level, started from its start panel.
class Level3 : public Game {
public:
    explicit Level3(std::uint64_t seed = 1) : Game(kLevel3, seed) {
        if (!loaded) return;
        Click("Canvas/Start Panel/Start");
    }
};

TEST(PeripheryScenario, ABoltThatHitsLeavesAnImpactThatGoesAfterItsTime) {
    Level3 level;
    ASSERT_TRUE(level.loaded);
    constexpr double kLifetime = 0.3;  // the bolt's `_destroyAfterSec`
    struct Seen {
        engine::Ref<Object> impact;
        double first = 0.0;
        double goneAt = -1.0;
    };
    std::vector<Seen> seen;
    while (engine::Time::GameTime() < 90.0 && (seen.size() < 3 || seen.back().goneAt < 0.0)) {
        level.world.Step(kFrame);
        const double now = engine::Time::GameTime();
        for (Seen& s : seen)
            if (s.goneAt < 0.0 && !s.impact) s.goneAt = now;
        for (engine::SpriteRenderer* sprite :
             level.world.GetEngine().FindObjectsOfType<engine::SpriteRenderer>()) {
            Object& object = sprite->GetObject();
            if (object.Name() != "Bolt Impact") continue;
            if (std::none_of(seen.begin(), seen.end(),
                             [&](const Seen& s) { return s.impact.Get() == &object; }))
                seen.push_back({engine::Ref<Object>(&object), now});
        }
    }
    ASSERT_GE(seen.size(), 3u) << "the level's crossbows hit something";
    for (const Seen& s : seen) {
        if (s.goneAt < 0.0) continue;  // still showing when the loop ended
        const double shown = s.goneAt - s.first;
        EXPECT_GE(shown, kLifetime);
        EXPECT_LE(shown, kLifetime + kFrame) << "gone within a frame of its time";
    }
    ASSERT_GE(seen.front().goneAt, 0.0);
    EXPECT_EQ(level.world.Problems(), "");
}

/// Which child each piece of the third level's scenery shows, and at what size.
std::map<std::string, std::string> SceneryOf(std::uint64_t seed) {
    Game level(kLevel3, seed);
    std::map<std::string, std::string> out;
    if (!level.loaded) return out;
    engine::Transform& scenery = level.Find("Scenery").GetTransform();
    for (std::size_t i = 0; i < scenery.ChildCount(); ++i) {
        engine::Transform& piece = scenery.GetChild(i);
        std::string shown;
        for (std::size_t k = 0; k < piece.ChildCount(); ++k)
            if (piece.GetChild(k).GetObject().ActiveSelf())
                shown += (shown.empty() ? "" : "+") + piece.GetChild(k).GetObject().Name();
        const float scale = piece.LocalScale().x;
        out[piece.GetObject().Name()] = shown + " x" + std::to_string(std::lround(scale * 10.0f));
    }
    return out;
}

TEST(PeripheryScenario, TheThirdLevelsSceneryShowsOneVariedChildPerPieceTheSameForTheSameSeed) {
    const std::map<std::string, std::string> first = SceneryOf(7);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(SceneryOf(7), first) << "a seed replays its scenery";

    std::map<std::string, std::set<std::string>> shown;  // per piece, the children seen
    std::set<std::string> sizes;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const auto& [piece, look] : SceneryOf(seed)) {
            const std::string child = look.substr(0, look.find(' '));
            EXPECT_EQ(child.find('+'), std::string::npos) << piece << " shows one child: " << look;
            shown[piece].insert(child);
            sizes.insert(look.substr(look.find(' ') + 1));
        }
    }
    // Every piece shows each of its children in some game, at the sizes of its list.
    EXPECT_EQ(shown["North Grove"], (std::set<std::string>{"Birch", "Bush", "Oak", "Pine"}));
    EXPECT_EQ(shown["Causeway Rocks"], (std::set<std::string>{"Boulder", "Crag", "Stones"}));
    for (const auto& [piece, children] : shown) EXPECT_GE(children.size(), 3u) << piece;
    EXPECT_EQ(sizes, (std::set<std::string>{"x8", "x9", "x10", "x11", "x12"}));
}

TEST(PeripheryScenario, ABrokenGateSometimesCrashesAndAlwaysShakesTheCamera) {
    Level3 level;
    ASSERT_TRUE(level.loaded);
    battle::GateUnit& gate = level.Get<battle::GateUnit>("Gates/North Gate");
    const float restSize = engine::Camera::Main()->orthographicSize;
    const long before = Game::Heard("damage");
    constexpr int kBreaks = 40;
    for (int i = 0; i < kBreaks; ++i) gate.OnDestroyGate();
    const long crashes = Game::Heard("damage") - before;
    EXPECT_GT(crashes, 5) << "about half of the breaks crash";
    EXPECT_LT(crashes, kBreaks - 5);

    level.world.Step(kFrame);
    EXPECT_NE(engine::Camera::Main()->GetTransform().ZAngle(), 0.0f) << "the camera shakes";
    level.world.RunFor(1.0, kFrame);
    EXPECT_EQ(engine::Camera::Main()->GetTransform().ZAngle(), 0.0f);
    EXPECT_EQ(engine::Camera::Main()->orthographicSize, restSize);
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(PeripheryScenario,
     TheThirdLevelsCameraMovesWithTheKeysAndThePointerWithinItsBoundsAndTapsStillReachFigures) {
    Level3 level;
    ASSERT_TRUE(level.loaded);
    const Vector3 start = CameraAt();

    // The keys move it, up to its bounds and no further.
    // The window build gives the arrow keys as these axes.
    engine::Input::SetAxis("Horizontal", 1.0f);
    engine::Input::SetAxis("Vertical", 1.0f);
    level.world.RunFor(0.25, kFrame);
    EXPECT_GT(CameraAt().x, start.x);
    EXPECT_GT(CameraAt().y, start.y);
    level.world.RunFor(3.0, kFrame);
    EXPECT_FLOAT_EQ(CameraAt().x, 2.5f);
    EXPECT_FLOAT_EQ(CameraAt().y, 1.5f);
    engine::Input::SetAxis("Horizontal", 0.0f);
    engine::Input::SetAxis("Vertical", 0.0f);
    level.world.Step(kFrame);

    // A tap on a figure where the moved camera shows it still opens its popup, and leaves the camera.
    const Vector3 moved = CameraAt();
    level.Click("Defence/Crossing Tower");
    EXPECT_TRUE(level.Shown("Canvas/Popup/Remove")) << level.world.Problems();
    EXPECT_EQ(CameraAt().x, moved.x);
    EXPECT_EQ(CameraAt().y, moved.y);
    level.Click(Vector2{640.0f, 80.0f});  // an empty spot of the field closes it
    ASSERT_FALSE(level.Shown("Canvas/Popup/Remove"));

    // A drag to the right pulls the field along: the camera goes left, and the grabbed point stays put.
    const Vector2 from{700.0f, 360.0f};
    const Vector2 to{900.0f, 360.0f};
    level.world.PointerDown(from);
    level.world.Step(kFrame);
    for (int i = 1; i <= 4; ++i) {
        level.world.PointerMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
        level.world.Step(kFrame);
    }
    const float pulled = CameraAt().x;
    EXPECT_LT(pulled, moved.x);
    level.world.PointerUp(to);
    level.world.Step(kFrame);
    level.world.Step(kFrame);
    EXPECT_FLOAT_EQ(CameraAt().x, pulled);

    // Dragged far past the bounds, the camera settles back inside them once the pointer lets go.
    level.world.PointerDown({1200.0f, 360.0f});
    level.world.Step(kFrame);
    level.world.PointerMove({40.0f, 360.0f});
    level.world.Step(kFrame);
    level.world.PointerUp({40.0f, 360.0f});
    level.Frames(2);
    EXPECT_FLOAT_EQ(CameraAt().x, 2.5f);

    // A gate breaking shakes the moved camera in place: it is not pulled back to where the level began.
    const Vector3 before = CameraAt();
    level.Get<battle::GateUnit>("Gates/South Gate").OnDestroyGate();
    level.world.RunFor(1.0, kFrame);
    EXPECT_EQ(CameraAt().x, before.x);
    EXPECT_EQ(CameraAt().y, before.y);
    EXPECT_EQ(level.world.Problems(), "");
}

}  // namespace
