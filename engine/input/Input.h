#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Keys the game reads by name.
enum class Key { Escape, Space, Return, Left, Right, Up, Down, W, A, S, D };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;  ///< pixels, origin bottom left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// The pointer that presses act on this frame: the first touch, else the left mouse button.
struct PrimaryPointer {
    int id = -1;  ///< the touch's finger id, -1 for the mouse
    Vector2 position;
    bool down = false;     ///< pressed this frame
    bool held = false;     ///< pressed now
    bool up = false;       ///< released this frame
    bool present = false;  ///< there is a pointer: a touch, or a mouse the input layer has seen
};

/// The input state of the current frame. Backends (or tests) feed events between frames; the engine
/// ends the frame with EndFrame, which clears the "this frame" edges.
class Input {
public:
    // Reads, for game code.
    [[nodiscard]] static Vector2 MousePosition() noexcept;
    [[nodiscard]] static bool GetMouseButton(int button) noexcept;
    [[nodiscard]] static bool GetMouseButtonDown(int button) noexcept;
    [[nodiscard]] static bool GetMouseButtonUp(int button) noexcept;
    [[nodiscard]] static bool GetKey(Key key) noexcept;
    [[nodiscard]] static bool GetKeyDown(Key key) noexcept;
    [[nodiscard]] static bool GetKeyUp(Key key) noexcept;
    /// A named axis ("Horizontal", "Vertical", "Mouse ScrollWheel"); 0 for unknown names.
    [[nodiscard]] static float GetAxis(const std::string& name) noexcept;
    [[nodiscard]] static int TouchCount() noexcept;
    /// Touch `index` of this frame; a default touch when out of range.
    [[nodiscard]] static Touch GetTouch(int index) noexcept;
    /// The first touch when there is one, else the left mouse button.
    [[nodiscard]] static PrimaryPointer GetPrimaryPointer() noexcept;
    /// Whether there is a mouse to point with: the window backend says so while the mouse is over the
    /// window, and any mouse input fed in (a position, a button) counts as a mouse being there.
    [[nodiscard]] static bool MousePresent() noexcept;
    /// Whether anything points at the screen this frame: a touch, or a present mouse. Without one there
    /// is nothing for the pointer dispatch to test.
    [[nodiscard]] static bool PointerPresent() noexcept;
    /// Screen size in pixels, as the window or the headless run sets it.
    [[nodiscard]] static int ScreenWidth() noexcept;
    [[nodiscard]] static int ScreenHeight() noexcept;

    // Feeding, for backends and tests.
    /// Moves the mouse (and so makes it present).
    static void SetMousePosition(Vector2 pixels) noexcept;
    /// Says whether the mouse is over the window; a mouse that left it points at nothing.
    static void SetMousePresent(bool present) noexcept;
    static void PressMouseButton(int button) noexcept;
    static void ReleaseMouseButton(int button) noexcept;
    static void PressKey(Key key) noexcept;
    static void ReleaseKey(Key key) noexcept;
    static void SetAxis(const std::string& name, float value);
    static void SetTouches(std::vector<Touch> touches);
    static void SetScreenSize(int width, int height) noexcept;
    /// Clears this frame's edges (down/up, scroll, ended touches); the engine calls it after each frame.
    static void EndFrame() noexcept;
    /// Forgets everything (tests).
    static void Reset() noexcept;
};

}  // namespace engine
