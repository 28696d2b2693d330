#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gatewatch {

/// What one scripted pointer action does.
enum class ScriptActionKind {
    Press,    ///< the left button goes down where the target is
    Release,  ///< the left button comes up where the target is
    Click,    ///< a press in one frame and its release at the same place in the next
    Move,     ///< the pointer moves to the target (drags while held, hovers otherwise)
};

/// Where a scripted action points: a screen point in pixels from the top left corner, as a player sees
/// the screen, or a scene object of the active scene, found by its path when the action is played.
struct ScriptTarget {
    bool isObject = false;
    double x = 0.0;      ///< pixels from the left edge (a point)
    double y = 0.0;      ///< pixels from the top edge (a point)
    std::string object;  ///< "Canvas/Start Panel/Start" (an object)

    bool operator==(const ScriptTarget&) const = default;
};

/// One entry of an input script.
struct ScriptAction {
    double at = 0.0;  ///< seconds of frame time from the start of the run
    ScriptActionKind kind = ScriptActionKind::Click;
    ScriptTarget target;
    std::size_t index = 0;  ///< its place in the file's list, for messages ("/3")

    bool operator==(const ScriptAction&) const = default;
};

/// A read input script: its actions in file order, which is time order.
struct InputScript {
    std::string file;  ///< the file's name as given, for messages
    std::vector<ScriptAction> actions;
};

/// A point's coordinates may lie off the screen (a drag carried past the edge) but no further than this.
inline constexpr double kMaxScriptPixels = 1e6;

/// Reads an input script from `text`, a JSON list such as
/// `[{"at": 1, "click": {"object": "Canvas/Start Panel/Start"}}, {"at": 2.5, "move": [640, 360]}]`.
/// Returns the script or one printable line that names `file` and the JSON path of what is wrong
/// ("run/start.json: /1/at: the time -1 is negative ...").
[[nodiscard]] std::variant<InputScript, std::string> ReadInputScript(std::string_view text,
                                                                     const std::string& file);

/// Reads the input script in the file at `path` (a regular file of at most 64 MiB), as ReadInputScript.
[[nodiscard]] std::variant<InputScript, std::string> LoadInputScript(const std::string& path);

/// A number as messages about scripts write it: the shortest text that reads back as `value`, in plain
/// digits up to 10^15 ("2", "0.25", "10000000"), in exponent form beyond ("1e+300").
[[nodiscard]] std::string NumberText(double value);

/// The name of an action kind as scripts write it ("press").
[[nodiscard]] const char* ToString(ScriptActionKind kind) noexcept;

}  // namespace gatewatch
