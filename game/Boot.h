#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"

namespace gatewatch {

/// What the game opens with: the content folder, the preference folder (empty: the player's own), the
/// first scene (none: the start scene the content names) and the random seed (none: the engine's own).
struct BootSettings {
    std::filesystem::path contentDir;
    std::filesystem::path prefsDir;
    std::optional<int> scene;
    std::optional<std::uint64_t> seed;
};

/// The game as it stands after its first scene has loaded, before its first frame.
struct Game {
    std::unique_ptr<engine::ContentLoader> content;
    std::unique_ptr<engine::Engine> engine;
};

/// Checks every content file, opens the engine with the preference store, the routines, the physics with
/// the content's layer matrix, the world pointer and the string tables, and loads the first scene. A
/// failure is one line naming what is wrong and where; the preferences are not touched then.
[[nodiscard]] std::optional<std::string> Boot(const BootSettings& settings, Game& game);

}  // namespace gatewatch
