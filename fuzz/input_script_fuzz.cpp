// The input script reader (gatewatch::ReadInputScript) and the player that feeds a read script to the
// engine's input (gatewatch::InputPlayer).
//
// Input: the text of a script file. Seeds: fuzz/corpus/input_script.
//
// Checks: a refusal is one line that starts with the file's name; an accepted script lists its actions in
// file order with times from 0 that never go back, points no further off the screen than the reader
// allows and object paths that are not empty. Played at 60 fps over a small scene (a camera, a world
// object, a button), the button never goes down and up in one frame, and every action whose time a run
// reaches is played, each held back at most two frames by every action before it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fuzz/FuzzSupport.h"
#include "game/InputPlayer.h"
#include "game/InputScript.h"

namespace {

constexpr double kFps = 60.0;
// Scripts whose last action comes later than this are read but played only this far.
constexpr long long kMostFrames = 600;

void MakeScene(engine::Engine& engine) {
    engine::Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>();
    engine.CreateObject("Marker").GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    engine::Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine.CreateObject("Go", &canvas.GetTransform()).AddComponent<engine::RectTransform>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::BeginInput();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = gatewatch::ReadInputScript(text, "f.json");
    if (const auto* error = std::get_if<std::string>(&read)) {
        if (error->rfind("f.json: ", 0) != 0 || error->find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    const gatewatch::InputScript& script = std::get<gatewatch::InputScript>(read);
    long long lastDue = 0;
    for (std::size_t i = 0; i < script.actions.size(); ++i) {
        const gatewatch::ScriptAction& a = script.actions[i];
        if (a.index != i || !(a.at >= 0.0) || (i > 0 && a.at < script.actions[i - 1].at)) __builtin_trap();
        if (a.target.isObject ? a.target.object.empty()
                              : !(std::abs(a.target.x) <= gatewatch::kMaxScriptPixels &&
                                  std::abs(a.target.y) <= gatewatch::kMaxScriptPixels))
            __builtin_trap();
        const auto due = gatewatch::InputPlayer::FrameOf(a.at, kFps);
        if (due && *due < 1) __builtin_trap();
        const long long frame = due && *due <= kMostFrames ? *due : kMostFrames + 1;
        if (frame > lastDue) lastDue = frame;
    }

    engine::Engine engine;
    MakeScene(engine);
    gatewatch::InputPlayer player(script, kFps);
    // The button changes once a frame and an action changes it at most twice (a click), so the last one
    // is played at most two frames for each action after the last time.
    const long long enough = lastDue + 2 * static_cast<long long>(script.actions.size()) + 1;
    const long long frames = enough < kMostFrames ? enough : kMostFrames;
    for (long long frame = 1; frame <= frames; ++frame) {
        player.BeforeFrame(frame, engine);
        if (engine::Input::GetMouseButtonDown(0) && engine::Input::GetMouseButtonUp(0)) __builtin_trap();
        const engine::Vector2 at = engine::Input::MousePosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) __builtin_trap();
        engine.Step(1.0 / kFps);
        engine::Input::EndFrame();
    }
    if (frames == enough && player.Unplayed() != 0) __builtin_trap();
    return 0;
}
