#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/InputScript.h"

namespace engine {
class Engine;
}

namespace gatewatch {

/// Plays an input script into engine::Input in a run of fixed frames, as the window's mouse would feed
/// it: the same setters, so the UI pointer and the world pointer cannot tell the two apart, and the mouse
/// is present from the first action on.
///
/// An action is played before the first frame whose time (frames × 1/fps) reaches its `at`. As with the
/// window's mouse, the left button changes at most once a frame and the pointer stays where it changed
/// for that frame: an action that comes after a press or release in the same frame waits for the next
/// one, and the actions behind it wait with it, in file order. A click is its press, then its release at
/// the same point one frame later. Targets are found when their action is played; an object that is not
/// there (or not active) then is logged as an error naming its path, and the action is skipped.
class InputPlayer {
public:
    /// Plays `script` in frames of 1/`fps` seconds. A line for each action played goes to `played` when it
    /// is given ("gatewatch: --input start.json: /0 at 1 s, frame 60: click ... at (640, 426)").
    InputPlayer(InputScript script, double fps, std::ostream* played = nullptr);

    /// The frame, counted from 1, that an action at `at` seconds is played before; nothing when that frame
    /// is further than a run can count.
    [[nodiscard]] static std::optional<long long> FrameOf(double at, double fps) noexcept;

    /// Feeds engine::Input with what is due before frame `frame` of the run (counted from 1, called for
    /// every frame in order), object targets found in `engine`'s active scene.
    void BeforeFrame(long long frame, engine::Engine& engine);

    /// The script's file name as given.
    [[nodiscard]] const std::string& File() const noexcept { return m_script.file; }
    /// How many actions are still to be played.
    [[nodiscard]] std::size_t Unplayed() const noexcept;
    /// The first action still to be played, or nullptr. Valid while the player lives.
    [[nodiscard]] const ScriptAction* NextUnplayed() const noexcept;

private:
    struct PendingRelease {
        long long frame = 0;  // the earliest frame it goes in
        engine::Vector2 point;
        std::size_t action = 0;  // the click's place in the script
    };

    // The screen point of `action`'s target (origin bottom left), or nothing after logging why not.
    std::optional<engine::Vector2> Locate(const ScriptAction& action, long long frame,
                                          engine::Engine& engine);
    // Moves the mouse to `point` and sets the left button; true when the button changed.
    static bool Apply(ScriptActionKind kind, engine::Vector2 point) noexcept;
    void Report(const ScriptAction& action, long long frame, const char* what, engine::Vector2 point);

    InputScript m_script;
    double m_fps;
    std::ostream* m_played;
    std::size_t m_next = 0;
    std::optional<PendingRelease> m_release;
};

}  // namespace gatewatch
