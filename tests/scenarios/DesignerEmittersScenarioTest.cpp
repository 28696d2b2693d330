// The designer's emitters of the shipped first level, as a player meets them: a barracks the pointer comes
// over shows its hint, the start button points at the pool's clock and the buy controls, a mark shows while
// raiders stand at the ford before the keep, and the keep's health bar turns its warning colour below 35 %.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "battle/units/BaseUnit.h"
#include "battledata/Damage.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Object;
using engine::Vector2;
using engine::testing::World;

constexpr double kFrame = 0.25;

class Level {
public:
    Level() {
        engine::Input::SetScreenSize(1280, 720);
        std::string error;
        loaded = world.OpenContent(World::ShippedContent(), error) && world.LoadScene(1, error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) world.Step(kFrame);
    }
    ~Level() { engine::Input::Reset(); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    Object& Find(std::string_view path) {
        Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    bool Shown(std::string_view path) { return Find(path).ActiveInHierarchy(); }
    Vector2 ScreenPoint(std::string_view path) {
        Object& object = Find(path);
        if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
        return engine::Camera::Main()->WorldToScreenPoint(object.GetTransform().Position());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    void Click(std::string_view path) {
        const Vector2 at = ScreenPoint(path);
        world.PointerDown(at);
        world.Step(kFrame);
        world.PointerUp(at);
        world.Step(kFrame);
    }

    World world;
    bool loaded = false;
};

TEST(DesignerEmitters, TheHoveredBarracksAndTheStartButtonPointAtWhatToDo) {
    Level level;
    ASSERT_TRUE(level.loaded);
    level.Frames(5);  // the arrival pulses of the start are over
    ASSERT_FALSE(level.Shown("Canvas/Buy Marker"));
    level.Click("Canvas/Start Panel/Start");
    EXPECT_FALSE(level.Shown("Canvas/Start Panel"));
    EXPECT_TRUE(level.Shown("Canvas/Buy Marker"));
    EXPECT_TRUE(level.Shown("Canvas/Time Marker"));

    // Over the field (the start panel no longer covers it) a barracks answers the pointer.
    level.Frames(6);
    EXPECT_FALSE(level.Shown("Barracks/Crossbow Barracks/Hint"));
    level.world.PointerMove(level.ScreenPoint("Barracks/Crossbow Barracks"));
    level.Frames(1);
    EXPECT_TRUE(level.Shown("Barracks/Crossbow Barracks/Hint")) << "the barracks under the pointer";
    EXPECT_FALSE(level.Shown("Barracks/Swordsman Barracks/Hint"));
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(DesignerEmitters, TheFordMarkShowsWhileRaidersStandThereAndTheKeepsBarWarnsWhenItIsLow) {
    Level level;
    ASSERT_TRUE(level.loaded);
    level.Click("Canvas/Start Panel/Start");
    EXPECT_FALSE(level.Shown("Ford Alarm/Mark"));
    bool seen = false;
    for (int i = 0; i < 400 && !seen; ++i) {
        level.Frames(1);
        seen = level.Shown("Ford Alarm/Mark");
    }
    EXPECT_TRUE(seen) << "raiders reached the ford in the first 100 s";

    auto& keep = *level.Find("Keep").GetComponent<battle::BaseUnit>();
    const auto& bar = *level.Find("Keep/Health Bar").GetComponent<engine::Image>();
    ASSERT_GT(keep.Health(), 0);
    EXPECT_EQ(bar.color, (engine::Color{1, 1, 1, 1})) << "at " << keep.Health() << " health";
    // Down to a third of the keep's 60.
    (void)keep.RemoveHealth(battle::DamageMessage(keep.Health() - 20, battle::DamageKind::None), nullptr);
    level.Frames(1);
    EXPECT_EQ(bar.color, (engine::Color{1, 0.85f, 0.2f, 1})) << "at " << keep.Health() << " health";
}

}  // namespace
