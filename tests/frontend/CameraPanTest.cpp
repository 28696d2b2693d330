// Panning the map camera by mouse and by touch, inside the limits the map and the view leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/Allocations.h"
#include "tests/frontend/CameraRig.h"

namespace frontend::testing {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// The expected limits are written with four decimals, 6.1111 for 6.11111..., so the tolerance has
// to cover that rounding as well as float error.
constexpr float kNear = 1e-4f;

// Whether the camera stands at (x, y) on its own z of -10.
::testing::AssertionResult At(const CameraRig& rig, float x, float y) {
    const Vector3 seen = rig.Position();
    // x and y come out of arithmetic and get a tolerance. z is compared exactly, because neither a
    // pan nor a placement may touch it, even when the place handed in has a z of its own.
    if (std::abs(seen.x - x) <= kNear && std::abs(seen.y - y) <= kNear && seen.z == -10.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the camera is at (" << seen.x << ", " << seen.y << ", " << seen.z
                                         << "), not (" << x << ", " << y << ", -10)";
}

// At size 5 the view reaches 5 units up and 5 * 1920 / 1080 = 8.8889 units sideways from its
// centre. The map's halves are 15 and 10, so the centre may go 15 - 8.8889 = 6.1111 units in x and
// 10 - 5 = 5 units in y.
TEST(CameraPan, TheLimitsKeepTheWholeViewOnTheMap) {
    CameraRig rig;
    // The limits are worked out in Start, which runs in this step. Before it they are all 0.
    rig.world.Step();
    const CameraControls& c = *rig.controls;
    EXPECT_NEAR(c.horzExtent, 8.8889f, 1e-3f);
    EXPECT_FLOAT_EQ(c.vertExtent, 5.0f);
    EXPECT_NEAR(c.minX, -6.1111f, 1e-3f);
    EXPECT_NEAR(c.maxX, 6.1111f, 1e-3f);
    EXPECT_FLOAT_EQ(c.minY, -5.0f);
    EXPECT_FLOAT_EQ(c.maxY, 5.0f);
    // mapX and mapY are full widths, while the extents of the bounds below are half of them.
    EXPECT_FLOAT_EQ(c.mapX, 30.0f);
    EXPECT_FLOAT_EQ(c.mapY, 20.0f);
    EXPECT_EQ(c.bounds.center, (Vector3{0, 0, 0}));
    EXPECT_EQ(c.bounds.extents, (Vector3{15, 10, 0}));
}

// A zero defaultPosition stands for no position given, and the camera then stays where the scene
// put it. Either way the place is clamped to the limits.
TEST(CameraPan, StartsAtItsDefaultPositionOrWhereItStandsInsideTheLimits) {
    struct Case {
        const char* name;
        Vector3 standing;
        Vector3 defaultPosition;
        Vector2 sizeX, sizeY;
        Vector2 expected;
    };
    // In the last two cases the map is 10 wide under a view of 17.8, so the limits cross: minX =
    // -5 + 8.8889 = 3.8889 and maxX = 5 - 8.8889 = -3.8889. The lower limit is tested first: 0 is
    // below 3.8889 and goes there, while 9 passes that test, exceeds maxX and lands on -3.8889.
    const Case cases[] = {
        {"where it stands", {2, -3, -10}, {}, {-15, -10}, {15, 10}, {2, -3}},
        {"where it stands, clamped", {20, -20, -10}, {}, {-15, -10}, {15, 10}, {6.1111f, -5}},
        {"the default position", {0, 0, -10}, {3, 2, 0}, {-15, -10}, {15, 10}, {3, 2}},
        {"the default position, clamped", {0, 0, -10}, {-40, 8, 0}, {-15, -10}, {15, 10}, {-6.1111f, 5}},
        {"a map narrower than the view: the lower limit", {0, 0, -10}, {}, {-5, -10}, {5, 10}, {3.8889f, 0}},
        {"a map narrower than the view, from above it", {9, 0, -10}, {}, {-5, -10}, {5, 10}, {-3.8889f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig(7, c.standing);
        // These fields must be set before the first step, since Start reads them once to find the
        // limits and the starting place.
        rig.controls->defaultPosition = c.defaultPosition;
        rig.controls->sizeX = c.sizeX;
        rig.controls->sizeY = c.sizeY;
        rig.world.Step();
        EXPECT_TRUE(At(rig, c.expected.x, c.expected.y));
        EXPECT_EQ(rig.controls->basePosition, rig.Position()) << "at rest the camera stands at its base";
    }
}

// SetDefaultPos both records the place and moves the camera there. Before Start the move is
// clamped to 0..0 and shows nothing, so the recorded (4, 3) is what Start has to pick up.
TEST(CameraPan, APlaceSetBeforeStartIsTakenUpWithinTheRealLimitsAndZeroOnlyRecords) {
    CameraRig rig;
    rig.controls->SetDefaultPos({4, 3, 0});
    EXPECT_TRUE(At(rig, 0, 0)) << "before Start the limits are all 0";
    rig.world.Step();
    EXPECT_TRUE(At(rig, 4, 3));

    rig.controls->SetDefaultPos({50, 1, 7});
    EXPECT_TRUE(At(rig, 6.1111f, 1)) << "x clamped, the camera's own z";
    // Zero overwrites the recorded place but is not taken as a target, so the camera keeps the
    // spot the previous call gave it.
    rig.controls->SetDefaultPos({});
    EXPECT_EQ(rig.controls->defaultPosition, (Vector3{}));
    rig.world.Step();
    EXPECT_TRUE(At(rig, 6.1111f, 1)) << "the zero vector does not move the camera";
}

// Each frame shifts the camera by minus the pointer's way in pixels, times a speed of 0.5, times
// the frame time. It is not tied to the map point under the pointer, unlike a finger.
TEST(CameraPan, AMouseDragMovesTheCameraAgainstThePointerByPixelsTimesSpeedTimesFrameTime) {
    CameraRig rig;
    rig.world.Step();
    // A button under the pointer changes nothing: the mouse pans wherever it presses.
    engine::Object& canvas = rig.world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& panel = rig.world.GetEngine().CreateObject("Panel", &canvas.GetTransform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    // Anchors from corner to corner with no size delta stretch the panel over the whole canvas, so
    // the press below is bound to land on the button.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    panel.AddComponent<engine::Button>();

    rig.world.PointerDown({1000, 500});
    rig.world.Step(0.1);
    EXPECT_TRUE(At(rig, 0, 0)) << "the press only takes hold";
    // 100 pixels to the left and 20 up give +5 in x and -1 in y over a frame of 0.1 s.
    rig.world.PointerMove({900, 520});
    rig.world.Step(0.1);
    EXPECT_TRUE(At(rig, 100 * 0.5f * 0.1f, -20 * 0.5f * 0.1f));
    rig.world.PointerMove({900, 520});
    rig.world.Step(0.05);
    EXPECT_TRUE(At(rig, 5, -1)) << "a pointer that holds still moves nothing";
    // 400 pixels left and 200 down over 0.05 s ask for +10 and +5. x would reach 15 and is cut to
    // 6.1111, while y goes from -1 to 4, so each axis is clamped by itself.
    rig.world.PointerMove({500, 320});
    rig.world.Step(0.05);
    EXPECT_TRUE(At(rig, 6.1111f, 4)) << "x stops at its limit";

    rig.world.PointerUp({500, 320});
    rig.world.Step(0.1);
    rig.world.PointerMove({2000, 900});
    rig.world.Step(0.1);
    EXPECT_TRUE(At(rig, 6.1111f, 4)) << "released, the mouse no longer pans";
}

// Touch panning works from the world point grabbed at Began, so neither speed nor frame time
// enters: the camera goes wherever puts that point back under the finger.
TEST(CameraPan, AFingerKeepsTheMapPointItGrabbedUnderItUntilALimit) {
    CameraRig rig;
    // Forces the touch branch, which a desktop run would not take by itself.
    rig.controls->m_bForceMobileMovement = true;
    rig.world.Step();

    CameraRig::Finger({960, 540}, TouchPhase::Began);
    rig.world.Step();
    CameraRig::Finger({960 + 2 * kPixelsPerUnit, 540}, TouchPhase::Moved);
    rig.world.Step();
    EXPECT_TRUE(At(rig, -2, 0)) << "2 units to the right moves the camera 2 units to the left";
    // The finger is 2 units right of the view's centre and the centre is at -2, which brings the
    // point under it back to 0.
    const Vector3 under = rig.camera->ScreenToWorldPoint({960 + 2 * kPixelsPerUnit, 540});
    EXPECT_NEAR(under.x, 0.0f, kNear) << "the grabbed point stays under the finger";
    EXPECT_NEAR(under.y, 0.0f, kNear);

    CameraRig::Finger({960 + 2 * kPixelsPerUnit, 540 - kPixelsPerUnit}, TouchPhase::Moved);
    rig.world.Step();
    EXPECT_TRUE(At(rig, -2, 1));
    // 940 pixels right of the centre are about 8.7 units, so the camera would have to stand at
    // -8.7 to keep hold of the point. The clamp wins and the point slips from under the finger.
    CameraRig::Finger({1900, 540 - kPixelsPerUnit}, TouchPhase::Moved);
    rig.world.Step();
    EXPECT_TRUE(At(rig, -6.1111f, 1)) << "never past the limit";
    // The finger's position has changed by more than 3 units in y, yet its phase is Stationary.
    // The phase decides, not the distance.
    CameraRig::Finger({1900, 100}, TouchPhase::Stationary);
    rig.world.Step();
    EXPECT_TRUE(At(rig, -6.1111f, 1)) << "a finger that is not moving moves nothing";

    // With touches the mouse does nothing.
    engine::Input::SetTouches({});
    // This pull to the left would carry the camera right, away from the limit it rests on, so a
    // mouse pan would show here.
    rig.world.PointerDown({1000, 500});
    rig.world.Step();
    rig.world.PointerMove({100, 100});
    rig.world.Step();
    EXPECT_TRUE(At(rig, -6.1111f, 1));
}

// Whether a touch pans is settled once, by what lies under it at Began. Leaving the button later
// does not turn it into a pan.
TEST(CameraPan, AFingerThatBeganOnTheInterfaceDoesNotPanUntilANewTouchBeginsElsewhere) {
    CameraRig rig;
    rig.controls->m_bForceMobileMovement = true;
    engine::Object& canvas = rig.world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& button = rig.world.GetEngine().CreateObject("Button", &canvas.GetTransform());
    auto& rect = button.AddComponent<engine::RectTransform>();
    // Both anchors and the pivot in the lower left corner put the 200 x 100 button over pixels (0,
    // 0) to (200, 100), with the first touch at its middle.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({200, 100});
    button.AddComponent<engine::Button>();
    rig.world.Step();

    CameraRig::Finger({100, 50}, TouchPhase::Began);
    rig.world.Step();
    CameraRig::Finger({600, 400}, TouchPhase::Moved);
    rig.world.Step();
    EXPECT_TRUE(At(rig, 0, 0)) << "a touch that began on the button does not pan";
    CameraRig::Finger({600, 400}, TouchPhase::Ended);
    rig.world.Step();

    // The new touch has another finger id and begins where the last one ended, which is map and
    // not button.
    CameraRig::Finger({600, 400}, TouchPhase::Began, 4);
    rig.world.Step();
    CameraRig::Finger({600 + kPixelsPerUnit, 400}, TouchPhase::Moved, 4);
    rig.world.Step();
    EXPECT_TRUE(At(rig, -1, 0)) << "a new touch that began on the map pans";
}

TEST(CameraPan, BlockedMovementNeitherPansNorPlaces) {
    CameraRig rig;
    rig.world.Step();
    rig.controls->blockCameraMovement = true;
    rig.world.PointerDown({1000, 500});
    rig.world.Step(0.1);
    rig.world.PointerMove({800, 500});
    rig.world.Step(0.1);
    EXPECT_TRUE(At(rig, 0, 0));
    rig.controls->blockCameraMovement = false;
    // The button has been down all along, but its press fell into a blocked frame. Had the drag
    // been taken up, these 100 pixels would move the camera by 100 * 0.5 * 0.1 = 5.
    rig.world.PointerMove({700, 500});
    rig.world.Step(0.1);
    EXPECT_TRUE(At(rig, 0, 0)) << "a drag that went on while blocked did not begin";
}

// The controls run in every frame of the map and of each level.
TEST(CameraPan, AFrameOfPanningOrShakingAllocatesNothing) {
    CameraRig rig;
    engine::Object& canvas = rig.world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    rig.world.Step();
    // A shake this long is still running in the measured frames, so they cover panning and shaking
    // together.
    rig.Shake(MakeShake(10.0f));
    auto frame = [&] { rig.world.Step(); };

    rig.world.PointerDown({1000, 500});
    rig.world.Step();
    for (int i = 1; i <= 3; ++i) {
        rig.world.PointerMove({1000.0f - 30.0f * static_cast<float>(i), 500});
        // The base position is compared and not the camera's own, because the shake's random
        // offset is added to the latter and could hide which way the pan went.
        const float before = rig.controls->basePosition.x;
        EXPECT_EQ(engine::testing::AllocationsOf(frame), 0) << "a mouse drag, frame " << i;
        EXPECT_GT(rig.controls->basePosition.x, before) << "the frame did pan";
    }
    rig.world.PointerUp({900, 500});
    rig.world.Step();

    rig.controls->m_bForceMobileMovement = true;
    CameraRig::Finger({960, 540}, TouchPhase::Began);
    rig.world.Step();
    for (int i = 1; i <= 3; ++i) {
        CameraRig::Finger({960.0f + 30.0f * static_cast<float>(i), 540}, TouchPhase::Moved);
        const float before = rig.controls->basePosition.x;
        EXPECT_EQ(engine::testing::AllocationsOf(frame), 0) << "a finger moving the map, frame " << i;
        EXPECT_LT(rig.controls->basePosition.x, before) << "the frame did pan";
    }
}

// The role goes to the first controls that wake. A later copy still tags its object as a main
// camera and then removes only itself, at the end of the frame, which is why it can be inspected
// until the next step.
TEST(CameraControlsRole, TheFirstControlsKeepTheRoleAndEveryCopyTagsItsCamera) {
    CameraRig rig;
    engine::Object& second = rig.world.Create("Second Camera");
    second.AddComponent<engine::Camera>();
    auto& copy = second.AddComponent<CameraControls>();
    EXPECT_EQ(CameraControls::Instance.Get(), rig.controls);
    EXPECT_TRUE(copy.IsBeingDestroyed()) << "the copy removes itself";
    EXPECT_EQ(rig.object->Tag(), "MainCamera");
    EXPECT_EQ(second.Tag(), "MainCamera");
    rig.world.Step();
    EXPECT_EQ(second.GetComponent<CameraControls>(), nullptr);
    EXPECT_NE(rig.world.GetEngine().ActiveScene().Find("Second Camera"), nullptr) << "its object stays";

    // After the next step the rig's pointers refer to a destroyed object, so the rest of the test
    // works with the second camera alone. The role is free again and the next controls added take
    // it.
    engine::Destroy(*rig.object);
    rig.world.Step();
    EXPECT_FALSE(CameraControls::Instance) << "a destroyed camera holds the role no more";
    auto& next = second.AddComponent<CameraControls>();
    EXPECT_EQ(CameraControls::Instance.Get(), &next);
}

}  // namespace
}  // namespace frontend::testing
