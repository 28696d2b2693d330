// The designer's emitters of the shipped first level, as a player meets them: a barracks the pointer comes
// over shows its hint, the start button points at the pool's clock and the buy controls, a mark shows while
// raiders stand at the ford before the keep, and the keep's health bar turns its warning colour below 35 %.
#include <gtest/gtest.h>

#include "battle/units/BaseUnit.h"
#include "battledata/Damage.h"
#include "engine/ui/Image.h"
#include "tests/scenarios/ShippedPlay.h"

namespace {

constexpr double kFrame = 0.25;

class Level : public scenarios::ShippedPlay {
public:
    Level() : ShippedPlay(kFrame) {
        if (Open(1)) world.Step(kFrame);
    }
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
