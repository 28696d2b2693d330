#include "game/StartScene.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/content/ContentLoader.h"

namespace gatewatch {
namespace {

// The class that makes a scene the level map.
constexpr std::string_view kMapController = "LevelSelectionLogic";

bool HoldsComponent(const nlohmann::json& object, std::string_view type, int depth = 0) {
    if (!object.is_object() || depth > 64) return false;
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const auto& component : *it)
            if (component.is_object() && component.value("type", std::string()) == type) return true;
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const auto& child : *it)
            if (HoldsComponent(child, type, depth + 1)) return true;
    return false;
}

bool SceneHolds(const std::filesystem::path& file, std::string_view type) {
    std::ifstream in(file);
    if (!in) return false;
    // The content was validated before; a file that does not parse now simply is not the map.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (!scene.is_object()) return false;
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return false;
    for (const auto& object : *objects)
        if (HoldsComponent(object, type)) return true;
    return false;
}

}  // namespace

int StartScene(const engine::ContentLoader& content, const std::filesystem::path& contentDir) {
    if (content.SceneCount() <= 1) return 0;
    if (SceneHolds(contentDir / (content.ScenePath(0) + ".json"), kMapController)) return 0;
    return 1;
}

}  // namespace gatewatch
