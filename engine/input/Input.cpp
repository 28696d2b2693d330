/*
 * Keeps one shared input state that feeding calls write and game code reads. Presses and releases
 * update a held set and record an edge in a down or up set, and the edges last until EndFrame.
 * Feeding therefore has to come before the frame that reads it, with EndFrame after those reads.
 * Touches carry their edge in their phase instead, and EndFrame moves that on.
 */
#include "engine/input/Input.h"

namespace engine {
namespace {

struct InputState {
    Vector2 mouse;
    bool mousePresent = false;
    std::unordered_set<int> buttonsHeld, buttonsDown, buttonsUp;
    std::unordered_set<int> keysHeld, keysDown, keysUp;
    std::unordered_map<std::string, float> axes;
    std::vector<Touch> touches;
    int width = 1280;
    int height = 720;
};

InputState& S() {
    static InputState state;
    return state;
}

int K(Key key) noexcept {
    return static_cast<int>(key);
}

}  // namespace

Vector2 Input::MousePosition() noexcept {
    return S().mouse;
}
bool Input::GetMouseButton(int button) noexcept {
    return S().buttonsHeld.count(button) > 0;
}
bool Input::GetMouseButtonDown(int button) noexcept {
    return S().buttonsDown.count(button) > 0;
}
bool Input::GetMouseButtonUp(int button) noexcept {
    return S().buttonsUp.count(button) > 0;
}
bool Input::GetKey(Key key) noexcept {
    return S().keysHeld.count(K(key)) > 0;
}
bool Input::GetKeyDown(Key key) noexcept {
    return S().keysDown.count(K(key)) > 0;
}
bool Input::GetKeyUp(Key key) noexcept {
    return S().keysUp.count(K(key)) > 0;
}

float Input::GetAxis(const std::string& name) noexcept {
    // Looked up with find, so asking for an unknown axis adds no entry.
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second;
}

int Input::TouchCount() noexcept {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) noexcept {
    if (index < 0 || index >= TouchCount()) return {};
    return S().touches[static_cast<std::size_t>(index)];
}

PrimaryPointer Input::GetPrimaryPointer() noexcept {
    PrimaryPointer p;
    if (TouchCount() > 0) {
        const Touch touch = GetTouch(0);
        p.id = touch.fingerId;
        p.position = touch.position;
        // A touch has a single phase, so it reports down or up but not both in one frame, whereas
        // a mouse button pressed and released within a frame reports both.
        p.down = touch.phase == TouchPhase::Began;
        p.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        p.held = !p.up;
        p.present = true;
        return p;
    }
    p.position = MousePosition();
    p.down = GetMouseButtonDown(0);
    p.held = GetMouseButton(0);
    p.up = GetMouseButtonUp(0);
    p.present = S().mousePresent;
    return p;
}

bool Input::MousePresent() noexcept {
    return S().mousePresent;
}

bool Input::PointerPresent() noexcept {
    return S().mousePresent || !S().touches.empty();
}

int Input::ScreenWidth() noexcept {
    return S().width;
}
int Input::ScreenHeight() noexcept {
    return S().height;
}

void Input::SetMousePosition(Vector2 pixels) noexcept {
    S().mouse = pixels;
    S().mousePresent = true;
}
void Input::SetMousePresent(bool present) noexcept {
    // Position and held buttons stay as they were, so a button held when the mouse leaves still
    // reads as held.
    S().mousePresent = present;
}
void Input::PressMouseButton(int button) noexcept {
    S().mousePresent = true;
    // Only a new insertion makes an edge, so repeated presses of a held button give one down.
    if (S().buttonsHeld.insert(button).second) S().buttonsDown.insert(button);
}
void Input::ReleaseMouseButton(int button) noexcept {
    S().mousePresent = true;
    // Likewise, releasing a button that is not held gives no up edge.
    if (S().buttonsHeld.erase(button) > 0) S().buttonsUp.insert(button);
}
void Input::PressKey(Key key) noexcept {
    if (S().keysHeld.insert(K(key)).second) S().keysDown.insert(K(key));
}
void Input::ReleaseKey(Key key) noexcept {
    if (S().keysHeld.erase(K(key)) > 0) S().keysUp.insert(K(key));
}
void Input::SetAxis(const std::string& name, float value) {
    S().axes[name] = value;
}
void Input::SetTouches(std::vector<Touch> touches) {
    // Replaces the whole list, so the caller must include the fingers that have not changed.
    S().touches = std::move(touches);
}
void Input::SetScreenSize(int width, int height) noexcept {
    // A size of 0 or less becomes 1, so the size stays positive for code that divides by it.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}

void Input::EndFrame() noexcept {
    InputState& s = S();
    // Clearing an empty set still sweeps its buckets; most frames have no edges at all.
    if (!s.buttonsDown.empty()) s.buttonsDown.clear();
    if (!s.buttonsUp.empty()) s.buttonsUp.clear();
    if (!s.keysDown.empty()) s.keysDown.clear();
    if (!s.keysUp.empty()) s.keysUp.clear();
    // The scroll wheel turns only in the frame it was turned in.
    static const std::string scroll = "Mouse ScrollWheel";
    // Other axes keep their value until SetAxis is called again.
    if (auto it = s.axes.find(scroll); it != s.axes.end()) it->second = 0.0f;
    if (s.touches.empty()) return;
    // Ended touches must go before the loop below, which would otherwise turn them into Stationary
    // ones that stay on the screen.
    std::erase_if(S().touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : S().touches) {
        // A finger without news next frame then reads as still, with no leftover movement.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::Reset() noexcept {
    // Held buttons and keys vanish without an up edge, and the screen size returns to 1280 by 720.
    S() = InputState{};
}

}  // namespace engine
