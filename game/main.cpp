// gatewatch: loads the content's build list, opens one scene and runs the frame loop.
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "battle/MenuManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/prefs/PrefsService.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/CommandLine.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }

// A headless run without --seconds stops after this much frame time.
constexpr double kDefaultHeadlessSeconds = 10.0;

// A headless run has no player to press start: once the level's start panel is up, it starts the level
// the way the start button would.
void StartLevelIfWaiting() {
    battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    if (menu == nullptr || !menu->_startUiSceneObject || !menu->_startUiSceneObject->ActiveInHierarchy()) return;
    engine::Log::Info("gatewatch: headless run, starting the level from its start panel");
    menu->Resume();
}

int Fail(const std::string& message) {
    std::cerr << "gatewatch: error: " << message << '\n';
    return 2;
}

int Run(const gatewatch::Options& options) {
    const std::filesystem::path contentDir = options.contentDir.empty() ? GW_DEFAULT_CONTENT : options.contentDir;
    engine::ContentLoader content(contentDir);
    if (auto error = content.ValidateAll()) return Fail(*error);
    if (auto error = engine::ValidateStringTables(contentDir)) return Fail(*error);
    if (options.scene >= content.SceneCount())
        return Fail("--scene " + std::to_string(options.scene) + ": the build list of " + contentDir.string() +
                    " has " + std::to_string(content.SceneCount()) + " scenes");

    engine::Log::SetEchoInfo(false);
    engine::Engine engine;
    if (options.seed) engine.GetRandom().Seed(*options.seed);
    engine.GetService<engine::PrefsService>().Open(options.prefsDir.empty() ? engine::PreferenceStore::DefaultFolder()
                                                                            : std::filesystem::path(options.prefsDir));
    (void)engine.GetService<engine::RoutineScheduler>();
    (void)engine.GetService<engine::PhysicsWorld>();
    (void)engine.GetService<engine::WorldPointer>();
    engine.SetSceneSource(&content);
    std::string error;
    if (!engine.GetService<engine::LocalizationService>().Open(content, contentDir, error)) return Fail(error);
    if (!engine.LoadSceneNow(options.scene, error)) return Fail(error);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const double frame = 1.0 / options.fps;
    const double seconds = options.seconds.value_or(options.headless ? kDefaultHeadlessSeconds : 0.0);
    const bool forever = !options.headless && !options.seconds;
    if (!options.headless)
        std::cerr << "gatewatch: no window backend in this build; running the game loop in real time"
                  << (forever ? " until interrupted (Ctrl-C)" : "") << '\n';

    const auto started = std::chrono::steady_clock::now();
    long long frames = 0;
    while (!g_stopRequested && (forever || static_cast<double>(frames) * frame < seconds - 1e-9)) {
        engine.Step(frame);
        engine::Input::EndFrame();
        if (options.headless) StartLevelIfWaiting();
        ++frames;
        if (!options.headless)
            std::this_thread::sleep_until(started + std::chrono::duration<double>(static_cast<double>(frames) * frame));
    }
    if (!engine.GetService<engine::PrefsService>().Store().Save()) return Fail("the preferences could not be saved");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = gatewatch::ParseCommandLine(args);
    if (auto* error = std::get_if<std::string>(&parsed)) return Fail(*error + " (gatewatch --help lists the options)");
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
