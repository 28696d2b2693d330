/*
 * Plays small JSON input scripts through an InputPlayer in a headless engine world and compares
 * what components observe, frame by frame, with expected lines of text. Components on the world's
 * objects append to the one list behind Heard(), and the tests read that list back once the frames
 * have run. ScriptWorld clears the list and sets the screen size when it is built, so a test
 * creates the world first, then the player, then calls Play. Play hands each frame to the player
 * before the engine steps it, which is how a script's action shows up in that same frame's Update.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/InputPlayer.h"
#include "game/InputScript.h"

namespace gatewatch {
namespace {

using Lines = std::vector<std::string>;

// The list is a function-local static shared by all tests in the process, and it outlives each
// world. Lines from an earlier case stay in it until someone clears it through the returned
// reference.
Lines& Heard() {
    static Lines lines;
    return lines;
}

// Stream formatting writes whole coordinates without decimals, (10, 710), where std::to_string
// would give 10.000000. The expected lines depend on that.
std::string Point(engine::Vector2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// What game code reads of the pointer in each frame's Update: the frame, the edge and where the pointer
// is in the engine's pixels (origin bottom left). A frame without an edge or a move writes nothing.
class PointerDiary final : public engine::Component {
public:
    // Both edges go into one word, so a press and a release seen in the same frame would read
    // "downup" and match no expected line. The position is remembered on edge frames too, so a
    // press that also moves the pointer is not followed by an extra "at" line in the next frame.
    void Update() override {
        const engine::Vector2 at = engine::Input::MousePosition();
        std::string what;
        if (engine::Input::GetMouseButtonDown(0)) what += "down";
        if (engine::Input::GetMouseButtonUp(0)) what += "up";
        if (what.empty() && at == m_last) return;
        m_last = at;
        Heard().push_back("frame " + std::to_string(engine::Time::FrameCount()) + ": " +
                          (what.empty() ? "at" : what) + " " + Point(at));
    }

private:
    // Position in the last line written. It is also the previous frame's position, because a frame
    // is left out only when the pointer has not moved.
    engine::Vector2 m_last;
};

// What the world pointer gives a collider's object.
class WorldDiary final : public engine::Component {
public:
    void OnMouseDown() override { Note("MouseDown"); }
    void OnMouseUp() override { Note("MouseUp"); }

private:
    void Note(const char* what) {
        Heard().push_back("frame " + std::to_string(engine::Time::FrameCount()) + ": " + Name() + "." + what);
    }
};

// ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
// function that returns one. After a read error the test is marked failed and goes on with an
// empty script. The name t.json comes back in the player's log lines.
InputScript Script(const std::string& text) {
    auto read = ReadInputScript(text, "t.json");
    if (auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    return std::get_if<InputScript>(&read) != nullptr ? std::get<InputScript>(read) : InputScript{};
}

// A headless world over a 1280 x 720 screen, with a diary of the pointer.
class ScriptWorld : public engine::testing::World {
public:
    ScriptWorld() {
        Heard().clear();
        // The height of 720 is what turns a script's row into the engine's: row 10 from the top
        // becomes 720 - 10 = 710 from the bottom.
        engine::Input::SetScreenSize(1280, 720);
        Create("Diary").AddComponent<PointerDiary>();
    }

    /// Plays `frames` frames of 1/`fps` seconds with `player` feeding the input before each.
    void Play(InputPlayer& player, long long frames, double fps = 60.0) {
        // Counting starts at 1 on every call, so the numbers given to the player agree with the
        // engine's frame count only for the first Play on a fresh world.
        for (long long frame = 1; frame <= frames; ++frame) {
            player.BeforeFrame(frame, GetEngine());
            Step(1.0 / fps);
        }
    }
};

// An action lands in the first frame n with n / fps at or past its time. The press at 0.5 s gives
// frame 30 at 60 fps and frame 12 at 24 fps. The release at 0.501 s falls just after these, at
// 30.06 and 12.024 frames, so it lands in frames 31 and 13. Time 0 lands in frame 1, the first
// there is.
TEST(ScriptedInput, ActionsLandInTheFrameWhoseTimeReachesThemAndAClickReleasesOneFrameLater) {
    const std::string script = R"([{"at": 0, "move": [10, 10]}, {"at": 0.5, "press": [10, 10]},
        {"at": 0.501, "release": [10, 10]}, {"at": 1, "click": [20, 30]}, {"at": 100, "click": [1, 1]}])";
    struct Case {
        double fps;
        long long frames;
        Lines heard;
    };
    // Script points count rows from the top of the 720-pixel screen; the engine counts from the bottom.
    const Case cases[] = {
        {60.0,
         70,
         {"frame 1: at (10, 710)", "frame 30: down (10, 710)", "frame 31: up (10, 710)",
          "frame 60: down (20, 690)", "frame 61: up (20, 690)"}},
        {24.0,
         30,
         {"frame 1: at (10, 710)", "frame 12: down (10, 710)", "frame 13: up (10, 710)",
          "frame 24: down (20, 690)", "frame 25: up (20, 690)"}},
    };
    for (const Case& c : cases) {
        ScriptWorld world;
        InputPlayer player(Script(script), c.fps);
        // Checked before any frame is played, and again for the second case, so a mouse left
        // present by the first case's world would be noticed here.
        EXPECT_FALSE(engine::Input::MousePresent());
        world.Play(player, c.frames, c.fps);
        EXPECT_TRUE(engine::Input::MousePresent()) << "the script's mouse is a mouse that is there";
        EXPECT_EQ(Heard(), c.heard) << c.fps << " fps";
        // The click at 100 s is the one left over: 70 frames at 60 fps and 30 frames at 24 fps
        // both end before 1.3 s.
        EXPECT_EQ(player.Unplayed(), 1u);
        // This has to be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(player.NextUnplayed(), nullptr);
        EXPECT_EQ(player.NextUnplayed()->at, 100.0);
    }
}

// As with the window's mouse, the button changes once a frame and the pointer stays where it changed; what
// comes after waits for the next frame, in the file's order.
TEST(ScriptedInput, TheButtonChangesOnceAFrameAndWhatFollowsWaitsInFileOrder) {
    struct Case {
        const char* name;
        std::string script;
        Lines heard;
    };
    // A move does not use up the frame, so the press at [6, 6] overrides the move to [5, 5] and
    // only one line is heard. In the last case the button is already down, so the click's press
    // gives no edge at frame 60, only the move to (2, 718), and its release still follows at frame
    // 61.
    const Case cases[] = {
        {"a press and a release at one time, then a move",
         R"([{"at": 1, "press": [1, 1]}, {"at": 1, "release": [1, 1]}, {"at": 1, "move": [5, 5]}])",
         {"frame 60: down (1, 719)", "frame 61: up (1, 719)", "frame 62: at (5, 715)"}},
        {"a move before a press lands with it",
         R"([{"at": 1, "move": [5, 5]}, {"at": 1, "press": [6, 6]}])",
         {"frame 60: down (6, 714)"}},
        {"a press behind a click waits for the click's release",
         R"([{"at": 1, "click": [1, 1]}, {"at": 1, "press": [3, 3]}])",
         {"frame 60: down (1, 719)", "frame 61: up (1, 719)", "frame 62: down (3, 717)"}},
        {"a click while the button is held still releases a frame later",
         R"([{"at": 0, "press": [1, 1]}, {"at": 1, "click": [2, 2]}])",
         {"frame 1: down (1, 719)", "frame 60: at (2, 718)", "frame 61: up (2, 718)"}},
    };
    for (const Case& c : cases) {
        ScriptWorld world;
        InputPlayer player(Script(c.script), 60.0);
        // The latest line expected is at frame 62, so 70 frames leave room for a stray later edge
        // to show up.
        world.Play(player, 70);
        EXPECT_EQ(Heard(), c.heard) << c.name;
        EXPECT_EQ(player.Unplayed(), 0u) << c.name;
    }
}

// A camera of size 5 at (1, 0) over a 1280 x 720 screen: 72 pixels to a unit, the world point (2, 1)
// at 712 from the left and 432 from the bottom, so 288 from the top.
TEST(ScriptedInput, ObjectTargetsAreFoundThroughTheMainCameraOrTheirRectangleAndPressLikeAMouse) {
    ScriptWorld world;
    engine::Object& camera = world.Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({1.0f, 0.0f, -10.0f});
    // The size is half the view's height: 720 / (2 * 5) = 72 pixels to a unit. The world point (2,
    // 1) is one unit right of and one above the camera, so it lies at 640 + 72 = 712 and 360 + 72
    // = 432.
    camera.AddComponent<engine::Camera>().orthographicSize = 5.0f;
    engine::Object& field = world.Create("Field");
    field.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    engine::Object& marker = world.GetEngine().CreateObject("Marker", &field.GetTransform());
    // The position is local to Field: 0.5 + 1.5 = 2 across and 0 + 1 = 1 up. Taking it for a world
    // position would put the click half a unit off.
    marker.GetTransform().SetLocalPosition({1.5f, 1.0f, 0.0f});
    marker.AddComponent<WorldDiary>();
    marker.AddComponent<engine::BoxCollider>().size = engine::Vector2{1.0f, 1.0f};

    // A button 200 x 50 whose lower left corner is 100 from the left and 600 from the bottom: its middle
    // is 200 from the left and 95 from the top.
    engine::Object& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& go = world.GetEngine().CreateObject("Go", &canvas.GetTransform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    // With both anchors and the pivot at zero, the anchored position is the rectangle's lower left
    // corner. The middle is then 100 + 200 / 2 = 200 across and 600 + 50 / 2 = 625 up, which is
    // 720 - 625 = 95 from the top.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 600});
    rect.SetSizeDelta({200, 50});
    // The listener fires on the release, so the click pressed in frame 6 is heard in frame 7.
    go.AddComponent<engine::Button>().AddListener(
        [] { Heard().push_back("frame " + std::to_string(engine::Time::FrameCount()) + ": Go.clicked"); });
    Heard().clear();

    std::ostringstream played;
    // The third click gives by pixels the point the first one finds through the object, so both
    // must reach Marker. The fourth uses 432 as a row from the top, which is 288 from the bottom,
    // or (288 - 360) / 72 = -1 in the world.
    InputPlayer player(Script(R"([{"at": 0, "click": {"object": "Field/Marker"}},
        {"at": 0.1, "click": {"object": "Canvas/Go"}}, {"at": 0.2, "click": [712, 288]},
        {"at": 0.3, "click": [712, 432]}])"),
                       60.0, &played);
    world.Play(player, 25);

    const Lines expected = {"frame 1: Marker.MouseDown", "frame 2: Marker.MouseUp", "frame 7: Go.clicked",
                            "frame 12: Marker.MouseDown", "frame 13: Marker.MouseUp"};
    // The world's PointerDiary writes to the same list, so its lines are filtered out here.
    Lines heard;
    for (const std::string& line : Heard())
        if (line.find("Marker.") != std::string::npos || line.find("Go.") != std::string::npos)
            heard.push_back(line);
    EXPECT_EQ(heard, expected) << "the point 432 from the top is (2, -1) in the world, where nothing is";
    // The player logs each button change, with points counted from the top as in the script. The
    // last click is logged although it hits nothing.
    EXPECT_EQ(played.str(),
              "gatewatch: --input t.json: /0 at 0 s, frame 1: click pressed on Field/Marker at (712, 288)\n"
              "gatewatch: --input t.json: /0 at 0 s, frame 2: click released on Field/Marker at (712, 288)\n"
              "gatewatch: --input t.json: /1 at 0.1 s, frame 6: click pressed on Canvas/Go at (200, 95)\n"
              "gatewatch: --input t.json: /1 at 0.1 s, frame 7: click released on Canvas/Go at (200, 95)\n"
              "gatewatch: --input t.json: /2 at 0.2 s, frame 12: click pressed at (712, 288)\n"
              "gatewatch: --input t.json: /2 at 0.2 s, frame 13: click released at (712, 288)\n"
              "gatewatch: --input t.json: /3 at 0.3 s, frame 18: click pressed at (712, 432)\n"
              "gatewatch: --input t.json: /3 at 0.3 s, frame 19: click released at (712, 432)\n");
}

// A skipped action does not use up its frame: all four entries are due at 0 s, three fail in frame
// 1, and the click behind them is still pressed in frame 1. Each failure leaves one error that
// names the entry, the frame and the reason.
TEST(ScriptedInput, ATargetThatIsNotThereIsLoggedAndSkippedAndTheScriptGoesOn) {
    ScriptWorld world;
    world.Create("Hidden").SetActive(false);
    world.Create("Marker").AddComponent<WorldDiary>();  // a world object, and no camera to see it through
    Heard().clear();
    InputPlayer player(Script(R"([{"at": 0, "click": {"object": "Barracks/Crossbow Barracks"}},
        {"at": 0, "press": {"object": "Hidden"}}, {"at": 0, "move": {"object": "Marker"}},
        {"at": 0, "click": [10, 10]}])"),
                       60.0);
    world.Play(player, 3);

    EXPECT_EQ(Heard(), (Lines{"frame 1: down (10, 710)", "frame 2: up (10, 710)"}));
    std::vector<std::string> errors;
    // Only entries at the Error level are compared, so other log output does not affect the test.
    for (const engine::LogEntry& entry : world.LogLines())
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
    const std::string scene = world.GetEngine().ActiveScene().Name();
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "--input t.json: /0 at 0 s, frame 1: no object \"Barracks/Crossbow Barracks\" in the "
                  "active scene (" +
                      scene + "); the click is skipped",
                  "--input t.json: /1 at 0 s, frame 1: the object \"Hidden\" is inactive; the press is "
                  "skipped",
                  "--input t.json: /2 at 0 s, frame 1: no main camera to find the object \"Marker\" on "
                  "the screen through; the move is skipped",
              }));
}

}  // namespace
}  // namespace gatewatch
