// The free battle cameras: moving and zooming by the named axes while a match runs unpaused, and
// dragging the view with the pointer-press action.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/match/MenuManager.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "frontend/CameraDrag.h"
#include "frontend/GameCameraController.h"
#include "frontend/PointerPressAction.h"

namespace frontend::testing {
namespace {

using engine::Input;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

// 1920 x 1080 pixels at an orthographic size of 5: one world unit is 108 pixels.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kPixelsPerUnit = 108.0f;
constexpr Vector2 kCentre{960.0f, 540.0f};
// Sums of quarters are exact.
constexpr double kQuarter = 0.25;

// A camera in its own world, with two switches: withMenu adds the manager that makes a match count
// as running, and tagged decides whether the camera can be found as the main one. The object,
// camera and menu belong to the world; the pointers only refer to them.
struct FreeCamera {
    explicit FreeCamera(bool withMenu = true, bool tagged = true) {
        // Input is static and outlives a single world, so it is reset here and again in the
        // destructor. Otherwise an axis left deflected by one test would steer the camera of the
        // next.
        Input::Reset();
        Input::SetScreenSize(kWidth, kHeight);
        object = &world.Create("Main Camera");
        if (tagged) object->SetTag("MainCamera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &object->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        if (withMenu) {
            menu = &world.Create("Menu").AddComponent<battle::MenuManager>();
            menu->m_bPauseGameAtStart = true;  // the level runs at once
        }
    }
    ~FreeCamera() { Input::Reset(); }

    [[nodiscard]] Vector3 Position() const { return object->GetTransform().Position(); }
    /// The world point the pointer is over now.
    [[nodiscard]] Vector3 UnderPointer() const { return camera->ScreenToWorldPoint(Input::MousePosition()); }

    engine::testing::World world;
    engine::Object* object = nullptr;
    engine::Camera* camera = nullptr;
    battle::MenuManager* menu = nullptr;
};

// The way per frame is axis * speed * game time, with a default speed of 5 and limits of 10 to
// each side. Frames of a quarter second keep each sum exact, which is why the positions can be
// compared with ==.
TEST(GameCameraController, MovesAtItsSpeedPerGameSecondAndStopsAtItsLimits) {
    FreeCamera rig;
    rig.object->AddComponent<GameCameraController>();
    Input::SetAxis("Horizontal", 1.0f);
    Input::SetAxis("Vertical", -0.5f);
    rig.world.RunFor(1.0, kQuarter);
    EXPECT_EQ(rig.Position(), (Vector3{5.0f, -2.5f, -10.0f})) << "5 units a second at full deflection";

    // x would reach 15 and stops at 10, while y goes on from -2.5 to -7.5. In the next 2 seconds y
    // would reach -12.5 and stops at -10.
    rig.world.RunFor(2.0, kQuarter);
    EXPECT_EQ(rig.Position(), (Vector3{10.0f, -7.5f, -10.0f})) << "never beyond x = 10";
    rig.world.RunFor(2.0, kQuarter);
    EXPECT_EQ(rig.Position(), (Vector3{10.0f, -10.0f, -10.0f}));

    // At double speed a game second passes in half a real second.
    Input::SetAxis("Horizontal", -1.0f);
    Input::SetAxis("Vertical", 0.0f);
    engine::Time::SetTimeScale(2.0f);
    // Half a real second at double speed is one game second, so x returns from 10 to 5.
    rig.world.RunFor(0.5, kQuarter);
    EXPECT_EQ(rig.Position(), (Vector3{5.0f, -10.0f, -10.0f}));
    EXPECT_EQ(rig.camera->orthographicSize, 5.0f) << "no scrolling, no zoom";
    EXPECT_EQ(rig.world.Problems(), "");
}

TEST(GameCameraController, ScrollingZoomsTheMainCameraWithinItsLimits) {
    struct Case {
        const char* name;
        float scroll;
        float expected;
    };
    // The size falls by scroll * 5 * frame time. A scroll of 1 gives 5 / 60 = 0.083, and 1000
    // would give 83, which the limits of 1 and 10 cut off.
    const Case cases[] = {
        {"one unit up zooms in by about 0.083 at 60 frames a second", 1.0f, 5.0f - 5.0f / 60.0f},
        {"one unit down zooms out", -1.0f, 5.0f + 5.0f / 60.0f},
        {"never below 1", 1000.0f, 1.0f},
        {"never above 10", -1000.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeCamera rig;
        rig.object->AddComponent<GameCameraController>();
        // A first step without scrolling lets the components start, so the scrolled frame is an
        // ordinary one.
        rig.world.Step(1.0 / 60.0);
        Input::SetAxis("Mouse ScrollWheel", c.scroll);
        rig.world.Step(1.0 / 60.0);
        EXPECT_NEAR(rig.camera->orthographicSize, c.expected, 1e-5f);
        // No new scroll is set here. The wheel's axis falls back to 0 after a frame, unlike the
        // movement axes, which keep their value until set again.
        rig.world.Step(1.0 / 60.0);
        EXPECT_NEAR(rig.camera->orthographicSize, c.expected, 1e-5f) << "the wheel moved in one frame only";
        EXPECT_EQ(rig.Position(), (Vector3{0.0f, 0.0f, -10.0f}));
    }
}

// The controller acts only while a menu manager exists and is not paused. Each case removes one of
// these conditions, and none of them may log a problem.
TEST(GameCameraController, DoesNothingWithoutARunningMatch) {
    struct Case {
        const char* name;
        bool withMenu;
        bool paused;
        bool menuGone;
    };
    const Case cases[] = {
        {"a scene without a menu manager", false, false, false},
        {"a paused game, even with time running", true, true, false},
        {"the menu manager gone", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeCamera rig(c.withMenu);
        rig.object->AddComponent<GameCameraController>();
        rig.world.Step(kQuarter);
        if (c.paused) {
            rig.menu->PauseGame();
            engine::Time::SetTimeScale(1.0f);  // only the pause flag holds the camera
        }
        // The object goes away in the next step, so the controller, which has already run with a
        // live manager, must notice that it has gone.
        if (c.menuGone) engine::Destroy(rig.menu->GetObject());
        rig.world.Step(kQuarter);
        Input::SetAxis("Horizontal", 1.0f);
        Input::SetAxis("Vertical", 1.0f);
        // 8 quarter seconds at full deflection would carry the camera to its limit of 10 if the
        // controller ran. The wheel is set again for each frame because its value does not last.
        for (int frame = 0; frame < 8; ++frame) {
            Input::SetAxis("Mouse ScrollWheel", 1.0f);
            rig.world.Step(kQuarter);
        }
        EXPECT_EQ(rig.Position(), (Vector3{0.0f, 0.0f, -10.0f}));
        EXPECT_EQ(rig.camera->orthographicSize, 5.0f);
        EXPECT_EQ(rig.world.Problems(), "");
    }
}

// Moving needs only the controller's own object: 1 * 5 * 0.25 = 1.25 units. Zooming needs the main
// camera, so without the tag the size stays as it is and an error is logged.
TEST(GameCameraController, WithoutAMainCameraItSaysSoAndStillMoves) {
    FreeCamera rig(true, false);
    rig.object->AddComponent<GameCameraController>();
    Input::SetAxis("Horizontal", 1.0f);
    Input::SetAxis("Mouse ScrollWheel", 1.0f);
    rig.world.Step(kQuarter);
    EXPECT_TRUE(rig.world.Logged(LogLevel::Error, "GameCameraController: no main camera"));
    EXPECT_EQ(rig.Position(), (Vector3{1.25f, 0.0f, -10.0f}));
    EXPECT_EQ(rig.camera->orthographicSize, 5.0f);
}

// There is no menu manager here: dragging, unlike the controller, does not depend on a running
// match. The press action reports the phases, and the drag follows the pointer from frame to
// frame.
TEST(CameraDrag, KeepsTheGrabbedWorldPointUnderThePointerWithoutLimits) {
    FreeCamera rig(false);
    auto& drag = rig.object->AddComponent<CameraDrag>();
    auto& press = rig.world.Create("Input").AddComponent<PointerPressAction>();
    press.OnCallback.Subscribe(drag, [&drag](const InputActionContext& context) { drag.OnDrag(context); });

    // This pixel is 540 right of and 240 below the centre, which is world (5, -2.22). That point
    // has to stay under the pointer from now on.
    rig.world.PointerDown({1500.0f, 300.0f});
    rig.world.Step();
    ASSERT_TRUE(drag.IsDragging());
    const Vector3 grabbed = rig.UnderPointer();
    EXPECT_EQ(rig.Position(), (Vector3{0.0f, 0.0f, -10.0f})) << "grabbing alone does not move the view";

    // The pointer leaves the screen by far. At y = -90000 it is 90540 pixels below the centre,
    // about 838 units, so the camera must climb to about 836 to keep the point. That is what the
    // check for more than 800 after the loop relies on.
    const Vector2 path[] = {{1000.0f, 400.0f}, {-20000.0f, 540.0f}, {960.0f, -90000.0f}, {3.0f, 7.0f}};
    float farthest = 0.0f;
    for (const Vector2& at : path) {
        rig.world.PointerMove(at);
        rig.world.Step();
        const Vector3 under = rig.UnderPointer();
        // The tolerance is wider than in other tests because floats get coarser at coordinates in
        // the hundreds.
        EXPECT_NEAR(under.x, grabbed.x, 1e-2f) << "pointer at " << at.x << ", " << at.y;
        EXPECT_NEAR(under.y, grabbed.y, 1e-2f) << "pointer at " << at.x << ", " << at.y;
        EXPECT_EQ(rig.Position().z, -10.0f);
        farthest = std::max(farthest, rig.Position().Length());
    }
    EXPECT_GT(farthest, 800.0f) << "far beyond any map";

    // The release is where the last move ended, so that frame adds no movement, and the later move
    // to the centre shows whether the drag has let go.
    rig.world.PointerUp({3.0f, 7.0f});
    rig.world.Step();
    EXPECT_FALSE(drag.IsDragging());
    const Vector3 released = rig.Position();
    rig.world.PointerMove(kCentre);
    rig.world.Step();
    EXPECT_EQ(rig.Position(), released) << "the drag ended with the release";
    EXPECT_EQ(rig.world.Problems(), "");
}

// The callback is called directly here, without a press action or a frame, so the state after each
// sequence is the callback's work alone. Started takes the origin, Performed keeps the drag going
// and Canceled ends it.
TEST(CameraDrag, TheDragLastsWhileTheCallbacksSayStartedOrPerformed) {
    using P = InputActionPhase;
    struct Case {
        const char* name;
        std::vector<P> callbacks;
        bool dragging;
        Vector3 origin;  // the pointer stands at the centre, over world (0, 0) at first
    };
    const Case cases[] = {
        {"started", {P::Started}, true, {0, 0, 0}},
        {"started then performed", {P::Started, P::Performed}, true, {0, 0, 0}},
        {"cancelled", {P::Started, P::Performed, P::Canceled}, false, {0, 0, 0}},
        {"performed alone drags from the origin it had", {P::Performed}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeCamera rig(false);
        // At the centre the pointer is over the camera's own x and y, so the origin taken at
        // Started is world (0, 0).
        rig.world.PointerMove(kCentre);
        auto& drag = rig.object->AddComponent<CameraDrag>();
        for (P phase : c.callbacks) drag.OnDrag(InputActionContext{phase});
        EXPECT_EQ(drag.m_bDragging, c.dragging);
        EXPECT_EQ(drag.m_v3Origin, c.origin);
    }
}

// The main camera is looked up when the component is added, so the error is there before any
// frame. After that a Started callback is refused, and moving the pointer leaves the view alone.
TEST(CameraDrag, WithoutAMainCameraItSaysSoAndNeverDrags) {
    FreeCamera rig(false, false);
    auto& drag = rig.object->AddComponent<CameraDrag>();
    EXPECT_TRUE(rig.world.Logged(LogLevel::Error, "CameraDrag: no main camera"));
    drag.OnDrag(InputActionContext{InputActionPhase::Started});
    EXPECT_FALSE(drag.IsDragging());
    rig.world.PointerMove({0.0f, 0.0f});
    rig.world.Step();
    EXPECT_EQ(rig.Position(), (Vector3{0.0f, 0.0f, -10.0f}));
}

// The listener must hear a complete press even if the action is switched off in the middle;
// without the Canceled, a camera drag would go on with no button held.
TEST(PointerPressAction, DisablingItDuringAPressEndsThePress) {
    FreeCamera rig(false);
    auto& press = rig.world.Create("Input").AddComponent<PointerPressAction>();
    std::vector<InputActionPhase> heard;
    press.OnCallback.Subscribe(
        [&heard](const InputActionContext& context) { heard.push_back(context.phase); });
    rig.world.PointerDown(kCentre);
    rig.world.Step();
    rig.world.Step();
    press.SetEnabled(false);
    // The release happens while the action is disabled and adds no second Canceled. When it is
    // enabled again the pointer is up, so no new press begins either.
    rig.world.PointerUp(kCentre);
    rig.world.Step();
    press.SetEnabled(true);
    rig.world.Step();
    // The whole list is compared, so a missing, repeated or misplaced phase fails the test.
    EXPECT_EQ(heard, (std::vector<InputActionPhase>{InputActionPhase::Started, InputActionPhase::Performed,
                                                    InputActionPhase::Canceled}));
}

// Both cameras as a level's content sets them up, the drag wired to the press action by name.
TEST(FreeCameraContent, LoadByTheirEditorNamesAndTheDragIsWiredToThePressAction) {
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/field"]})");
    // The keys are the fields' own names, and the values differ from the defaults, so a field that
    // was not read would show. The callback names its target by object, component and method, and
    // the drag gets its phases through that entry alone.
    files->Add("scenes/field.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "MenuManager", "m_bPauseGameAtStart": true}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera"}, {"type": "CameraDrag"},
                      {"type": "GameCameraController", "moveSpeed": 2, "zoomSpeed": 4, "minX": -1, "maxX": 3,
                       "minY": -2, "maxY": 2, "minZoom": 4, "maxZoom": 6}]},
      {"name": "Input", "components": [{"type": "PointerPressAction",
        "callbacks": [{"object": "Main Camera", "component": "CameraDrag", "method": "OnDrag"}]}]}
    ]})");
    engine::ContentLoader loader(files);
    FreeCamera unused(false);  // the screen size and a clean input state
    engine::testing::World& world = unused.world;
    // The tag is taken off before the scene loads, so that the loaded components find the scene's
    // camera as the main one and not this one.
    unused.object->SetTag("Untagged");
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    // 0 is the place of scenes/field in the build list, which therefore has to be loaded first.
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    engine::Object* cameraObject = world.GetEngine().ActiveScene().Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* controller = cameraObject->GetComponent<GameCameraController>();
    EXPECT_EQ(controller->moveSpeed, 2.0f);
    EXPECT_EQ(controller->maxZoom, 6.0f);

    Input::SetAxis("Horizontal", 1.0f);
    // 3 seconds at speed 2 are 6 units, cut to the scene's maxX of 3 and not to the default 10.
    world.RunFor(3.0, kQuarter);
    EXPECT_EQ(cameraObject->GetTransform().Position(), (Vector3{3.0f, 0.0f, -10.0f}));
    Input::SetAxis("Horizontal", 0.0f);
    // 10 * 4 * 0.25 would take 10 off the size of 5, and the scene's minZoom stops it at 4. The
    // drag below works at that size.
    Input::SetAxis("Mouse ScrollWheel", 10.0f);
    world.Step(kQuarter);
    EXPECT_EQ(cameraObject->GetComponent<engine::Camera>()->orthographicSize, 4.0f);

    // A press at the centre and a pull one unit to the right: the view follows the grabbed point, to 2.
    world.PointerDown(kCentre);
    world.Step(kQuarter);
    ASSERT_TRUE(cameraObject->GetComponent<CameraDrag>()->IsDragging());
    // At size 4 a unit covers 108 * 5 / 4 = 135 pixels. Pulling the map one unit right takes the
    // camera from 3 to 2, which is within the controller's limits. The controller runs in this
    // frame as well, but with its axis at 0 it adds nothing.
    world.PointerMove({kCentre.x + kPixelsPerUnit * 5.0f / 4.0f, kCentre.y});  // one unit at size 4
    world.Step(kQuarter);
    EXPECT_NEAR(cameraObject->GetTransform().Position().x, 2.0f, 1e-4f);
    world.PointerUp(kCentre);
    world.Step(kQuarter);
    EXPECT_FALSE(cameraObject->GetComponent<CameraDrag>()->IsDragging());
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace frontend::testing
