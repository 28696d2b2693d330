/*
 * Reads the shipped JSON files into one map that lasts the whole process, answers content reads
 * from an overlay before that map, and drives an engine frame by frame. A caller fills an
 * OverlayContent, opens it on a GameEngine through a loader, then steps.
 */
#include "fuzz/FuzzWorld.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "battle/match/MenuManager.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/prefs/PrefsService.h"
#include "engine/routines/RoutineScheduler.h"

namespace fuzz {
namespace {

// The size of the game's window; the cameras and the UI lay out for it.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

}  // namespace

const std::map<std::string, std::string, std::less<>>& ShippedFiles() {
    // Initialised on the first call only; if reading throws, the static stays unset and the next
    // call tries again.
    static const auto files = [] {
        std::map<std::string, std::string, std::less<>> read;
        const std::filesystem::path root = GW_SHIPPED_CONTENT;
        const engine::FolderContent folder(root);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Generic form gives forward slashes on every platform, so the keys match the paths
            // Read is asked for.
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            std::string text;
            std::string error;
            if (!folder.Read(relative, text, error))
                throw std::runtime_error("the shipped content does not read: " + relative + ": " + error);
            read.emplace(relative, std::move(text));
        }
        return read;
    }();
    return files;
}

bool OverlayContent::Read(const std::string& path, std::string& text, std::string& error) const {
    // An overlaid text wins even when it is empty, so an empty input still replaces the shipped
    // file.
    if (auto it = m_overlay.find(path); it != m_overlay.end()) {
        text = it->second;
        return true;
    }
    const auto& shipped = ShippedFiles();
    auto it = shipped.find(path);
    if (it == shipped.end()) {
        error = "no such file";
        return false;
    }
    text = it->second;
    return true;
}

std::string OverlayContent::DisplayName(const std::string& path) const {
    return "content/" + path;
}

GameEngine::GameEngine() {
    // A fixed seed lets the same input replay with the same random numbers.
    m_engine.GetRandom().Seed(1);
    m_engine.GetService<engine::PrefsService>().Open(FreshFolder("prefs"));
    (void)m_engine.GetService<engine::RoutineScheduler>();
    (void)m_engine.GetService<engine::PhysicsWorld>();
    (void)m_engine.GetService<engine::WorldPointer>();
    engine::Input::SetScreenSize(kWidth, kHeight);
}

bool GameEngine::OpenContent(engine::ContentLoader& loader, std::shared_ptr<const engine::ContentFiles> files,
                             std::string& error) {
    // Only the address is handed over, so the loader must outlive the engine's scene loads.
    m_engine.SetSceneSource(&loader);
    return m_engine.GetService<engine::LocalizationService>().Open(loader, std::move(files), error);
}

void GameEngine::Step(double seconds) {
    m_engine.Step(seconds);
    // Cleared after the step, so the frame's own code still sees its presses.
    engine::Input::EndFrame();
}

void GameEngine::StartLevelIfWaiting() {
    battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    // Callable every frame: without a menu or an active start panel it does nothing.
    if (menu == nullptr || !menu->_startUiSceneObject || !menu->_startUiSceneObject->ActiveInHierarchy())
        return;
    menu->Resume();
}

}  // namespace fuzz
