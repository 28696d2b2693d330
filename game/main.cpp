// gatewatch: loads the content's build list, opens one scene and runs the frame loop, in a window,
// headless, or off-screen for one screenshot.
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "battle/match/MenuManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/sdl_input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/sdl_renderer.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/CommandLine.h"
#include "game/StartScene.h"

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
// it starts the level the way the start button would.
void StartLevelIfWaiting() {
    battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    if (menu == nullptr || !menu->_startUiSceneObject || !menu->_startUiSceneObject->ActiveInHierarchy())
        return;
    engine::Log::Info("gatewatch: no player, starting the level from its start panel");
    menu->Resume();
}

int Fail(const std::string& message) {
    std::cerr << "gatewatch: error: " << message << '\n';
    return 2;
}

engine::SdlRenderer::Options RenderOptions(const std::filesystem::path& contentDir) {
    return {contentDir / "sprites", engine::SdlRenderer::DefaultFont()};
}

// Plays `frames` frames of `frame` seconds with no player: once a level waits at its start panel it is
// started (there is no frame after the last to start it for). `beforeFrame(last)` runs before each one.
template <class F>
void PlayUnattended(engine::Engine& engine, long long frames, double frame, F&& beforeFrame) {
    for (long long i = 0; i < frames && !g_stopRequested; ++i) {
        const bool last = i + 1 == frames;
        beforeFrame(last);
        engine.Step(frame);
        engine::Input::EndFrame();
        if (!last) StartLevelIfWaiting();
    }
}

void RunHeadless(engine::Engine& engine, const gatewatch::Options& options) {
    const double frame = 1.0 / options.fps;
    // The command line let through only spans whose frames can be counted.
    const long long frames =
        gatewatch::FrameCount(options.seconds.value_or(kDefaultHeadlessSeconds), options.fps).value();
    PlayUnattended(engine, frames, frame, [](bool) {});
}

int RunScreenshot(engine::Engine& engine, const gatewatch::Options& options,
                  const std::filesystem::path& contentDir) {
    std::string error;
    auto renderer = engine::SdlRenderer::OpenOffscreen(kWidth, kHeight, RenderOptions(contentDir), error);
    if (!renderer) return Fail(error);
    engine.AddSystem(*renderer);
    const double frame = 1.0 / options.fps;
    // With no --seconds the picture is of the first frame.
    const long long frames =
        options.seconds ? gatewatch::FrameCount(*options.seconds, options.fps).value() : 1;
    // Only the last frame is drawn; the ones before it only play.
    PlayUnattended(engine, frames, frame, [&](bool last) { renderer->SetDrawing(last); });
    engine.RemoveSystem(*renderer);
    if (!renderer->SavePng(options.screenshot, error)) return Fail(error);
    std::cerr << "gatewatch: wrote " << options.screenshot << " (" << renderer->Width() << " x "
              << renderer->Height() << ", the frame at " << static_cast<double>(frames) * frame << " s)\n";
    return 0;
}

// Until the level map exists, the sample level stands in for it: a level's way back to the map leads to
// the sample level again instead of leaving the player in the map's placeholder scene.
void StandInForTheMap(engine::Engine& engine, int mapStandIn) {
    if (mapStandIn == 0 || engine.IsSceneLoadPending() || engine.ActiveScene().BuildIndex() != 0) return;
    engine.LoadScene(mapStandIn);
}

int RunWindow(engine::Engine& engine, const gatewatch::Options& options,
              const std::filesystem::path& contentDir, int mapStandIn) {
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
        StandInForTheMap(engine, mapStandIn);
        last = now;
        // Without vertical sync the frame rate is held at --fps.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(minimumFrame));
    }
    engine.RemoveSystem(*renderer);
    audio.SetOutput(nullptr);
    return 0;
}

int Run(const gatewatch::Options& options) {
    const std::filesystem::path contentDir =
        options.contentDir.empty() ? GW_DEFAULT_CONTENT : options.contentDir;
    engine::ContentLoader content(contentDir);
    if (auto error = content.ValidateAll()) return Fail(*error);
    const auto layers = content.LoadLayerMatrix();
    if (!layers) return Fail(layers.error);
    if (auto error = engine::ValidateStringTables(contentDir)) return Fail(*error);
    const int startScene = gatewatch::StartScene(content, contentDir);
    const int scene = options.scene.value_or(startScene);
    if (scene >= content.SceneCount())
        return Fail("--scene " + std::to_string(scene) + ": the build list of " + contentDir.string() +
                    " has " + std::to_string(content.SceneCount()) + " scenes");

    engine::Log::SetEchoInfo(false);
    engine::Engine engine;
    if (options.seed) engine.GetRandom().Seed(*options.seed);
    engine.GetService<engine::PrefsService>().Open(options.prefsDir.empty()
                                                       ? engine::PreferenceStore::DefaultFolder()
                                                       : std::filesystem::path(options.prefsDir));
    (void)engine.GetService<engine::RoutineScheduler>();
    engine.GetService<engine::PhysicsWorld>().SetLayerMatrix(layers.value);
    (void)engine.GetService<engine::WorldPointer>();
    engine.SetSceneSource(&content);
    std::string error;
    if (!engine.GetService<engine::LocalizationService>().Open(content, contentDir, error))
        return Fail(error);
    engine::Input::SetScreenSize(kWidth, kHeight);
    if (!engine.LoadSceneNow(scene, error)) return Fail(error);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    int status = 0;
    if (options.headless)
        RunHeadless(engine, options);
    else if (!options.screenshot.empty())
        status = RunScreenshot(engine, options, contentDir);
    else
        status = RunWindow(engine, options, contentDir, startScene);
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
