// The shipped first level from empty preferences, played through the pointer with its first-time
// tutorial: the welcome is tapped away behind the start panel, the pool step goes on by its real-time
// timer while the game is paused, a sleeping step waits for the second wave, the barracks step for a
// trained soldier, the stationing step for a soldier on a figure, and the last tap ends it and saves it.
// The wave counter and the wave strip follow the waves. A second start skips the tutorial.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/hints/HighlightComponent.h"
#include "battle/pool/PoolSoldier.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/tutorial/TutorialComponent.h"
#include "frontend/waves/WaveContentObjScript.h"

namespace {

using engine::Object;
using engine::Vector2;
using engine::testing::World;

constexpr double kFrame = 0.25;
constexpr const char* kTutorial = "Canvas/Level 1 Tutorial";

class Level {
public:
    Level() {
        engine::Input::SetScreenSize(1280, 720);
        std::string error;
        EXPECT_TRUE(world.OpenContent(World::ShippedContent(), error)) << error;
    }
    ~Level() { engine::Input::Reset(); }

    void Load() {
        std::string error;
        EXPECT_TRUE(world.LoadScene(1, error)) << error;
        world.Step(kFrame);
    }
    Object& Find(std::string_view path) {
        Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    Vector2 ScreenPoint(std::string_view path) {
        Object& object = Find(path);
        if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
        return engine::Camera::Main()->WorldToScreenPoint(object.GetTransform().Position());
    }
    void Click(std::string_view path) {
        const Vector2 at = ScreenPoint(path);
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }
    std::string Text(std::string_view path) { return Find(path).GetComponent<engine::Text>()->text; }
    /// The tutorial's header as the player reads it, or "(hidden)".
    std::string Step() {
        if (!Find(std::string(kTutorial) + "/UI").ActiveInHierarchy()) return "(hidden)";
        return Text(std::string(kTutorial) + "/UI/Panel/Header");
    }
    /// The wave strip's icons: picture and count.
    std::vector<std::string> Strip() {
        std::vector<std::string> out;
        for (const auto& child : Find("Canvas/Wave Strip").Children()) {
            if (child->IsBeingDestroyed()) continue;
            const auto* icon = child->GetComponent<frontend::WaveContentObjScript>();
            out.push_back((icon->_image->sprite ? icon->_image->sprite->Name() : "(none)") + " x" +
                          icon->_text->text);
        }
        return out;
    }
    /// Runs until `done` holds, at most `seconds` of real time; whether it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    World world;
};

TEST(TutorialScenario, TheFirstVisitTeachesTheLoopOnceAndTheWaveDisplayFollowsTheWaves) {
    Level level;
    level.Load();
    // Behind the start panel, time stopped: the welcome, the counter and the first icon of wave 0 (the
    // normal mode brings one and a half times the level's counts).
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(level.Step(), "Hold the ford");
    EXPECT_EQ(level.Text(std::string(kTutorial) + "/UI/Panel/Prompt"), "Tap here to go on");
    EXPECT_EQ(level.Text("Canvas/Wave Counter"), "1 / 2");
    EXPECT_EQ(level.Strip(), (std::vector<std::string>{"raider x3"}));

    level.Click(std::string(kTutorial) + "/UI/Panel");
    EXPECT_EQ(level.Step(), "Your villagers");
    EXPECT_EQ(level.Text(std::string(kTutorial) + "/UI/Panel/Prompt"), "") << "a timer step has no prompt";
    level.world.RunFor(3.5, kFrame);
    EXPECT_EQ(level.Step(), "Your villagers");
    EXPECT_EQ(level.Strip().size(), 1u) << "the strip waits while the game is paused";
    level.world.RunFor(0.5, kFrame);
    EXPECT_EQ(level.Step(), "(hidden)") << "4 s of real time at time scale 0: asleep until the next wave";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    level.Click("Canvas/Start Panel/Start");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    level.world.RunFor(0.25, kFrame);
    EXPECT_EQ(level.Strip().size(), 1u);
    level.world.RunFor(0.25, kFrame);
    EXPECT_EQ(level.Strip(), (std::vector<std::string>{"raider x3", "brute x2"}))
        << "the second entry half a second of game time after the first";

    // Wave 0 has sent its three: wave 1 is announced, the strip starts over and the tutorial wakes.
    ASSERT_TRUE(level.RunUntil([&] { return level.Text("Canvas/Wave Counter") == "2 / 2"; }, 30.0));
    EXPECT_EQ(level.Step(), "Train a soldier");
    EXPECT_EQ(level.Strip(), (std::vector<std::string>{"brute x3"}));
    level.world.RunFor(0.5, kFrame);
    EXPECT_EQ(level.Strip(), (std::vector<std::string>{"brute x3", "raider x2"}));

    // A villager comes, the crossbow barracks trains it: the stationing step.
    ASSERT_TRUE(level.RunUntil(
        [&] {
            return level.Find("Canvas/Pool Row/Slot 0")
                       .GetComponent<battle::PoolSoldier>()
                       ->ActiveSoldier() &&
                   level.Find("Canvas/Pool Row/Slot 0")
                           .GetComponent<battle::PoolSoldier>()
                           ->ActiveSoldier()
                           ->Name() == "villager";
        },
        20.0));
    level.Click("Barracks/Crossbow Barracks");
    EXPECT_EQ(level.Step(), "Train a soldier") << "training takes its time";
    ASSERT_TRUE(level.RunUntil([&] { return level.Step() == "Station the soldier"; }, 20.0));
    level.Click("Defence/Hill Tower");
    EXPECT_EQ(level.Step(), "Here come the waves");
    EXPECT_EQ(level.world.Prefs().GetInt("Level 1 Tutorial", 0), 0);
    level.Click(std::string(kTutorial) + "/UI/Panel");
    EXPECT_EQ(level.Step(), "(hidden)");
    EXPECT_EQ(level.world.Prefs().GetInt("Level 1 Tutorial", 0), 1);
    EXPECT_EQ(level.world.Problems(), "");

    // The next start, after a restart of the game: no step, the hints point at the pool's clock instead.
    level.world.ReopenPrefs();
    level.world.GetEngine().LoadScene(1);
    level.world.Step(kFrame);
    level.world.Step(kFrame);
    EXPECT_EQ(level.Step(), "(hidden)");
    EXPECT_TRUE(level.Find("Canvas/Time Marker").GetComponent<battle::HighlightComponent>()->IsPulsing())
        << "the already-done list ran";
    level.Click(std::string(kTutorial) + "/UI/Panel");
    EXPECT_EQ(level.Step(), "(hidden)");
    EXPECT_EQ(level.Text("Canvas/Wave Counter"), "1 / 2");
}

}  // namespace
