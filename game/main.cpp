// gatewatch: loads the content's build list, opens one scene and runs the frame loop, in a window,
// headless, or off-screen for one screenshot.
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "battle/match/MenuManager.h"
#include "engine/ads/AdsPanel.h"
#include "engine/ads/OfflineAdsService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/content/PrintableText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/sdl_input.h"
#include "engine/links/LinkService.h"
#include "engine/links/sdl_link_opener.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/sdl_renderer.h"
#include "game/Boot.h"
#include "game/CommandLine.h"
#include "game/InputPlayer.h"
#include "game/InputScript.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

// A headless run without --seconds stops after this much frame time.
constexpr double kDefaultHeadlessSeconds = 10.0;
// The window's first size, and the size of screenshots.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A run without a player (headless, screenshots) cannot press start: once the level's start panel is up,
// it starts the level the way the start button would. A run with an input script leaves that to the script.
void StartLevelIfWaiting() {
    battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    if (menu == nullptr || !menu->_startUiSceneObject || !menu->_startUiSceneObject->ActiveInHierarchy())
        return;
    engine::Log::Info("gatewatch: no player, starting the level from its start panel");
    menu->Resume();
}

// Says when a level leaves its start panel, so that whoever reads the output of a run without a window
// knows the moment the level began: at once without a script, when the script presses start with one.
class LevelStartWatch {
public:
    /// Looks at the level after frame `frame` of `frameSeconds` seconds.
    void See(long long frame, double frameSeconds) {
        battle::MenuManager* menu = battle::MenuManager::Instance.Get();
        const bool waiting =
            menu != nullptr && menu->_startUiSceneObject && menu->_startUiSceneObject->ActiveInHierarchy();
        // The same menu must have closed its panel: a level that is left while it waits never started.
        if (m_waitingMenu && !waiting && m_waitingMenu.Get() == menu)
            std::cerr << "gatewatch: the level started at " << static_cast<double>(frame) * frameSeconds
                      << " s (frame " << frame << ")\n";
        m_waitingMenu = waiting ? engine::Ref<battle::MenuManager>(menu) : nullptr;
    }

private:
    engine::Ref<battle::MenuManager> m_waitingMenu;
};

int Fail(const std::string& message) {
    std::cerr << "gatewatch: error: " << message << '\n';
    return 2;
}

engine::SdlRenderer::Options RenderOptions(const std::filesystem::path& contentDir) {
    return {contentDir / "sprites", engine::SdlRenderer::DefaultFont()};
}

// Plays `frames` frames of `frame` seconds without a window. With no script, once a level waits at its
// start panel it is started (there is no frame after the last to start it for); with one, the script
// plays the pointer before each frame. `beforeFrame(last)` runs before each one.
template <class F>
void PlayUnattended(engine::Engine& engine, long long frames, double frame, gatewatch::InputPlayer* script,
                    F&& beforeFrame) {
    LevelStartWatch watch;
    for (long long i = 1; i <= frames && !g_stopRequested; ++i) {
        const bool last = i == frames;
        beforeFrame(last);
        if (script != nullptr) script->BeforeFrame(i, engine);
        engine.Step(frame);
        engine::Input::EndFrame();
        watch.See(i, frame);
        if (script == nullptr && !last) {
            StartLevelIfWaiting();
            watch.See(i, frame);
        }
    }
    if (script != nullptr && !g_stopRequested && script->Unplayed() > 0) {
        const gatewatch::ScriptAction& next = *script->NextUnplayed();
        std::cerr << "gatewatch: warning: --input " << engine::PrintableText(script->File()) << ": "
                  << script->Unplayed() << (script->Unplayed() == 1 ? " action was" : " actions were")
                  << " not played: the run ended at " << static_cast<double>(frames) * frame << " s, before /"
                  << next.index << " at " << next.at << " s\n";
    }
}

void RunHeadless(engine::Engine& engine, const gatewatch::Options& options, gatewatch::InputPlayer* script) {
    const double frame = 1.0 / options.fps;
    // The command line let through only spans whose frames can be counted.
    const long long frames =
        gatewatch::FrameCount(options.seconds.value_or(kDefaultHeadlessSeconds), options.fps).value();
    PlayUnattended(engine, frames, frame, script, [](bool) {});
}

int RunScreenshot(engine::Engine& engine, const gatewatch::Options& options,
                  const std::filesystem::path& contentDir, gatewatch::InputPlayer* script) {
    std::string error;
    auto renderer = engine::SdlRenderer::OpenOffscreen(kWidth, kHeight, RenderOptions(contentDir), error);
    if (!renderer) return Fail(error);
    engine.AddSystem(*renderer);
    const double frame = 1.0 / options.fps;
    // With no --seconds the picture is of the first frame.
    const long long frames =
        options.seconds ? gatewatch::FrameCount(*options.seconds, options.fps).value() : 1;
    // Only the last frame is drawn; the ones before it only play.
    PlayUnattended(engine, frames, frame, script, [&](bool last) { renderer->SetDrawing(last); });
    engine.RemoveSystem(*renderer);
    if (!renderer->SavePng(options.screenshot, error)) return Fail(error);
    std::cerr << "gatewatch: wrote " << options.screenshot << " (" << renderer->Width() << " x "
              << renderer->Height() << ", the frame at " << static_cast<double>(frames) * frame << " s)\n";
    return 0;
}

int RunWindow(engine::Engine& engine, const gatewatch::Options& options,
              const std::filesystem::path& contentDir) {
    engine::SdlInput::ConfigureHints();
    std::string error;
    auto renderer =
        engine::SdlRenderer::OpenWindow("Gatewatch", kWidth, kHeight, RenderOptions(contentDir), error);
    if (!renderer) return Fail(error + " (gatewatch --headless runs without a window)");
    engine::SdlInput input;
    engine::SdlMixerBackend mixer;
    engine::AudioSystem& audio = engine.GetService<engine::AudioSystem>();
    if (mixer.Open(contentDir / "audio", error))
        audio.SetOutput(&mixer);
    else
        std::cerr << "gatewatch: warning: no sound (" << error << ")\n";
    engine.AddSystem(*renderer);
    // Links open with the desktop's program, and adverts play on a full-screen panel.
    engine::SdlLinkOpener opener;
    engine.GetService<engine::LinkService>().SetOpener(&opener);
    engine::AdsPanelPresenter advertPanel;
    engine.GetService<engine::OfflineAdsService>().SetPresenter(&advertPanel);

    using Clock = std::chrono::steady_clock;
    const auto minimumFrame = std::chrono::duration<double>(1.0 / options.fps);
    const auto started = Clock::now();
    auto last = started;
    while (!g_stopRequested && input.PumpEvents()) {
        const auto now = Clock::now();
        if (options.seconds && std::chrono::duration<double>(now - started).count() >= *options.seconds)
            break;
        engine.Step(std::chrono::duration<double>(now - last).count());
        engine::Input::EndFrame();
        last = now;
        // Without vertical sync the frame rate is held at --fps.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(minimumFrame));
    }
    engine.RemoveSystem(*renderer);
    audio.SetOutput(nullptr);
    engine.GetService<engine::LinkService>().SetOpener(nullptr);
    engine.GetService<engine::OfflineAdsService>().SetPresenter(nullptr);
    return 0;
}

int Run(const gatewatch::Options& options) {
    // A script that does not read is refused before anything runs.
    std::optional<gatewatch::InputPlayer> script;
    if (!options.input.empty()) {
        auto read = gatewatch::LoadInputScript(options.input);
        if (auto* error = std::get_if<std::string>(&read)) return Fail(*error);
        script.emplace(std::move(std::get<gatewatch::InputScript>(read)), options.fps, &std::cerr);
    }
    const std::filesystem::path contentDir =
        options.contentDir.empty() ? GW_DEFAULT_CONTENT : options.contentDir;
    engine::Log::SetEchoInfo(false);
    engine::Input::SetScreenSize(kWidth, kHeight);
    gatewatch::Game game;
    if (auto error = gatewatch::Boot({contentDir, options.prefsDir, options.scene, options.seed}, game))
        return Fail(*error);
    engine::Engine& engine = *game.engine;

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    int status = 0;
    gatewatch::InputPlayer* player = script ? &*script : nullptr;
    if (options.headless)
        RunHeadless(engine, options, player);
    else if (!options.screenshot.empty())
        status = RunScreenshot(engine, options, contentDir, player);
    else
        status = RunWindow(engine, options, contentDir);
    if (!engine.GetService<engine::PrefsService>().Store().Save())
        return Fail("the preferences could not be saved");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = gatewatch::ParseCommandLine(args);
    if (auto* error = std::get_if<std::string>(&parsed))
        return Fail(*error + " (gatewatch --help lists the options)");
    const auto& options = std::get<gatewatch::Options>(parsed);
    if (options.help) {
        std::cout << gatewatch::Usage() << '\n';
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
