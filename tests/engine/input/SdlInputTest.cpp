/*
 * Feeds SDL events to SdlInput and checks what the game reads from the static Input state. Most
 * tests build events by hand and run them as frames: BeginFrame, HandleEvent for each, a look at
 * Input, then EndFrame. The last two go through SDL's own queue with PumpEvents, one of them up to
 * a UI button. A rule behind many expectations is that a control changes at most once a frame, so
 * a later change waits inside SdlInput, which must therefore live across frames. Positions are
 * turned over on the way, since SDL counts rows from the top and Input from the bottom.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/sdl_input.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Placed in the namespace of Vector2 because GoogleTest finds PrintTo by argument-dependent
// lookup. Failed comparisons then show coordinates instead of raw bytes.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}

}  // namespace engine

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// The expected positions below are worked out from this size: SDL row y becomes 600 - y.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// SDL events as the window delivers them (coordinates in SDL's terms: rows from the top).
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The default which stands for an ordinary mouse. Passing SDL_TOUCH_MOUSEID instead marks the
// event as one SDL made from a touch.
SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Here x and y are fractions of the window, not pixels: 0.25 is a quarter of the way across or
// down. Passing SDL_MOUSE_TOUCHID as the touch device marks a finger made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    return e;
}

// With the symbol left unknown, the scancode alone has to identify the key. A nonzero repeat marks
// the keyboard's automatic repetition of a held key.
SDL_Event KeyEvent(bool down, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

// An event carries whole notches and a finer fractional amount side by side, so a test can set
// either or let them disagree.
SDL_Event Wheel(int notches, float precise = 0.0f, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
                Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.y = notches;
    e.wheel.preciseY = precise;
    e.wheel.direction = direction;
    return e;
}

// What the two numbers mean depends on the event: a width and height for a size change, a position
// for a move.
SDL_Event WindowEvent(Uint8 what, Sint32 data1 = 0, Sint32 data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the named phases.
    return "?";
}

// This frame's touches as "<id> <phase> at (x, y) by (dx, dy)".
Lines Touches() {
    // The touches are listed in the order Input holds them, which is not always the order of their
    // ids, so the expectations fix that order too.
    Lines out;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // The cast cuts the fraction off. The places used in the tests come out as whole pixels,
        // which keeps the text short.
        const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
        out.push_back(std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " at (" + n(t.position.x) +
                      ", " + n(t.position.y) + ") by (" + n(t.deltaPosition.x) + ", " + n(t.deltaPosition.y) +
                      ")");
    }
    return out;
}

// The order of the checks matters: a control is also held in the frame it goes down, so held is
// reported only when neither edge is set.
std::string Edge(bool down, bool held, bool up) {
    if (down) return "down";
    if (up) return "up";
    return held ? "held" : "-";
}

// Focus-loss expectations list keys in this order, so moving an entry here changes which line
// comes first there.
constexpr Key kKeys[] = {Key::Escape, Key::Space, Key::Return, Key::Left, Key::Right, Key::Up,
                         Key::Down,   Key::W,     Key::A,      Key::S,    Key::D};

// Returns the whole set, so a comparison also fails when a key is held that should not be.
std::set<Key> HeldKeys() {
    std::set<Key> held;
    for (Key key : kKeys)
        if (Input::GetKey(key)) held.insert(key);
    return held;
}

class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // CI has no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The hints go in ahead of SDL_Init, and ATapIsOnePress reads them back.
        SdlInput::ConfigureHints();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(kWidth, kHeight);
        // SDL's queue belongs to the process, so events left by an earlier test, or by SDL
        // starting up, would otherwise show up in the first pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { Input::Reset(); }

    /// One frame: `events` go in, `look` reads what the game sees in it, then the frame ends.
    template <class Look>
    auto Frame(const std::vector<SDL_Event>& events, Look look) {
        // BeginFrame comes first because it delivers changes kept back from earlier frames; new
        // events must queue behind them.
        input.BeginFrame();
        for (const SDL_Event& e : events) input.HandleEvent(e);
        // The look has to happen before EndFrame, which clears the down and up edges and the
        // wheel. Its result is returned by value, since the state behind it is about to change.
        auto seen = look();
        Input::EndFrame();
        return seen;
    }
    void Frame(const std::vector<SDL_Event>& events) {
        // The other overload stores what the look returns, so even a frame nobody looks at has to
        // return something.
        Frame(events, [] { return 0; });
    }

    static void Push(const SDL_Event& event) {
        // SDL_PushEvent takes a pointer to a non-const event, hence the copy. It returns 1 when
        // the event was queued, 0 when a filter dropped it and a negative number on error.
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }

    // One per test, so held keys, fingers and waiting changes carry over between Frame calls.
    SdlInput input;
};

TEST_F(SdlInputTest, PlacesTheMouseAndFingersInPixelsFromTheBottomLeft) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int width, height;
        SDL_Event event;
        Vector2 expected;
    };
    // Mouse rows are subtracted from the height: row 20 of 720 gives 700. Finger fractions are
    // scaled first, so (0.25, 0.75) on 1280 by 720 is column 320 and row 540, which is 180 from
    // the bottom. Fractions outside 0 to 1 are pulled back to the edge, and a NaN ends up where 0
    // would.
    const Case cases[] = {
        {"mouse at the top left", kWidth, kHeight, MouseMove(0, 0), {0, 600}},
        {"mouse at the bottom right", kWidth, kHeight, MouseMove(799, 599), {799, 1}},
        {"mouse on a wider screen", 1280, 720, MouseMove(100, 20), {100, 700}},
        {"a button carries its own place",
         kWidth,
         kHeight,
         MouseButton(true, SDL_BUTTON_LEFT, 30, 500),
         {30, 100}},
        {"finger in the middle", kWidth, kHeight, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), {400, 300}},
        {"finger at the top left", kWidth, kHeight, Finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f), {0, 600}},
        {"finger at the bottom right", kWidth, kHeight, Finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f), {800, 0}},
        {"finger on a wider screen", 1280, 720, Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), {320, 180}},
        {"finger past the edges stays on the screen",
         kWidth,
         kHeight,
         Finger(SDL_FINGERDOWN, 7, 1.5f, -0.2f),
         {800, 600}},
        {"finger without a place", kWidth, kHeight, Finger(SDL_FINGERDOWN, 7, nan, nan), {0, 600}},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::SetScreenSize(c.width, c.height);
        // A new SdlInput per case, because finger 7 lands in several of them and would still be
        // down from the one before.
        SdlInput fresh;
        fresh.BeginFrame();
        fresh.HandleEvent(c.event);
        // The cases with a finger leave a touch in the list and the mouse cases leave none, so the
        // count tells which position to read.
        const Vector2 seen = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST_F(SdlInputTest, FingersGetTheSmallestFreeIdAndSumTheirMovesOverAFrame) {
    // SDL's finger ids can be large and arbitrary. The game sees small ones given out in landing
    // order: 900001 becomes 0 and 5 becomes 1.
    EXPECT_EQ(
        Frame({Finger(SDL_FINGERDOWN, 900001, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f)}, Touches),
        (Lines{"0 Began at (400, 300) by (0, 0)", "1 Began at (200, 450) by (0, 0)"}));
    // From (400, 300) the finger goes up by 150 and then right by 200, so the frame reports one
    // move by (200, 150) ending at (600, 450).
    EXPECT_EQ(
        Frame({Finger(SDL_FINGERMOTION, 900001, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 900001, 0.75f, 0.25f)},
              Touches),
        (Lines{"0 Moved at (600, 450) by (200, 150)", "1 Stationary at (200, 450) by (0, 0)"}))
        << "the moves of one frame add up";
    // Without events a finger that is still down turns Stationary and its delta goes back to zero.
    EXPECT_EQ(Frame({}, Touches),
              (Lines{"0 Stationary at (600, 450) by (0, 0)", "1 Stationary at (200, 450) by (0, 0)"}));
    // The lift itself carries a new place, so an ended touch can still have a delta. The new
    // finger gets 2, because 0 is not free until this frame is over.
    EXPECT_EQ(
        Frame({Finger(SDL_FINGERUP, 900001, 0.75f, 0.5f), Finger(SDL_FINGERDOWN, 6, 0.0f, 1.0f)}, Touches),
        (Lines{"0 Ended at (600, 300) by (0, -150)", "1 Stationary at (200, 450) by (0, 0)",
               "2 Began at (0, 0) by (0, 0)"}))
        << "a finger that lifts keeps its id for the rest of its frame";
    // The same SDL finger landing again is a new touch: it takes the free id 0 but goes to the end
    // of the list.
    EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 900001, 0.5f, 0.5f)}, Touches),
              (Lines{"1 Stationary at (200, 450) by (0, 0)", "2 Stationary at (0, 0) by (0, 0)",
                     "0 Began at (400, 300) by (0, 0)"}))
        << "then its id is free again";

    Input::Reset();
    SdlInput fresh;
    fresh.BeginFrame();
    // Finger 77 never sent a down event to this SdlInput, so its move and lift have no touch to
    // change and are dropped.
    fresh.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    fresh.HandleEvent(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    EXPECT_EQ(Touches(), Lines{}) << "a finger that landed before we listened is not made up";
}

// Every control gets at most one change per frame, and nothing is lost or reordered on the way.
TEST_F(SdlInputTest, AFramePressesOrReleasesEachControlOnceAndKeepsTheRestForTheNextFrames) {
    // Puts buttons, keys and fingers behind the same press, release and look, so that one set of
    // scripts can be run on all of them.
    struct Control {
        const char* name;
        SDL_Event press, release;
        std::function<std::string()> look;
    };
    const Control controls[] = {
        {"left button", MouseButton(true, SDL_BUTTON_LEFT, 10, 10),
         MouseButton(false, SDL_BUTTON_LEFT, 10, 10),
         [] {
             return Edge(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0));
         }},
        {"right button", MouseButton(true, SDL_BUTTON_RIGHT, 10, 10),
         MouseButton(false, SDL_BUTTON_RIGHT, 10, 10),
         [] {
             return Edge(Input::GetMouseButtonDown(1), Input::GetMouseButton(1), Input::GetMouseButtonUp(1));
         }},
        {"space", KeyEvent(true, SDL_SCANCODE_SPACE, SDLK_SPACE),
         KeyEvent(false, SDL_SCANCODE_SPACE, SDLK_SPACE),
         [] {
             return Edge(Input::GetKeyDown(Key::Space), Input::GetKey(Key::Space),
                         Input::GetKeyUp(Key::Space));
         }},
        {"finger", Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f), Finger(SDL_FINGERUP, 3, 0.1f, 0.1f),
         [] {
             // A lifted finger is still listed in its last frame, so an empty list means that the
             // release has been reported already.
             if (Input::TouchCount() == 0) return std::string("-");
             const TouchPhase phase = Input::GetTouch(0).phase;
             return Edge(phase == TouchPhase::Began, true,
                         phase == TouchPhase::Ended || phase == TouchPhase::Canceled);
         }},
    };
    // Both lists run frame by frame: entry i of seen is what the control shows after the events of
    // entry i of frames.
    struct Script {
        const char* name;
        std::vector<std::string> frames;  // P presses, R releases, in that frame's order
        Lines seen;
    };
    // For "PRPR" the first frame takes the first press and keeps R, P and R back. The empty frames
    // then let them out one at a time, giving down, up, down, up. In "PR", "P", "R" the kept
    // release goes first, so each later event waits one frame more.
    const Script scripts[] = {
        {"press and release in one frame", {"PR", "", ""}, {"down", "up", "-"}},
        {"two clicks in one frame", {"PRPR", "", "", "", ""}, {"down", "up", "down", "up", "-"}},
        {"press and release in their own frames", {"P", "", "R", ""}, {"down", "held", "up", "-"}},
        {"release and press again in one frame", {"P", "RP", "", ""}, {"down", "up", "down", "held"}},
        {"what was kept back goes before what comes later",
         {"PR", "P", "R", "", ""},
         {"down", "up", "down", "up", "-"}},
        {"a release of nothing held", {"R", ""}, {"-", "-"}},
        {"a second press while held", {"P", "P", "R"}, {"down", "held", "up"}},
    };
    for (const Control& control : controls) {
        for (const Script& script : scripts) {
            // Each pairing of control and script starts with nothing held and nothing waiting.
            Input::Reset();
            SdlInput fresh;
            Lines seen;
            // An empty script entry is still a full frame: its BeginFrame is what lets a waiting
            // change out.
            for (const std::string& frame : script.frames) {
                fresh.BeginFrame();
                // The look comes after the whole entry has been handled, so it sees the frame as
                // the game would.
                for (char c : frame) fresh.HandleEvent(c == 'P' ? control.press : control.release);
                seen.push_back(control.look());
                Input::EndFrame();
            }
            EXPECT_EQ(seen, script.seen) << control.name << ": " << script.name;
        }
    }
}

TEST_F(SdlInputTest, TheFrameOfAPressSeesThePointerWhereItWasPressed) {
    const auto look = [] {
        return std::make_pair(
            Input::MousePosition(),
            Edge(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)));
    };
    // The frame stops at the press: the move to (300, 300) waits together with the release behind
    // it. Otherwise the game would see the press at a place the pointer reached later.
    EXPECT_EQ(Frame({MouseMove(100, 100), MouseButton(true, SDL_BUTTON_LEFT, 100, 100), MouseMove(300, 300),
                     MouseButton(false, SDL_BUTTON_LEFT, 300, 300), MouseMove(500, 500)},
                    look),
              std::make_pair(Vector2{100, 500}, std::string("down")));
    EXPECT_EQ(Frame({}, look), std::make_pair(Vector2{300, 300}, std::string("up")))
        << "the release, in the next frame, where it was released";
    // The move to (500, 500) from the first call was still waiting and goes first, so the newer
    // move decides where the pointer ends: row 20 is 580 from the bottom.
    EXPECT_EQ(Frame({MouseMove(20, 20)}, look), std::make_pair(Vector2{20, 580}, std::string("-")))
        << "then the rest of the pointer's way, in order";

    // Another button that comes after a kept-back release waits behind it.
    const auto both = [] {
        return std::make_pair(
            Input::MousePosition(),
            Edge(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)) + " " +
                Edge(Input::GetMouseButtonDown(1), Input::GetMouseButton(1), Input::GetMouseButtonUp(1)));
    };
    // The right button has not changed in this frame, but letting it through would put it ahead of
    // the left release that came before it.
    EXPECT_EQ(
        Frame({MouseButton(true, SDL_BUTTON_LEFT, 100, 100), MouseButton(false, SDL_BUTTON_LEFT, 300, 300),
               MouseButton(true, SDL_BUTTON_RIGHT, 500, 500)},
              both),
        std::make_pair(Vector2{100, 500}, std::string("down -")));
    // Two different buttons may change in the same frame, so the left release and the right press
    // come out together, at the place of the later one.
    EXPECT_EQ(Frame({}, both), std::make_pair(Vector2{500, 100}, std::string("up down")));
    EXPECT_EQ(Frame({}, both), std::make_pair(Vector2{500, 100}, std::string("- held")));
}

TEST_F(SdlInputTest, ATapIsOnePress) {
    // Both hints are off so that SDL does not report one tap as a finger and a mouse click, or one
    // click as a mouse and a finger.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");

    // Should SDL make up mouse events for a touch all the same, they are marked and ignored.
    const auto look = [] {
        // The primary pointer carries the finger's id during a touch, and -1 both for the mouse
        // and when nothing points.
        const PrimaryPointer p = Input::GetPrimaryPointer();
        return std::to_string(Input::TouchCount()) + " touch, mouse " +
               Edge(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)) +
               ", pointer " + std::to_string(p.id) + " " + Edge(p.down, p.held, p.up);
    };
    SDL_Event madeUpMove = MouseMove(400, 300);
    madeUpMove.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f), madeUpMove,
                     MouseButton(true, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID)},
                    look),
              "1 touch, mouse -, pointer 0 down");
    EXPECT_EQ(Frame({Finger(SDL_FINGERUP, 11, 0.5f, 0.5f),
                     MouseButton(false, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID)},
                    look),
              "1 touch, mouse -, pointer 0 up");
    EXPECT_EQ(Frame({}, look), "0 touch, mouse -, pointer -1 -");
    // Had the marked move been taken, the mouse would be at (400, 300) instead of where Reset left
    // it.
    EXPECT_EQ(Input::MousePosition(), (Vector2{0, 0})) << "the made-up mouse did not move either";

    // And the other way round: touches made up from the mouse are ignored.
    EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
                     MouseButton(true, SDL_BUTTON_LEFT, 400, 300)},
                    look),
              "0 touch, mouse down, pointer -1 down");
}

// The scancode, which names a key's position, decides, so W, A, S and D stay together on layouts
// that print other letters there. The symbol counts only when the scancode is unknown.
TEST_F(SdlInputTest, KeysAreFoundByTheirPlaceOnTheKeyboard) {
    struct Case {
        const char* name;
        SDL_Scancode code;
        SDL_Keycode sym;
        std::set<Key> held;
    };
    const Case cases[] = {
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, {Key::Escape}},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, {Key::Space}},
        {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, {Key::Return}},
        {"the keypad's enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, {Key::Return}},
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, {Key::Left}},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, {Key::Right}},
        {"up", SDL_SCANCODE_UP, SDLK_UP, {Key::Up}},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, {Key::Down}},
        {"w", SDL_SCANCODE_W, SDLK_w, {Key::W}},
        {"a", SDL_SCANCODE_A, SDLK_a, {Key::A}},
        {"s", SDL_SCANCODE_S, SDLK_s, {Key::S}},
        {"d", SDL_SCANCODE_D, SDLK_d, {Key::D}},
        {"w's place on a layout where it prints z", SDL_SCANCODE_W, SDLK_z, {Key::W}},
        {"the key that prints w where z usually is", SDL_SCANCODE_Z, SDLK_w, {}},
        {"a key the game does not read", SDL_SCANCODE_Q, SDLK_q, {}},
        {"a key with no place, by what it prints", SDL_SCANCODE_UNKNOWN, SDLK_d, {Key::D}},
    };
    // Each case presses and then releases in two frames, so the release must find the same key as
    // the press did, including the one found by its symbol.
    for (const Case& c : cases) {
        Input::Reset();
        SdlInput fresh;
        fresh.BeginFrame();
        fresh.HandleEvent(KeyEvent(true, c.code, c.sym));
        EXPECT_EQ(HeldKeys(), c.held) << c.name;
        for (Key key : c.held) EXPECT_TRUE(Input::GetKeyDown(key)) << c.name;
        Input::EndFrame();
        fresh.BeginFrame();
        fresh.HandleEvent(KeyEvent(false, c.code, c.sym));
        EXPECT_EQ(HeldKeys(), std::set<Key>{}) << c.name;
        for (Key key : c.held) EXPECT_TRUE(Input::GetKeyUp(key)) << c.name;
        Input::EndFrame();
    }
}

TEST_F(SdlInputTest, RepeatsAreNotPressesAndReturnIsHeldWhileEitherEnterIs) {
    const auto space = [] {
        return Edge(Input::GetKeyDown(Key::Space), Input::GetKey(Key::Space), Input::GetKeyUp(Key::Space));
    };
    // The last argument sets the repeat mark; otherwise the event equals a first press.
    const SDL_Event repeat = KeyEvent(true, SDL_SCANCODE_SPACE, SDLK_SPACE, 1);
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_SPACE, SDLK_SPACE)}, space), "down");
    EXPECT_EQ(Frame({repeat, repeat}, space), "held");
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_SPACE, SDLK_SPACE)}, space), "up");
    EXPECT_EQ(Frame({repeat}, space), "-") << "a stray repeat after the release presses nothing";

    // Two physical keys share Key::Return, so the game's key goes down with the first and up with
    // the last. The second press gives no new down edge, and lifting one of them gives no up edge.
    const auto enter = [] {
        return Edge(Input::GetKeyDown(Key::Return), Input::GetKey(Key::Return), Input::GetKeyUp(Key::Return));
    };
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_RETURN, SDLK_RETURN)}, enter), "down");
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, enter), "held");
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_RETURN, SDLK_RETURN)}, enter), "held")
        << "the keypad's enter still holds it";
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, enter), "up");
}

TEST_F(SdlInputTest, TheAxesFollowTheHeldKeysAndOppositeKeysCancel) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    };
    // Each direction counts once however many keys ask for it, so left with a stays at -1 instead
    // of reaching -2. Opposite directions add up to 0, also across the two key groups, as with
    // left and d.
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"left", {SDL_SCANCODE_LEFT}, -1, 0},
        {"a", {SDL_SCANCODE_A}, -1, 0},
        {"right", {SDL_SCANCODE_RIGHT}, 1, 0},
        {"d", {SDL_SCANCODE_D}, 1, 0},
        {"left and a", {SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, -1, 0},
        {"left and right", {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {"a and d", {SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
        {"left and d", {SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, 0, 0},
        {"up", {SDL_SCANCODE_UP}, 0, 1},
        {"w", {SDL_SCANCODE_W}, 0, 1},
        {"down", {SDL_SCANCODE_DOWN}, 0, -1},
        {"s", {SDL_SCANCODE_S}, 0, -1},
        {"up and down", {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, 0, 0},
        {"w and s", {SDL_SCANCODE_W, SDL_SCANCODE_S}, 0, 0},
        {"a and w", {SDL_SCANCODE_A, SDL_SCANCODE_W}, -1, 1},
        {"right and down", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, 1, -1},
    };
    const auto axes = [] { return std::make_pair(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")); };
    for (const Case& c : cases) {
        Input::Reset();
        SdlInput fresh;
        std::vector<SDL_Event> down, up;
        // No symbol is passed, so these keys are found by their scancodes alone.
        for (SDL_Scancode code : c.held) {
            down.push_back(KeyEvent(true, code));
            up.push_back(KeyEvent(false, code));
        }
        fresh.BeginFrame();
        for (const SDL_Event& e : down) fresh.HandleEvent(e);
        EXPECT_EQ(axes(), std::make_pair(c.horizontal, c.vertical))
            << c.name << ", in the frame of the press";
        Input::EndFrame();
        // Puts wrong values in on purpose. BeginFrame has to write the axes again from the held
        // keys, without any new event, for the check below to pass.
        Input::SetAxis("Horizontal", 5.0f);
        Input::SetAxis("Vertical", 5.0f);
        fresh.BeginFrame();
        EXPECT_EQ(axes(), std::make_pair(c.horizontal, c.vertical)) << c.name << ", set again every frame";
        for (const SDL_Event& e : up) fresh.HandleEvent(e);
        // The axes follow the releases within the same frame instead of waiting for the next
        // BeginFrame.
        EXPECT_EQ(axes(), std::make_pair(0.0f, 0.0f)) << c.name << ", once the keys lift";
        Input::EndFrame();
    }

    // Held over frames, the axes stay and fall back when the keys lift.
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_LEFT)}, axes), std::make_pair(-1.0f, 0.0f));
    EXPECT_EQ(Frame({}, axes), std::make_pair(-1.0f, 0.0f));
    // D joins the Left that is still held, so the two cancel. Lifting Left in the next frame
    // leaves D alone and the axis moves to 1.
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_D)}, axes), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_LEFT)}, axes), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_D)}, axes), std::make_pair(0.0f, 0.0f));
}

TEST_F(SdlInputTest, TheScrollWheelSumsAFramesNotchesAndStartsAgainAtZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        float sum;
    };
    // A usable fractional amount replaces the whole notches of its event, so (1, 1.5) counts as
    // 1.5 and not 2.5. A flipped event changes sign before it is added: -0.5 flipped is 0.5, and
    // with a plain notch the sum is 1.5. An event whose fraction is NaN falls back to its notches,
    // here 0, and does not spoil the sum.
    const Case cases[] = {
        {"one notch away from the player", {Wheel(1)}, 1.0f},
        {"one notch toward the player", {Wheel(-1)}, -1.0f},
        {"notches add up", {Wheel(1), Wheel(2), Wheel(-1)}, 2.0f},
        {"fractions of a smooth wheel", {Wheel(0, 0.25f), Wheel(0, 0.5f)}, 0.75f},
        {"a fraction wins over its rounded notch", {Wheel(1, 1.5f)}, 1.5f},
        {"a flipped wheel", {Wheel(1, 0.0f, SDL_MOUSEWHEEL_FLIPPED)}, -1.0f},
        {"a flipped smooth wheel", {Wheel(0, -0.5f, SDL_MOUSEWHEEL_FLIPPED), Wheel(1)}, 1.5f},
        {"a wheel made up from touches", {Wheel(3, 0.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)}, 0.0f},
        {"a wheel without a number", {Wheel(0, nan), Wheel(1)}, 1.0f},
    };
    const auto scroll = [] { return Input::GetAxis("Mouse ScrollWheel"); };
    for (const Case& c : cases) {
        // The cases share the fixture's input, so the empty frame after each one also shows that
        // nothing leaks into the next.
        EXPECT_FLOAT_EQ(Frame(c.events, scroll), c.sum) << c.name;
        EXPECT_EQ(Frame({}, scroll), 0.0f) << c.name << ": the next frame starts at zero";
    }
}

TEST_F(SdlInputTest, TheMouseIsThereFromItsFirstMoveUntilItLeavesTheWindow) {
    const auto present = [] { return Input::MousePresent(); };
    EXPECT_FALSE(Frame({}, present)) << "no mouse seen yet";
    EXPECT_TRUE(Frame({MouseMove(10, 10)}, present));
    EXPECT_FALSE(Frame({WindowEvent(SDL_WINDOWEVENT_LEAVE)}, present));
    EXPECT_TRUE(Frame({WindowEvent(SDL_WINDOWEVENT_ENTER)}, present));
    EXPECT_FALSE(Frame({WindowEvent(SDL_WINDOWEVENT_LEAVE)}, present));
    // No enter event comes before this move: a move alone is taken as proof that the mouse is
    // there.
    EXPECT_TRUE(Frame({MouseMove(790, 10)}, present)) << "a drag carried outside brings it back";
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
    // Lists just the controls that are down, held or up, and the axes in any case. Comparing the
    // whole list therefore also catches a control that should have gone quiet.
    const auto look = [] {
        Lines seen;
        for (Key key : kKeys)
            if (Input::GetKeyDown(key) || Input::GetKey(key) || Input::GetKeyUp(key))
                seen.push_back("key " + std::to_string(static_cast<int>(key)) + " " +
                               Edge(Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)));
        for (int b = 0; b < 3; ++b)
            if (Input::GetMouseButtonDown(b) || Input::GetMouseButton(b) || Input::GetMouseButtonUp(b))
                seen.push_back(
                    "button " + std::to_string(b) + " " +
                    Edge(Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)));
        for (const std::string& t : Touches()) seen.push_back("touch " + t);
        seen.push_back("axes " + std::to_string(static_cast<int>(Input::GetAxis("Horizontal"))) + "," +
                       std::to_string(static_cast<int>(Input::GetAxis("Vertical"))));
        return seen;
    };
    const SDL_Event focusLost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The look prints keys as numbers, so the expected lines are built from the same numbers.
    const int w = static_cast<int>(Key::W);
    const int left = static_cast<int>(Key::Left);
    const auto key = [](int k, const char* edge) { return "key " + std::to_string(k) + " " + edge; };

    // Holds two keys, two buttons and a finger. Left and W give the axes -1 and 1 seen in the next
    // frame.
    Frame({KeyEvent(true, SDL_SCANCODE_W), KeyEvent(true, SDL_SCANCODE_LEFT),
           MouseButton(true, SDL_BUTTON_LEFT, 10, 10), MouseButton(true, SDL_BUTTON_RIGHT, 10, 10),
           Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
    EXPECT_EQ(Frame({}, look), (Lines{key(left, "held"), key(w, "held"), "button 0 held", "button 1 held",
                                      "touch 0 Stationary at (400, 300) by (0, 0)", "axes -1,1"}));
    // One window event ends all of them in its own frame. The finger is Canceled and not Ended,
    // which lets the game tell an interruption from a real lift.
    EXPECT_EQ(Frame({focusLost}, look), (Lines{key(left, "up"), key(w, "up"), "button 0 up", "button 1 up",
                                               "touch 0 Canceled at (400, 300) by (0, 0)", "axes 0,0"}));
    // These controls were already released by the focus loss, so the late events must not produce
    // a second up edge.
    EXPECT_EQ(Frame({KeyEvent(false, SDL_SCANCODE_W), MouseButton(false, SDL_BUTTON_LEFT, 10, 10),
                     Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)},
                    look),
              (Lines{"axes 0,0"}))
        << "the releases that come once the window is back change nothing";

    // What was pressed in the frame the focus went is released in the next one.
    EXPECT_EQ(Frame({KeyEvent(true, SDL_SCANCODE_SPACE), MouseButton(true, SDL_BUTTON_MIDDLE, 10, 10),
                     Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), focusLost},
                    look),
              (Lines{key(static_cast<int>(Key::Space), "down"), "button 2 down",
                     "touch 0 Began at (400, 300) by (0, 0)", "axes 0,0"}));
    // The presses had used up each control's one change for that frame, so the releases waited.
    // The axes are zero throughout, since Space belongs to neither of them.
    EXPECT_EQ(Frame({}, look), (Lines{key(static_cast<int>(Key::Space), "up"), "button 2 up",
                                      "touch 0 Canceled at (400, 300) by (0, 0)", "axes 0,0"}));
    EXPECT_EQ(Frame({}, look), (Lines{"axes 0,0"}));
}

TEST_F(SdlInputTest, AResizedWindowChangesTheScreenSize) {
    struct Case {
        const char* name;
        Sint32 width, height;
        int expectedWidth, expectedHeight;
    };
    // A size of zero or less is raised to 1, so the screen keeps a positive width and height.
    const Case cases[] = {
        {"larger", 1024, 768, 1024, 768},
        {"smaller", 320, 200, 320, 200},
        {"folded away to nothing", 0, -5, 1, 1},
    };
    for (const Case& c : cases) {
        // The resize is handled before the move in the same frame, so row 0 already lands at the
        // new height.
        Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height), MouseMove(0, 0)});
        EXPECT_EQ(Input::ScreenWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ(Input::ScreenHeight(), c.expectedHeight) << c.name;
        EXPECT_EQ(Input::MousePosition(), (Vector2{0, static_cast<float>(c.expectedHeight)}))
            << c.name << ": the top row is the new height";
    }
    // The event carries 50 and 60 in the fields a resize uses for its size. The width stays at 1,
    // left by the last case, because the kind of event is looked at first.
    Frame({WindowEvent(SDL_WINDOWEVENT_MOVED, 50, 60)});
    EXPECT_EQ(Input::ScreenWidth(), 1) << "other window events leave the size alone";
}

// PumpEvents empties SDL's queue into Input and returns false once a quit has been asked for, so a
// game loop can run on its result. These tests call no BeginFrame of their own around it.
TEST_F(SdlInputTest, PumpingTakesEveryQueuedEventUntilQuitIsAsked) {
    Push(KeyEvent(true, SDL_SCANCODE_ESCAPE));
    Push(MouseMove(40, 100));
    EXPECT_TRUE(input.PumpEvents());
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::MousePosition(), (Vector2{40, 500}));
    EXPECT_FALSE(input.QuitRequested());
    Input::EndFrame();

    Push(KeyEvent(false, SDL_SCANCODE_ESCAPE));
    Push(QuitEvent());
    // The key release is queued ahead of the quit and is still handled, though the call already
    // returns false.
    EXPECT_FALSE(input.PumpEvents());
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape)) << "the events of the frame quit came in still count";
    Input::EndFrame();
    EXPECT_FALSE(input.PumpEvents()) << "quit stays asked";
}

// A UI button in a real world, clicked through SDL's queue the way the game's loop feeds it.
TEST_F(SdlInputTest, AQuickClickThroughSdlRunsTheButtonOnce) {
    World world;
    Input::SetScreenSize(kWidth, kHeight);
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& element = world.GetEngine().CreateObject("Start", &canvas.GetTransform());
    auto& rect = element.AddComponent<RectTransform>();
    // With anchors and pivot at zero, the anchored position is the button's bottom left corner in
    // the canvas. The button covers x from 100 to 300 and y from 400 to 480.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 400});
    rect.SetSizeDelta({200, 80});
    int clicks = 0;
    element.AddComponent<Button>().AddListener([&] { ++clicks; });

    // The button's middle, (200, 440) from the bottom left, is row 160 from the top.
    const auto frame = [&] {
        // The pump comes before the step so that the world reacts to this frame's events and not
        // to the last one's.
        EXPECT_TRUE(input.PumpEvents());
        world.Step();
        return clicks;
    };
    // Queues press and release together, as when both happen between two frames.
    const auto click = [] {
        Push(MouseButton(true, SDL_BUTTON_LEFT, 200, 160));
        Push(MouseButton(false, SDL_BUTTON_LEFT, 200, 160));
    };
    Push(MouseMove(200, 160));
    click();
    EXPECT_EQ(frame(), 0) << "the press";
    EXPECT_EQ(frame(), 1) << "the release, kept for this frame, clicks";
    // The click must be counted once, so the count stays put in frames with no new events.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 1);

    click();
    click();
    std::vector<int> counts;
    // The four queued changes come out one per frame, and a click counts on the release: press 1,
    // release 2, press 2, release 3, then nothing more.
    for (int i = 0; i < 5; ++i) counts.push_back(frame());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 3, 3})) << "a double click in one frame is two clicks";

    Push(MouseButton(true, SDL_BUTTON_LEFT, 200, 160));
    // Column 600 lies well to the right of the button's edge at 300, while the row is unchanged.
    Push(MouseButton(false, SDL_BUTTON_LEFT, 600, 160));
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(frame(), 3) << "a press released away from the button is no click";
}

}  // namespace
}  // namespace engine::testing
