/*
 * Drives toggles, buttons and sliders from code and checks their values and who is notified of a
 * change. A control has two kinds of receivers: calls wired to a component's method by name, which
 * a CallRecorder writes into the shared Heard list, and listeners added at run time. The tests
 * clear Heard between steps so that a comparison covers just the latest action. Setting a value
 * from code and clicking are checked apart, because a blocked click must not block the setter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/PersistentCall.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

// Binds a method that takes nothing from the control, such as Ping. A failed binding fails the
// test with the reason from Bind.
PersistentCall Wire(Component& target, std::string_view method) {
    std::string error;
    auto call = PersistentCall::Bind(target, method, {}, &error);
    EXPECT_TRUE(call.has_value()) << error;
    return *call;
}

// Binds a method that receives the control's new value at the time of the call, so it is heard as
// wired.Flag(on), for example.
PersistentCall WireValue(Component& target, std::string_view method) {
    std::string error;
    auto call = PersistentCall::BindRuntimeValue(target, method, &error);
    EXPECT_TRUE(call.has_value()) << error;
    return *call;
}

class UiControls : public ::testing::Test {
protected:
    void SetUp() override {
        // Heard is shared between tests, so lines from an earlier one must go first.
        Heard().clear();
        wired = &world.Create("wired").AddComponent<CallRecorder>();
    }
    World world;
    // Points to a component that belongs to an object in world, so it is not deleted here.
    CallRecorder* wired = nullptr;
};

TEST_F(UiControls, ToggleNotifiesOnlyWhenItsValueChanges) {
    auto& toggle = world.Create("toggle").AddComponent<Toggle>();
    toggle.onValueChanged.Add(WireValue(*wired, "Flag"));
    toggle.onValueChanged.Add(Wire(*wired, "Ping"));
    toggle.AddListener(
        [](bool on) { Heard().push_back(std::string("listener(") + (on ? "on" : "off") + ")"); });

    // The toggle is already off here, so the second call sets the value it has.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.IsOn());
    toggle.SetIsOn(false);
    EXPECT_EQ(Heard(), Lines{}) << "neither the quiet set nor setting the same value notifies";

    toggle.SetIsOn(true);
    EXPECT_EQ(Heard(), (Lines{"wired.Flag(on)", "wired.Ping", "listener(on)"}))
        << "scene-wired calls first, with the new value, then run-time listeners";

    Heard().clear();
    toggle.Click();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(Heard(), (Lines{"wired.Flag(off)", "wired.Ping", "listener(off)"}));

    Heard().clear();
    toggle.interactable = false;
    toggle.Click();
    EXPECT_FALSE(toggle.IsOn()) << "a click on a toggle that is not interactable does nothing";
    toggle.SetIsOn(true);
    EXPECT_TRUE(toggle.IsOn()) << "the game may still set it";

    Heard().clear();
    // Made interactable again, so that the inactive object is the one thing left that can block
    // the click.
    toggle.interactable = true;
    toggle.RemoveAllListeners();
    EXPECT_EQ(toggle.ListenerCount(), 0u);
    toggle.GetObject().SetActive(false);
    toggle.Click();
    EXPECT_TRUE(toggle.IsOn()) << "an inactive toggle takes no clicks";
    // The setter still works and notifies on an inactive object, unlike a click.
    toggle.SetIsOn(false);
    EXPECT_EQ(Heard(), (Lines{"wired.Flag(off)", "wired.Ping"}))
        << "removing all listeners keeps the wired calls";
}

// The first listener changes the list while the button is going through it. The click under way
// still calls second, though it has just been removed, and does not call the new listener; the
// next click does the opposite.
TEST_F(UiControls, ButtonKeepsItsWiredCallsAndToleratesListenersChangingDuringAClick) {
    auto& button = world.Create("button").AddComponent<Button>();
    button.onClick.Add(Wire(*wired, "Ping"));
    // Declared before the first listener, which captures it by reference, and filled in afterwards
    // when the second one is added.
    Signal<>::Token second = 0;
    bool changed = false;
    button.AddListener([&] {
        Heard().push_back("first");
        // The first listener runs on the next click too; without this guard it would add another
        // listener each time.
        if (changed) return;
        changed = true;
        button.RemoveListener(second);
        button.AddListener([] { Heard().push_back("added"); });
    });
    second = button.AddListener([] { Heard().push_back("second"); });

    button.Click();
    EXPECT_EQ(Heard(), (Lines{"wired.Ping", "first", "second"}))
        << "a click runs the listeners it started with, the one removed during it included";
    Heard().clear();
    button.Click();
    EXPECT_EQ(Heard(), (Lines{"wired.Ping", "first", "added"})) << "changes take effect from the next click";

    Heard().clear();
    button.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(Heard(), (Lines{"wired.Ping"})) << "the scene-wired call stays";
    EXPECT_EQ(button.onClick.Size(), 1u);

    Heard().clear();
    button.interactable = false;
    button.Click();
    // Restored so that the second click is blocked by the disabled component alone.
    button.interactable = true;
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(Heard(), Lines{}) << "no click while not interactable or disabled";
}

TEST_F(UiControls, SliderClampsRoundsAndNotifiesOnlyOnAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float start, set;
        float expected;
        bool notified;
    };
    // A value is brought into the range and, for whole numbers, rounded, and only then compared
    // with the current one: 3.2 becomes 3, which the slider already has, so nobody is told. Halves
    // go to the even neighbour, 2.5 to 2 and 3.5 to 4. A range of 5 to 1 is read as 1 to 5, so 7
    // becomes 5.
    const Case cases[] = {
        {"inside the range", 0, 1, false, 0, 0.25f, 0.25f, true},
        {"above the range", 0, 1, false, 0, 3, 1, true},
        {"below the range, already at the bottom", 0, 1, false, 0, -2, 0, false},
        {"the same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"whole numbers round", 0, 10, true, 0, 3.4f, 3, true},
        {"a half rounds to even, down", 0, 10, true, 0, 2.5f, 2, true},
        {"a half rounds to even, up", 0, 10, true, 0, 3.5f, 4, true},
        {"whole numbers clamp first", 0, 10, true, 0, 10.7f, 10, true},
        {"rounding to the value it has", 0, 10, true, 3, 3.2f, 3, false},
        {"a reversed range, above", 5, 1, false, 2, 7, 5, true},
        {"a reversed range, below", 5, 1, false, 2, 0, 1, true},
        {"NaN is ignored", 0, 1, false, 0.5f, nan, 0.5f, false},
    };
    for (const Case& c : cases) {
        Heard().clear();
        auto& slider = world.Create(c.name).AddComponent<Slider>();
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        // The start value is set after the range, which would otherwise clamp it against the wrong
        // limits, and before the receivers are added, so the setup is not counted.
        slider.SetValueWithoutNotify(c.start);
        slider.onValueChanged.Add(WireValue(*wired, "Amount"));
        int heard = 0;
        slider.AddListener([&](float) { ++heard; });

        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected) << c.name;
        EXPECT_EQ(heard, c.notified ? 1 : 0) << c.name;
        EXPECT_EQ(Heard().size(), c.notified ? 1u : 0u) << c.name;
        // The size check above does not stop the test, so indexing needs its own guard.
        // std::to_string writes six decimals, so 0.25 is heard as wired.Amount(0.250000).
        if (c.notified && !Heard().empty()) {
            EXPECT_EQ(Heard()[0], "wired.Amount(" + std::to_string(c.expected) + ")") << c.name;
        }
    }
}

// Narrowing the range to 5 moves the value from 8 to 5 and notifies once. Raising the minimum to 6
// leaves 5 inside the range, and the quiet set stores 6 without a call, so heard holds a single 5.
TEST_F(UiControls, SliderRangeChangesClampTheValueAgain) {
    auto& slider = world.Create("slider").AddComponent<Slider>();
    slider.SetMaxValue(10);
    slider.SetValue(8);
    std::vector<float> heard;
    slider.AddListener([&](float v) { heard.push_back(v); });

    slider.SetMaxValue(5);
    EXPECT_EQ(slider.Value(), 5.0f);
    slider.SetMinValue(6);
    EXPECT_EQ(slider.Value(), 5.0f) << "min above max: the range is [5, 6], and 5 is in it";
    slider.SetValueWithoutNotify(100);
    EXPECT_EQ(slider.Value(), 6.0f) << "the quiet set clamps as well";
    EXPECT_EQ(heard, (std::vector<float>{5}));

    slider.SetMinValue(0);
    // The value 5 is clamped to 4, the top of the range, hence a normalized value of 1. Setting
    // 0.25 then gives a quarter of 4, which is 1.
    slider.SetMaxValue(4);
    EXPECT_EQ(slider.NormalizedValue(), 1.0f);
    slider.SetNormalizedValue(0.25f);
    EXPECT_EQ(slider.Value(), 1.0f);
    slider.SetMaxValue(0);
    EXPECT_EQ(slider.NormalizedValue(), 0.0f) << "an empty range divides by nothing";
}

}  // namespace
}  // namespace engine::testing
