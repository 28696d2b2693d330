#pragma once

// The shipped content held in memory with fuzzed texts laid over it, and an engine set up the way the
// game sets one up, with every class of the game linked.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

/// Every file of the shipped content folder by its path under it ("scenes/level-1.json"), read once.
[[nodiscard]] const std::map<std::string, std::string, std::less<>>& ShippedFiles();

/// The shipped content with texts laid over it. Messages name files as "content/<path>", as the game
/// shows them.
class OverlayContent final : public engine::ContentFiles {
public:
    /// Adds or replaces the file at `path`.
    void Add(std::string path, std::string text) { m_overlay[std::move(path)] = std::move(text); }
    bool Read(const std::string& path, std::string& text, std::string& error) const override;
    [[nodiscard]] std::string DisplayName(const std::string& path) const override;

private:
    std::map<std::string, std::string, std::less<>> m_overlay;
};

/// An engine with the services a game frame has: seeded random, the preference store in a fresh
/// folder, routines, physics, the world pointer, the screen size of the game's window.
class GameEngine {
public:
    GameEngine();
    /// Adds the content: `loader` supplies scenes by build index; the localisation service opens on it.
    /// Returns false with the service's message in `error` when the locale settings do not load.
    bool OpenContent(engine::ContentLoader& loader, std::shared_ptr<const engine::ContentFiles> files,
                     std::string& error);
    /// Runs one frame of `seconds` and clears the frame's input edges.
    void Step(double seconds);
    /// Starts a level that waits at its start panel, the way the game's runs without a player do.
    static void StartLevelIfWaiting();

    [[nodiscard]] engine::Engine& Get() noexcept { return m_engine; }

private:
    engine::Engine m_engine;
};

}  // namespace fuzz
