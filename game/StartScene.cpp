/*
 * Picks the build index to open by searching the raw JSON of scene 0 for a component type, without
 * building the scene. The folder overload of StartScene hands over to the one taking ContentFiles;
 * that asks SceneHolds, which parses the file and runs HoldsComponent over its root objects.
 */
#include "game/StartScene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"

namespace gatewatch {
namespace {

// Searches depth first and stops at the first match, passing over parts of an unexpected shape.
// The limit bounds the recursion: roots are at depth 0, and objects deeper than 64 are not looked
// at.
bool HoldsComponent(const nlohmann::json& object, std::string_view type, int depth = 0) {
    if (!object.is_object() || depth > 64) return false;
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const auto& component : *it)
            if (component.is_object())
                if (auto kind = component.find("type"); kind != component.end() && kind->is_string() &&
                                                        kind->get_ref<const std::string&>() == type)
                    return true;
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const auto& child : *it)
            if (HoldsComponent(child, type, depth + 1)) return true;
    return false;
}

bool SceneHolds(const engine::ContentFiles& files, const std::string& path, std::string_view type) {
    std::string text;
    std::string error;
    if (!files.Read(path, text, error)) return false;
    // The content was validated before; a file that does not parse now simply is not the map.
    const nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
    // The parse was told not to throw, so bad text arrives here as a discarded value, which is no
    // object.
    if (!scene.is_object()) return false;
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return false;
    for (const auto& object : *objects)
        if (HoldsComponent(object, type)) return true;
    return false;
}

}  // namespace

int StartScene(const engine::ContentLoader& content, const std::filesystem::path& contentDir) {
    return StartScene(content, engine::FolderContent(contentDir));
}

int StartScene(const engine::ContentLoader& content, const engine::ContentFiles& files) {
    // With one scene or none there is no index 1 to fall back to, so no file is read.
    if (content.SceneCount() <= 1) return 0;
    if (SceneHolds(files, content.ScenePath(0) + ".json", kMapController)) return 0;
    return 1;
}

}  // namespace gatewatch
