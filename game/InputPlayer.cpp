#include "game/InputPlayer.h"

#include <ostream>
#include <string>
#include <utility>

#include "engine/content/PrintableText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/CommandLine.h"

namespace gatewatch {
namespace {

// The only button a script has: the left one, the one presses act on.
constexpr int kButton = 0;

// Scripts count rows from the top, as a player sees the screen; the engine's input counts them from the
// bottom, as SDL's mouse events are turned round for it.
engine::Vector2 FromTopLeft(double x, double y) noexcept {
    return {static_cast<float>(x), static_cast<float>(engine::Input::ScreenHeight() - y)};
}

std::string TopLeftText(engine::Vector2 point) {
    const double fromTop = static_cast<double>(engine::Input::ScreenHeight()) - static_cast<double>(point.y);
    return "(" + NumberText(point.x) + ", " + NumberText(fromTop) + ")";
}

// "--input start.json: /2 at 1.5 s, frame 90", the start of every line about an action.
std::string Where(const InputScript& script, const ScriptAction& action, long long frame) {
    return "--input " + script.file + ": /" + std::to_string(action.index) + " at " + NumberText(action.at) +
           " s, frame " + std::to_string(frame);
}

}  // namespace

InputPlayer::InputPlayer(InputScript script, double fps, std::ostream* played)
    : m_script(std::move(script)), m_fps(fps), m_played(played) {}

std::optional<long long> InputPlayer::FrameOf(double at, double fps) noexcept {
    // The frame whose time reaches `at` is the last of a run of `at` seconds.
    return FrameCount(at, fps);
}

void InputPlayer::BeforeFrame(long long frame, engine::Engine& engine) {
    bool changed = false;  // the button changed in this frame: what comes after it waits for the next
    while (!changed) {
        if (m_release) {
            if (m_release->frame > frame) break;
            const PendingRelease release = *m_release;
            m_release.reset();
            changed = Apply(ScriptActionKind::Release, release.point);
            Report(m_script.actions[release.action], frame, "click released", release.point);
            continue;
        }
        if (m_next >= m_script.actions.size()) break;
        const ScriptAction& action = m_script.actions[m_next];
        const std::optional<long long> due = FrameOf(action.at, m_fps);
        if (!due || *due > frame) break;
        ++m_next;
        const std::optional<engine::Vector2> point = Locate(action, frame, engine);
        if (!point) continue;
        switch (action.kind) {
            case ScriptActionKind::Press:
                changed = Apply(ScriptActionKind::Press, *point);
                Report(action, frame, "pressed", *point);
                break;
            case ScriptActionKind::Release:
                changed = Apply(ScriptActionKind::Release, *point);
                Report(action, frame, "released", *point);
                break;
            case ScriptActionKind::Move:
                Apply(ScriptActionKind::Move, *point);
                Report(action, frame, "moved", *point);
                break;
            case ScriptActionKind::Click:
                changed = Apply(ScriptActionKind::Press, *point);
                Report(action, frame, "click pressed", *point);
                // Even when the button was held already, the release keeps to the next frame.
                m_release = PendingRelease{frame + 1, *point, m_next - 1};
                break;
        }
    }
}

std::size_t InputPlayer::Unplayed() const noexcept {
    return m_script.actions.size() - m_next;
}

const ScriptAction* InputPlayer::NextUnplayed() const noexcept {
    return m_next < m_script.actions.size() ? &m_script.actions[m_next] : nullptr;
}

std::optional<engine::Vector2> InputPlayer::Locate(const ScriptAction& action, long long frame,
                                                   engine::Engine& engine) {
    const ScriptTarget& target = action.target;
    if (!target.isObject) return FromTopLeft(target.x, target.y);
    const std::string skipped = std::string("; the ") + ToString(action.kind) + " is skipped";
    const engine::Object* object = engine.ActiveScene().Find(target.object);
    if (object == nullptr) {
        engine::Log::Error(engine::PrintableText(Where(m_script, action, frame) + ": no object \"" +
                                                 target.object + "\" in the active scene (" +
                                                 engine.ActiveScene().Name() + ")" + skipped));
        return std::nullopt;
    }
    if (!object->ActiveInHierarchy()) {
        engine::Log::Error(engine::PrintableText(Where(m_script, action, frame) + ": the object \"" +
                                                 target.object + "\" is inactive" + skipped));
        return std::nullopt;
    }
    // A UI element is placed by its rectangle, not by its transform: a player presses its middle.
    if (const auto* rect = object->GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        engine::Log::Error(engine::PrintableText(Where(m_script, action, frame) +
                                                 ": no main camera to find the object \"" + target.object +
                                                 "\" on the screen through" + skipped));
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(object->GetTransform().Position());
}

bool InputPlayer::Apply(ScriptActionKind kind, engine::Vector2 point) noexcept {
    // The order of the window's mouse events: the pointer moves to where the button changes, then the
    // button changes, once.
    engine::Input::SetMousePosition(point);
    const bool held = engine::Input::GetMouseButton(kButton);
    if (kind == ScriptActionKind::Press && !held) {
        engine::Input::PressMouseButton(kButton);
        return true;
    }
    if (kind == ScriptActionKind::Release && held) {
        engine::Input::ReleaseMouseButton(kButton);
        return true;
    }
    return false;
}

void InputPlayer::Report(const ScriptAction& action, long long frame, const char* what,
                         engine::Vector2 point) {
    if (m_played == nullptr) return;
    std::string line = "gatewatch: " + Where(m_script, action, frame) + ": " + what;
    const bool move = action.kind == ScriptActionKind::Move;
    if (action.target.isObject)
        line += (move ? " to " : " on ") + action.target.object + " at " + TopLeftText(point);
    else
        line += (move ? " to " : " at ") + TopLeftText(point);
    *m_played << engine::PrintableText(line) << '\n';
}

}  // namespace gatewatch
