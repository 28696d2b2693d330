#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr const char* kScrollAxis = "Mouse ScrollWheel";

constexpr std::array kAllKeys{Key::Escape, Key::Space, Key::Return, Key::Left, Key::Right, Key::Up,
                              Key::Down,   Key::W,     Key::A,      Key::S,    Key::D};

std::optional<int> ButtonOf(Uint8 sdlButton) noexcept {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

// The keys the game reads: by their place on the keyboard, so the movement keys stay under the same
// fingers on every layout, and by what they print for the rare event that comes without a place.
struct KeyBinding {
    SDL_Scancode place;
    SDL_Keycode printed;
    Key key;
};
constexpr KeyBinding kKeys[] = {
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Return},
    {SDL_SCANCODE_RETURN2, SDLK_RETURN2, Key::Return},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Return},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
    {SDL_SCANCODE_W, SDLK_w, Key::W},
    {SDL_SCANCODE_A, SDLK_a, Key::A},
    {SDL_SCANCODE_S, SDLK_s, Key::S},
    {SDL_SCANCODE_D, SDLK_d, Key::D},
};

std::optional<Key> KeyOfScancode(SDL_Scancode code) noexcept {
    for (const KeyBinding& binding : kKeys)
        if (binding.place == code) return binding.key;
    return std::nullopt;
}

std::optional<Key> KeyOfKeycode(SDL_Keycode sym) noexcept {
    for (const KeyBinding& binding : kKeys)
        if (binding.printed == sym) return binding.key;
    return std::nullopt;
}

float Unit(float v) noexcept {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// SDL's mouse pixels (rows from the top) to the engine's (origin bottom left).
Vector2 FromSdlPixels(Sint32 x, Sint32 y) noexcept {
    return {static_cast<float>(x), static_cast<float>(Input::ScreenHeight()) - static_cast<float>(y)};
}

// SDL's fingers are fractions of the window, rows from the top.
Vector2 FromSdlUnits(float x, float y) noexcept {
    return {Unit(x) * static_cast<float>(Input::ScreenWidth()),
            (1.0f - Unit(y)) * static_cast<float>(Input::ScreenHeight())};
}

enum class Kind {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseReleaseAll,
    KeyDown,
    KeyUp,
    KeyReleaseAll,
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
};

// One thing that happened to a control, in the engine's terms, so that it can be kept back for a later frame.
struct Action {
    Kind kind = Kind::MouseMove;
    Vector2 position{};  // mouse and fingers, engine pixels
    int button = 0;
    Key key = Key::Escape;
    int holder = 0;  // the physical key behind the logical one (Return has two)
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
};

bool IsMouse(Kind kind) noexcept {
    return kind == Kind::MouseMove || kind == Kind::MouseDown || kind == Kind::MouseUp ||
           kind == Kind::MouseReleaseAll;
}

// The keys and fingers, each of whose events keep their order.
using Channel = std::tuple<int, std::int64_t, std::int64_t>;

Channel ChannelOf(const Action& a) noexcept {
    if (a.kind == Kind::KeyDown || a.kind == Kind::KeyUp || a.kind == Kind::KeyReleaseAll)
        return {1, 0, static_cast<std::int64_t>(a.key)};
    return {2, static_cast<std::int64_t>(a.touch), static_cast<std::int64_t>(a.finger)};
}

std::vector<Touch> CurrentTouches() {
    std::vector<Touch> touches;
    for (int i = 0; i < Input::TouchCount(); ++i) touches.push_back(Input::GetTouch(i));
    return touches;
}

void UpdateAxes() {
    const auto either = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    Input::SetAxis("Horizontal", either(Key::Right, Key::D) - either(Key::Left, Key::A));
    Input::SetAxis("Vertical", either(Key::Up, Key::W) - either(Key::Down, Key::S));
}

}  // namespace

struct SdlInput::State {
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };

    bool quit = false;
    std::vector<Action> keptBack;        // for the next frame, in the order they came
    std::set<Channel> changedThisFrame;  // keys and fingers pressed or released in this frame
    std::set<int> buttonsChanged;        // mouse buttons pressed or released in this frame
    bool mouseWaiting = false;           // a mouse event of this frame was kept back
    std::map<Key, std::set<int>> holders;
    std::vector<Finger> fingers;  // on the screen now

    // Whether the action has to wait for the next frame, since its control already changed in this one.
    [[nodiscard]] bool MustWait(const Action& a) const {
        if (!IsMouse(a.kind)) return changedThisFrame.count(ChannelOf(a)) > 0;
        // Once one mouse event waits, the later ones wait behind it, so the pointer's way keeps its order.
        if (mouseWaiting) return true;
        // The frame of a button's change sees the pointer where it changed.
        if (a.kind == Kind::MouseMove || a.kind == Kind::MouseReleaseAll) return !buttonsChanged.empty();
        return buttonsChanged.count(a.button) > 0;
    }

    void Handle(const Action& action) {
        if (MustWait(action)) {
            keptBack.push_back(action);
            if (IsMouse(action.kind)) mouseWaiting = true;
            return;
        }
        const std::array<bool, 3> heldBefore{Input::GetMouseButton(0), Input::GetMouseButton(1),
                                             Input::GetMouseButton(2)};
        if (!Apply(action)) return;
        if (!IsMouse(action.kind)) {
            changedThisFrame.insert(ChannelOf(action));
            return;
        }
        for (int button = 0; button < 3; ++button)
            if (heldBefore[static_cast<std::size_t>(button)] != Input::GetMouseButton(button))
                buttonsChanged.insert(button);
    }

    void BeginFrame() {
        changedThisFrame.clear();
        buttonsChanged.clear();
        mouseWaiting = false;
        std::vector<Action> replay;
        replay.swap(keptBack);
        for (const Action& action : replay) Handle(action);
        UpdateAxes();
    }

    void ReleaseEverything() {
        Handle(Action{.kind = Kind::MouseReleaseAll});
        for (Key key : kAllKeys) Handle(Action{.kind = Kind::KeyReleaseAll, .key = key});
        // Fingers still waiting to land or lift are canceled after that, in their turn.
        std::set<std::pair<SDL_TouchID, SDL_FingerID>> down;
        for (const Finger& f : fingers) down.emplace(f.touch, f.finger);
        for (const Action& a : keptBack)
            if (a.kind == Kind::FingerDown || a.kind == Kind::FingerMove || a.kind == Kind::FingerUp)
                down.emplace(a.touch, a.finger);
        for (const auto& [touch, finger] : down)
            Handle(Action{.kind = Kind::FingerCancel, .touch = touch, .finger = finger});
    }

    // Applies one action to the engine's input; true when it pressed or released something.
    bool Apply(const Action& a) {
        switch (a.kind) {
            case Kind::MouseMove:
                Input::SetMousePosition(a.position);
                return false;
            case Kind::MouseDown:
                Input::SetMousePosition(a.position);
                if (Input::GetMouseButton(a.button)) return false;
                Input::PressMouseButton(a.button);
                return true;
            case Kind::MouseUp:
                Input::SetMousePosition(a.position);
                if (!Input::GetMouseButton(a.button)) return false;
                Input::ReleaseMouseButton(a.button);
                return true;
            case Kind::MouseReleaseAll: {
                bool released = false;
                for (int button = 0; button < 3; ++button) {
                    if (!Input::GetMouseButton(button)) continue;
                    Input::ReleaseMouseButton(button);
                    released = true;
                }
                return released;
            }
            // The engine's own held state decides the edges, so a reset of engine::Input (tests) cannot
            // leave a key that never presses again.
            case Kind::KeyDown: {
                holders[a.key].insert(a.holder);
                if (Input::GetKey(a.key)) return false;
                Input::PressKey(a.key);
                UpdateAxes();
                return true;
            }
            case Kind::KeyUp:
            case Kind::KeyReleaseAll: {
                std::set<int>& held = holders[a.key];
                // A release without a place on the keyboard cannot say which key it was: all of them.
                if (a.kind == Kind::KeyReleaseAll || a.holder < 0)
                    held.clear();
                else
                    held.erase(a.holder);
                if (!held.empty() || !Input::GetKey(a.key)) return false;
                Input::ReleaseKey(a.key);
                UpdateAxes();
                return true;
            }
            case Kind::FingerDown:
                return FingerDown(a);
            case Kind::FingerMove:
                return FingerMoves(a, std::nullopt);
            case Kind::FingerUp:
                return FingerMoves(a, TouchPhase::Ended);
            case Kind::FingerCancel:
                return FingerMoves(a, TouchPhase::Canceled);
        }
        return false;
    }

    std::vector<Finger>::iterator FindFinger(const Action& a) {
        return std::find_if(fingers.begin(), fingers.end(),
                            [&](const Finger& f) { return f.touch == a.touch && f.finger == a.finger; });
    }

    bool FingerDown(const Action& a) {
        if (FindFinger(a) != fingers.end()) return false;
        std::vector<Touch> touches = CurrentTouches();
        // The smallest id no finger on the screen (or lifting this frame) has.
        int id = 0;
        const auto taken = [&](int candidate) {
            return std::any_of(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == candidate; }) ||
                   std::any_of(fingers.begin(), fingers.end(),
                               [&](const Finger& f) { return f.id == candidate; });
        };
        while (taken(id)) ++id;
        touches.push_back(
            Touch{.fingerId = id, .position = a.position, .deltaPosition = {}, .phase = TouchPhase::Began});
        Input::SetTouches(std::move(touches));
        fingers.push_back({a.touch, a.finger, id});
        return true;
    }

    // A finger that moves, lifts (Ended) or is canceled; true when it left the screen.
    bool FingerMoves(const Action& a, std::optional<TouchPhase> end) {
        auto finger = FindFinger(a);
        if (finger == fingers.end()) return false;  // it landed before we were listening
        const int id = finger->id;
        if (end) fingers.erase(finger);
        std::vector<Touch> touches = CurrentTouches();
        auto touch =
            std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        if (touch == touches.end()) return false;  // the engine's input was reset under it
        if (end != TouchPhase::Canceled) {
            touch->deltaPosition += a.position - touch->position;
            touch->position = a.position;
        }
        if (end)
            touch->phase = *end;
        else if (touch->phase == TouchPhase::Stationary)
            touch->phase = TouchPhase::Moved;
        Input::SetTouches(std::move(touches));
        return end.has_value();
    }
};

SdlInput::SdlInput() : m_state(std::make_unique<State>()) {}
SdlInput::~SdlInput() = default;

void SdlInput::ConfigureHints() noexcept {
    // A tap must be one press: SDL would otherwise add a mouse click for every touch (and the reverse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::BeginFrame() {
    m_state->BeginFrame();
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    State& s = *m_state;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Mouse events made up from touches would press a second time.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            s.Handle(
                Action{.kind = Kind::MouseMove, .position = FromSdlPixels(event.motion.x, event.motion.y)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const std::optional<int> button = ButtonOf(event.button.button);
            if (!button) return;
            s.Handle(Action{.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                            .position = FromSdlPixels(event.button.x, event.button.y),
                            .button = *button});
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Whole notches come in y; smooth wheels and touchpads give fractions in preciseY.
            float amount =
                event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            if (!std::isfinite(amount)) return;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            Input::SetAxis(kScrollAxis, Input::GetAxis(kScrollAxis) + amount);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches made up from the mouse would press a second time.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::FingerDown
                              : event.type == SDL_FINGERUP ? Kind::FingerUp
                                                           : Kind::FingerMove;
            s.Handle(Action{.kind = kind,
                            .position = FromSdlUnits(event.tfinger.x, event.tfinger.y),
                            .touch = event.tfinger.touchId,
                            .finger = event.tfinger.fingerId});
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0) return;
            const SDL_Keysym& sym = event.key.keysym;
            const bool placed = sym.scancode != SDL_SCANCODE_UNKNOWN;
            const std::optional<Key> key = placed ? KeyOfScancode(sym.scancode) : KeyOfKeycode(sym.sym);
            if (!key) return;
            // Return and the keypad's Enter are one key to the game: it is held while either is.
            const int holder = placed ? static_cast<int>(sym.scancode) : -1;
            s.Handle(Action{.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp,
                            .key = *key,
                            .holder = holder});
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Input::SetScreenSize(event.window.data1, event.window.data2);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                // Releases while the window is away never reach us: let go of everything now.
                s.ReleaseEverything();
            else if (event.window.event == SDL_WINDOWEVENT_ENTER)
                Input::SetMousePresent(true);
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                // Nothing is hovered and no hit test runs while the mouse is away. A drag carried outside
                // still gets its motion and release, which bring the mouse back.
                Input::SetMousePresent(false);
            return;
        case SDL_QUIT:
            s.quit = true;
            return;
        default:
            return;
    }
}

bool SdlInput::PumpEvents() {
    BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    return !m_state->quit;
}

bool SdlInput::QuitRequested() const noexcept {
    return m_state->quit;
}

}  // namespace engine
