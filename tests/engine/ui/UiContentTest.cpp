/*
 * Loads scenes from the test data folder through World and checks the UI components as they stand
 * afterwards. The first test reads back loaded fields, then drives a toggle, a slider and a
 * pointer press and compares the calls their wired lists made on a recorder, gathered in Heard().
 * The second expects a scene load to fail with a message that names the cause.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

std::filesystem::path Data() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

TEST(UiContent, AMenuLoadsWithItsWiredCalls) {
    World world;
    // Set before the load because the panel's expected rectangle depends on it: a margin of 10
    // pixels on each side of 800 by 600 leaves 780 by 580.
    Input::SetScreenSize(800, 600);
    Heard().clear();
    std::string error;
    ASSERT_TRUE(world.OpenContent(Data(), error)) << error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    Scene& scene = world.GetEngine().ActiveScene();

    EXPECT_EQ(scene.Find("Canvas")->GetComponent<Canvas>()->sortingOrder, 3);
    const auto* panel = scene.Find("Canvas/Panel")->GetComponent<RectTransform>();
    EXPECT_TRUE(panel->raycastTarget);
    EXPECT_EQ(panel->ScreenRect(), (Rect{10, 10, 780, 580}));

    auto* toggle = scene.Find("Canvas/Panel/Fast")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(true);
    auto* slider = scene.Find("Canvas/Panel/Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 10.0f) << "a loaded value out of range is clamped";
    slider->SetValue(4.4f);
    // Only the two setter calls are heard, so clamping during the load told no listener. 4.4
    // arrives as 4: this slider keeps whole numbers.
    EXPECT_EQ(Heard(), (Lines{"Wired.Flag(on)", "Wired.Amount(4.000000)"}));

    Heard().clear();
    world.PointerDown({400, 300});
    world.Step();
    EXPECT_EQ(Heard(), (Lines{"Wired.Ping"})) << "the hold trigger takes the press on its element";
    EXPECT_NE(world.GetEngine().FindService<UiPointer>(), nullptr);

    const auto* line = scene.Find("Range")->GetComponent<LineRenderer>();
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_TRUE(line->loop);
    EXPECT_EQ(line->Positions(), (std::vector<Vector3>{{1, 0, 0}, {0, 1, 2}}));
    EXPECT_EQ(line->widthMultiplier, 0.1f);
    EXPECT_EQ(line->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(line->sortingOrder, 2);
}

TEST(UiContent, AToggleListRejectsAMethodOfAnotherValueKind) {
    World world;
    std::string error;
    ASSERT_TRUE(world.OpenContent(Data(), error)) << error;
    EXPECT_FALSE(world.LoadScene(1, error));
    EXPECT_NE(error.find("Amount"), std::string::npos) << error;
    EXPECT_NE(error.find("bad-toggle"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
