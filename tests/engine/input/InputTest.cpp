// Whether anything points at the screen: a touch, or a mouse the input layer has seen and that has not
// left the window. The pointer dispatch tests nothing without one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"

namespace engine {
namespace {

// The steps form one story on the static Input state: each starts from what the one before left,
// so their order matters.
TEST(InputPointer, APointerIsATouchOrAMouseThatIsThere) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool mouse;
        bool pointer;
    };
    // A button press alone is enough to make the mouse count as present, even after it had left
    // the window.
    const Step steps[] = {
        {"nothing has been seen", [] {}, false, false},
        {"the mouse moved",
         [] {
             Input::SetMousePosition({10, 20});
         },
         true, true},
        {"it left the window", [] { Input::SetMousePresent(false); }, false, false},
        {"a finger touches",
         [] {
             Input::SetTouches({Touch{1, {5, 5}, {}, TouchPhase::Began}});
         },
         false, true},
        {"the finger is lifted and the frame ends",
         [] {
             // A lifted finger stays in the touch list until EndFrame, so the pointer is gone only
             // after that call.
             Input::SetTouches({Touch{1, {5, 5}, {}, TouchPhase::Ended}});
             Input::EndFrame();
         },
         false, false},
        {"a button pressed without a move", [] { Input::PressMouseButton(0); }, true, true},
        {"everything forgotten", [] { Input::Reset(); }, false, false},
    };
    // Input is static and may still hold what another test put there.
    Input::Reset();
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Input::MousePresent(), step.mouse) << step.what;
        EXPECT_EQ(Input::PointerPresent(), step.pointer) << step.what;
        EXPECT_EQ(Input::GetPrimaryPointer().present, step.pointer) << step.what;
    }
}

// Down and up last for the frame they happen in, while held state lasts until the release.
// EndFrame separates the two, so the checks are made on both sides of it.
TEST(InputPointer, TheFrameEdgesAndTheScrollWheelLastOneFrame) {
    Input::Reset();
    Input::PressMouseButton(0);
    Input::PressKey(Key::Space);
    // Both axes are set by name in the same way, yet EndFrame zeroes the wheel and leaves the
    // other alone: a wheel value is a movement within a frame, not a position.
    Input::SetAxis("Mouse ScrollWheel", 2.0f);
    Input::SetAxis("Horizontal", 1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "held axes stay";
    Input::ReleaseMouseButton(0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Leaves nothing held for tests that share the static state.
    Input::Reset();
}

}  // namespace
}  // namespace engine
