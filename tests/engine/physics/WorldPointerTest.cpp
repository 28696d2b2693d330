/*
 * Steps a whole engine frame by frame and checks, in order, which mouse callbacks the probes on
 * world objects report. A test places colliders, changes the global Input state, then runs a frame
 * that turns a world point into pixels and returns only that frame's lines from the shared Heard()
 * list. Presses and releases are made before the frame that should see them. The topmost test
 * skips the frame loop and asks PhysicsWorld for the hit directly.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

// An 800 x 600 screen over a camera of size 5 at the origin: 60 pixels to a world unit.
Vector2 Pixels(Vector2 world) {
    // The middle of the screen is the world origin and y is not flipped: {3, 0} becomes pixel
    // (580, 300).
    return {400.0f + 60.0f * world.x, 300.0f + 60.0f * world.y};
}

class PhysicsWorldPointer : public ::testing::Test {
protected:
    void SetUp() override {
        Heard().clear();
        Input::Reset();
        // Must agree with the numbers in Pixels(): half of 800 and of 600 are its 400 and 300.
        Input::SetScreenSize(800, 600);
        Object& camera = engine.CreateObject("camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10.0f});
        // The size is half the visible height, so 10 world units fill 600 pixels.
        camera.AddComponent<Camera>().orthographicSize = 5.0f;
        pointer = &engine.GetService<WorldPointer>();
    }
    void TearDown() override { Input::Reset(); }

    /// Runs one frame with the pointer at a world point and returns what was heard in it.
    Lines Frame(Vector2 world) {
        // The order matters: position first, then the step that reads it, then EndFrame. A press
        // made before this call gives Down in this frame and Drag in the next.
        Input::SetMousePosition(Pixels(world));
        Heard().clear();
        engine.Step(kFrame);
        Input::EndFrame();
        return Heard();
    }

    Engine engine;
    WorldPointer* pointer = nullptr;
};

TEST_F(PhysicsWorldPointer, PressDragAndReleaseStayWithThePressedObject) {
    MakeBox(engine, "card", {0, 0}, {1, 1});
    MakeBox(engine, "slot", {3.0f, 0}, {1, 1});
    EXPECT_EQ(Frame({0, 0}), (Lines{"card.Over"}));

    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0.2f, 0}), (Lines{"card.Down", "card.Over"}));
    EXPECT_EQ(pointer->Pressed(), engine.ActiveScene().Find("card"));
    // Three steps in a fixed order: the pressed card hears the drag, then the old hover ends, then
    // the new one starts.
    EXPECT_EQ(Frame({3.0f, 0}), (Lines{"card.Drag", "card.Exit", "slot.Over"})) << "dragged onto the slot";
    EXPECT_EQ(Frame({6.0f, 0}), (Lines{"card.Drag", "slot.Exit"}));
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({6.0f, 0}), (Lines{"card.Up"})) << "the release goes where the press went";
    EXPECT_EQ(Frame({6.0f, 0}), Lines{});
    EXPECT_EQ(pointer->Pressed(), nullptr);
}

TEST_F(PhysicsWorldPointer, APressOnEmptyGroundGoesNowhereAndAQuickTapIsDownThenUp) {
    MakeCircle(engine, "tower", {2.0f, 2.0f}, 0.5f);
    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), Lines{});
    EXPECT_EQ(Frame({2.0f, 2.0f}), (Lines{"tower.Over"})) << "sliding onto it while held is no press";
    Input::ReleaseMouseButton(0);
    // Nothing was pressed, so the release gives no Up; only the hover is heard.
    EXPECT_EQ(Frame({2.0f, 2.0f}), (Lines{"tower.Over"}));

    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);
    // Both button changes fall between two frames, yet neither is lost, and Down still precedes
    // Up.
    EXPECT_EQ(Frame({2.0f, 2.0f}), (Lines{"tower.Down", "tower.Up", "tower.Over"}));
}

TEST_F(PhysicsWorldPointer, TheTopmostColliderTakesThePointer) {
    struct Case {
        const char* name;
        float lowerZ;  // of the object made first
        float upperZ;
        const char* hit;
    };
    const Case cases[] = {
        {"nearer the camera wins", 0.0f, -1.0f, "second"},
        {"made first but nearer wins", -1.0f, 0.0f, "first"},
        {"same depth: the later one wins", 0.0f, 0.0f, "second"},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so the colliders of earlier cases cannot take the hit.
        Engine local;
        Object& camera = local.CreateObject("camera");
        camera.SetTag("MainCamera");
        auto& cam = camera.AddComponent<Camera>();
        MakeCircle(local, "first", {0, 0, c.lowerZ}, 1.0f);
        MakeBox(local, "second", {0.5f, 0, c.upperZ}, {1, 1}, true);
        // x = 0.5 lies in the circle and in the box, so depth decides and then, at equal depth,
        // the order of making. The box is a trigger, which shows that triggers take the pointer
        // too.
        Collider* hit =
            local.GetService<PhysicsWorld>().PointerHit(cam, Pixels({0.5f, 0}), Physics::DefaultQueryMask);
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->GetObject().Name(), c.hit) << c.name;
        EXPECT_EQ(local.GetService<PhysicsWorld>().PointerHit(cam, Pixels({4.0f, 4.0f})), nullptr) << c.name;
    }
}

TEST_F(PhysicsWorldPointer, UiUnderThePointerCoversTheWorldButNotAPressAlreadyHeld) {
    MakeBox(engine, "marker", {0, 0}, {1, 1});
    bool overUi = false;
    // Captures by reference, so flipping overUi below takes effect without setting the test again.
    pointer->SetOverUiTest([&] { return overUi; });
    EXPECT_EQ(Frame({0, 0}), (Lines{"marker.Over"}));

    overUi = true;
    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), (Lines{"marker.Exit"})) << "the panel covers the marker: no press, no hover";
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), Lines{});

    overUi = false;
    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), (Lines{"marker.Down", "marker.Over"}));
    overUi = true;
    // The held press still drags beneath the panel while the hover ends.
    EXPECT_EQ(Frame({0, 0}), (Lines{"marker.Drag", "marker.Exit"}));
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), (Lines{"marker.Up"}));
}

TEST_F(PhysicsWorldPointer, TheFirstTouchIsThePointer) {
    MakeBox(engine, "barracks", {1.0f, 1.0f}, {1, 1});
    Input::SetMousePosition(Pixels({-4.0f, -4.0f}));
    auto touchAt = [](Vector2 world, TouchPhase phase) {
        // The second finger rests where the mouse is, off the barracks, so following either of
        // them would leave the barracks silent.
        Input::SetTouches({Touch{7, Pixels(world), {}, phase}, Touch{8, Pixels({-4.0f, -4.0f}), {}, phase}});
    };
    // Frame() is not used here because it would move the mouse.
    auto frame = [&] {
        Heard().clear();
        engine.Step(kFrame);
        Input::EndFrame();
        return Heard();
    };
    touchAt({1.0f, 1.0f}, TouchPhase::Began);
    EXPECT_EQ(frame(), (Lines{"barracks.Down", "barracks.Over"}));
    EXPECT_EQ(frame(), (Lines{"barracks.Drag", "barracks.Over"})) << "a stationary finger still holds";
    touchAt({-2.0f, 1.0f}, TouchPhase::Ended);
    EXPECT_EQ(frame(), (Lines{"barracks.Up", "barracks.Exit"}));
    EXPECT_EQ(frame(), Lines{}) << "the mouse lies far away, off every collider";
}

TEST_F(PhysicsWorldPointer, IgnoreRaycastLayerAndMissingCameraLeaveTheWorldUntouched) {
    Object& hidden = MakeBox(engine, "hidden", {0, 0}, {1, 1});
    hidden.SetLayer(Physics::IgnoreRaycastLayer);
    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), Lines{});
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), Lines{});

    // The default mask leaves this layer out; with all layers in, the same object at the same
    // point is hovered.
    pointer->mask = Physics::AllLayers;
    EXPECT_EQ(Frame({0, 0}), (Lines{"hidden.Over"}));
    engine.ActiveScene().Find("camera")->SetTag("Untagged");
    EXPECT_EQ(Frame({0, 0}), (Lines{"hidden.Exit"})) << "without a main camera nothing is under the pointer";
}

TEST_F(PhysicsWorldPointer, ObjectsThatGoAwayWhilePressedOrHoveredAreForgotten) {
    Object& card = MakeBox(engine, "card", {0, 0}, {1, 1});
    Object& bomb = MakeBox(engine, "bomb", {3.0f, 0}, {1, 1});
    // Destroys the object while its own callback is running. The hover that would follow in that
    // frame must then be dropped, so no Over is heard.
    bomb.GetComponent<Probe>()->onMouseDown = [&] { engine.DestroyImmediate(bomb); };
    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), (Lines{"card.Down", "card.Over"}));
    card.SetActive(false);
    // Neither Drag nor Exit arrives, and the later release brings no Up.
    EXPECT_EQ(Frame({0, 0}), Lines{}) << "an inactive object hears nothing";
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({0, 0}), Lines{});

    Input::PressMouseButton(0);
    EXPECT_EQ(Frame({3.0f, 0}), (Lines{"bomb.Down"})) << "it destroyed itself inside its own press";
    EXPECT_EQ(Frame({3.0f, 0}), Lines{});
    Input::ReleaseMouseButton(0);
    EXPECT_EQ(Frame({3.0f, 0}), Lines{});
}

}  // namespace
}  // namespace engine::testing
