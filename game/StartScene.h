#pragma once

#include <filesystem>

namespace engine {
class ContentLoader;
}

namespace gatewatch {

/// The build index the game opens at when the command line names none: the level map (build index 0)
/// once it holds the map's controller, else the first level after it (the sample level), else 0.
[[nodiscard]] int StartScene(const engine::ContentLoader& content, const std::filesystem::path& contentDir);

}  // namespace gatewatch
