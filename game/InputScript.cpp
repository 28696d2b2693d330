/*
 * Turns the JSON text of an input script into a checked InputScript, or into one line saying what
 * is wrong. LoadInputScript fetches the file's text and passes it to ReadInputScript, which parses
 * it whole and then has Reader walk the result. Reader throws a Refusal at the first fault and
 * ReadInputScript catches it, so callers get the fault as the variant's string. An action joins
 * the script after its own checks have passed, which lets the next one be compared with the last
 * entry for time order.
 */
#include "game/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/JsonReader.h"
#include "engine/content/PrintableText.h"

namespace gatewatch {
namespace {

// Members in file order, so that the second action of an entry is the one named as the second.
using json = nlohmann::ordered_json;

// A script nests three levels ([{"click": {"object": ...}}]); deeper text is refused while it is read,
// before it costs memory, with room to spare so that a point given as a list of lists is named as such.
constexpr int kMaxDepth = 16;

// Shown in error texts only; the accepted words come from ToString by way of KindNamed, so a new
// kind has to be added here by hand.
constexpr std::string_view kActions = "press, release, click or move";

// What a script writes for a point or an object; the error texts show it.
constexpr std::string_view kTargetForms = "a point [x, y] or {\"object\": \"path\"}";

std::string KindOf(const json& node) {
    switch (node.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return node.size() == 1 ? "a list of 1" : "a list of " + std::to_string(node.size());
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// The first error found, with the JSON path it is at.
struct Refusal {
    std::string path;
    std::string message;
};

// Fills the caller's script in place. A Refusal can leave it holding the actions before the bad
// one; ReadInputScript then returns the message instead.
class Reader {
public:
    explicit Reader(InputScript& script) : m_script(script) {}

    // An empty list passes and gives a script without actions.
    void Read(const json& document) {
        if (!document.is_array())
            throw Refusal{"", "expected a list of actions [{\"at\": seconds, \"click\": [x, y]}, ...], got " +
                                  KindOf(document)};
        for (std::size_t i = 0; i < document.size(); ++i) ReadAction(document[i], i);
    }

private:
    // Checks the action names first, then the time, then the target, and this order decides which
    // of several faults is reported: {"at": -1, "jump": [0, 0]} as entry 0 is refused at /0/jump,
    // not at /0/at.
    void ReadAction(const json& node, std::size_t index) {
        const std::string path = "/" + std::to_string(index);
        if (!node.is_object())
            throw Refusal{path,
                          "expected an action {\"at\": seconds, \"<action>\": target}, got " + KindOf(node)};
        ScriptAction action;
        action.index = index;
        const json* target = nullptr;
        std::string actionName;
        for (const auto& [name, value] : node.items()) {
            const std::string at = path + "/" + engine::EscapeJsonPointer(name);
            if (name == "at") continue;
            const auto kind = KindNamed(name);
            if (!kind) throw Refusal{at, "unknown action \"" + name + "\" (" + std::string(kActions) + ")"};
            if (target != nullptr)
                throw Refusal{at, "a second action in one entry (it has \"" + actionName + "\" already)"};
            action.kind = *kind;
            actionName = name;
            target = &value;
        }
        if (!node.contains("at")) throw Refusal{path, "the action needs \"at\" (its time in seconds)"};
        const json& at = node.at("at");
        if (!at.is_number()) throw Refusal{path + "/at", "expected a time in seconds, got " + KindOf(at)};
        action.at = at.get<double>();
        if (action.at < 0.0)
            throw Refusal{path + "/at", "the time " + NumberText(action.at) +
                                            " is negative (times are seconds from the start of the run)"};
        // Equal times pass, so two actions at 2.5 keep their file order; 2 after 2.5 is refused.
        // InputPlayer relies on this, as it stops at the first action that is not yet due.
        if (!m_script.actions.empty() && action.at < m_script.actions.back().at)
            throw Refusal{path + "/at", "the time " + NumberText(action.at) + " comes before " +
                                            NumberText(m_script.actions.back().at) +
                                            ", the time of the action before it (actions are listed in "
                                            "time order)"};
        if (target == nullptr) throw Refusal{path, "the action needs one of " + std::string(kActions)};
        action.target = ReadTarget(*target, path + "/" + engine::EscapeJsonPointer(actionName));
        m_script.actions.push_back(std::move(action));
    }

    // Compares with ToString, so reading and messages share one spelling, and case counts: "Click"
    // is unknown. A kind left out of this list cannot be used in scripts.
    static std::optional<ScriptActionKind> KindNamed(std::string_view name) {
        for (auto kind : {ScriptActionKind::Press, ScriptActionKind::Release, ScriptActionKind::Click,
                          ScriptActionKind::Move})
            if (name == ToString(kind)) return kind;
        return std::nullopt;
    }

    // A list is taken as a point and leaves isObject false; an object must hold a non-empty path.
    // Whether a scene has that path is not checked here, since InputPlayer looks it up when the
    // action is played.
    static ScriptTarget ReadTarget(const json& node, const std::string& path) {
        ScriptTarget target;
        if (node.is_array()) {
            if (node.size() != 2)
                throw Refusal{path, "expected a point [x, y] of two numbers, got " + KindOf(node)};
            target.x = Coordinate(node[0], path + "/0");
            target.y = Coordinate(node[1], path + "/1");
            return target;
        }
        if (!node.is_object())
            throw Refusal{path, "expected " + std::string(kTargetForms) + ", got " + KindOf(node)};
        // Runs before the check for a missing "object", so {"objct": "A"} is refused at the
        // misspelt name, while {} gets the message about the missing member.
        for (const auto& [name, value] : node.items())
            if (name != "object")
                throw Refusal{
                    path + "/" + engine::EscapeJsonPointer(name),
                    "a target has no member \"" + name + "\" (it is " + std::string(kTargetForms) + ")"};
        if (!node.contains("object"))
            throw Refusal{path, "the target needs \"object\" (a scene object path)"};
        const json& object = node.at("object");
        if (!object.is_string())
            throw Refusal{path + "/object", "expected a scene object path, got " + KindOf(object)};
        target.isObject = true;
        target.object = object.get<std::string>();
        if (target.object.empty()) throw Refusal{path + "/object", "the object path is empty"};
        return target;
    }

    // The limit itself is allowed, on either side of zero: -1000000 passes, 1000000.5 does not.
    // InputPlayer later narrows the value to float, which still tells sixteenths of a pixel apart
    // at that size.
    static double Coordinate(const json& node, const std::string& path) {
        if (!node.is_number()) throw Refusal{path, "expected a number of pixels, got " + KindOf(node)};
        const double value = node.get<double>();
        if (std::abs(value) > kMaxScriptPixels)
            throw Refusal{path, NumberText(value) + " pixels is too far off the screen (at most " +
                                    NumberText(kMaxScriptPixels) + " either way)"};
        return value;
    }

    InputScript& m_script;
};

}  // namespace

std::string NumberText(double value) {
    char buffer[32];
    // Fixed format keeps 10000000 in plain digits where the general one could write 1e+07; from
    // 1e15 on the general one takes over.
    const auto format = std::abs(value) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// KindNamed matches against these words too, so changing one changes which scripts are accepted.
const char* ToString(ScriptActionKind kind) noexcept {
    switch (kind) {
        case ScriptActionKind::Press:
            return "press";
        case ScriptActionKind::Release:
            return "release";
        case ScriptActionKind::Click:
            return "click";
        case ScriptActionKind::Move:
            return "move";
    }
    return "?";
}

std::variant<InputScript, std::string> ReadInputScript(std::string_view text, const std::string& file) {
    json document;
    if (std::string error = engine::ReadJson(text, kMaxDepth, document); !error.empty())
        return engine::PrintableText(file + ": " + error);
    InputScript script;
    script.file = file;
    try {
        Reader(script).Read(document);
    } catch (const Refusal& refusal) {
        // A fault of the whole document has an empty path, which is left out together with its
        // colon.
        return engine::PrintableText(file + ": " + (refusal.path.empty() ? "" : refusal.path + ": ") +
                                     refusal.message);
    }
    return script;
}

// A file that cannot be read and a script that is refused both come back as the string, so the
// caller tests for one failure only. The path also becomes InputScript::file, the name the
// player's messages use.
std::variant<InputScript, std::string> LoadInputScript(const std::string& path) {
    // The path as given, relative to the working folder; FolderContent brings the file checks of content.
    const engine::FolderContent files{std::filesystem::path()};
    std::string text;
    std::string error;
    if (!files.Read(path, text, error)) return engine::PrintableText(path + ": " + error);
    return ReadInputScript(text, path);
}

}  // namespace gatewatch
