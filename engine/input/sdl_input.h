#pragma once

#include <memory>

union SDL_Event;

namespace engine {

/// The input backend of the window: turns SDL's events into engine::Input's state. The game's loop is
/// `while (input.PumpEvents()) { engine.Step(dt); Input::EndFrame(); }`.
///
/// - Mouse: position in pixels with the origin at the bottom left (SDL counts rows from the top), buttons
///   0 left, 1 right, 2 middle. Events SDL makes up from touches are ignored, so a tap is one press.
/// - Touches: SDL's fingers, in pixels, origin bottom left; each finger gets the smallest finger id that is
///   free when it lands, and keeps it until it lifts.
/// - Keys: Escape, Space, Return (the keypad's Enter too), the arrows, and W A S D by their place on the
///   keyboard, whatever its layout; repeats are ignored. "Horizontal" (Left/A -1, Right/D +1) and
///   "Vertical" (Down/S -1, Up/W +1) follow the held keys; opposite keys cancel.
/// - "Mouse ScrollWheel": the wheel's notches this frame, positive when scrolled away from the player.
/// - A window that loses focus releases everything held (touches are canceled), so nothing sticks.
///
/// One change per frame: once a button, key or finger is pressed or released in a frame, its later events
/// of that frame are kept back, in order, for the following frames. A click whose press and release come
/// in one frame is then a press in that frame and a release in the next, as the UI needs to see it. The
/// pointer's moves wait behind a button's change too, so the frame of a press sees the pointer where it
/// was pressed, and the frame of a release where it was released.
class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Sets the hints this backend needs (no mouse events from touches, no touches from the mouse); call
    /// it before SDL is initialised.
    static void ConfigureHints() noexcept;

    /// Starts a frame: delivers what earlier frames kept back, then sets the axes. Once per frame, after
    /// Input::EndFrame of the frame before and before this frame's events.
    void BeginFrame();
    /// Feeds one SDL event into the current frame.
    void HandleEvent(const SDL_Event& event);
    /// One frame's input: BeginFrame, then every event in SDL's queue. Returns false once quit was asked.
    /// SDL's event system must be running (the window starts it).
    bool PumpEvents();
    /// Whether SDL asked the game to quit (the window was closed).
    [[nodiscard]] bool QuitRequested() const noexcept;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine
