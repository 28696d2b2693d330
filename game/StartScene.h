#pragma once

#include <filesystem>
#include <string_view>

namespace engine {
class ContentFiles;
class ContentLoader;
}  // namespace engine

namespace gatewatch {

/// The component class that makes a scene the level map.
inline constexpr std::string_view kMapController = "LevelSelectionLogic";

/// The build index the game opens at when the command line names none: the level map (build index 0)
/// once it holds the map's controller, else the first level after it (the sample level), else 0.
[[nodiscard]] int StartScene(const engine::ContentLoader& content, const std::filesystem::path& contentDir);

/// The same with the scene files read from `files` (tests, fuzzing). Whatever the files hold, the
/// answer is one of those above; a scene file that does not read or parse is not the map.
[[nodiscard]] int StartScene(const engine::ContentLoader& content, const engine::ContentFiles& files);

}  // namespace gatewatch
