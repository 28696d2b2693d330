// The build list and what the game does with it at start-up: reads content/build.json, validates every
// scene it names, and picks the scene it opens at (gatewatch::StartScene).
//
// Input: the text of build.json, optionally followed by a NUL byte and the text of the first scene the
// list names (else that scene is the shipped file of its path, if any). The shipped content lies under
// both. Seeds: content/build.json and fuzz/corpus/build.
//
// Checks: a refused list says why and names no scenes; an accepted one names at least one scene, each
// by a path inside the content folder, under names that differ; the start scene is 0 or 1, 0 when the
// list has one scene, and, once every scene validates, 0 exactly when the first scene as the loader
// builds it holds the map's controller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzWorld.h"
#include "game/StartScene.h"

namespace {

// Until the game has its level map, a class of this fuzzer's own stands in for the map's controller,
// so that both answers of the start-scene choice are reached.
class StandInMapController final : public engine::Component {
public:
    template <class V>
    void Reflect(V&) {}
};

bool HoldsMapController(const engine::Scene& scene) {
    std::vector<engine::Object*> objects;
    for (const auto& root : scene.Roots()) root->CollectSubtree(objects);
    for (const engine::Object* object : objects)
        for (const auto& component : object->Components()) {
            const engine::Component& held = *component;
            if (engine::ContentRegistry::Instance().NameOf(typeid(held)) == gatewatch::kMapController)
                return true;
        }
    return false;
}

bool InsideContentFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (engine::ContentRegistry::Instance().Find(gatewatch::kMapController) == nullptr)
        engine::RegisterComponent<StandInMapController>(gatewatch::kMapController);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::BeginInput();

    const std::size_t split = bytes.find('\0');
    const std::string_view list = bytes.substr(0, split);
    std::optional<std::string_view> firstScene;
    if (split != std::string_view::npos) firstScene = bytes.substr(split + 1);

    auto files = std::make_shared<fuzz::OverlayContent>();
    files->Add("build.json", std::string(list));
    engine::ContentLoader loader(files);
    if (auto error = loader.LoadBuildList()) {
        fuzz::Explain("refused: " + *error);
        if (error->empty() || loader.SceneCount() != 0) __builtin_trap();
        if (gatewatch::StartScene(loader, *files) != 0) __builtin_trap();
        return 0;
    }

    const int count = loader.SceneCount();
    if (count < 1) __builtin_trap();
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (!InsideContentFolder(loader.ScenePath(i))) __builtin_trap();
        if (!names.insert(loader.SceneName(i)).second) __builtin_trap();
    }
    if (firstScene) files->Add(loader.ScenePath(0) + ".json", std::string(*firstScene));

    const std::optional<std::string> invalid = loader.ValidateAll();
    if (invalid && invalid->empty()) __builtin_trap();
    const int start = gatewatch::StartScene(loader, *files);
    fuzz::Explain(std::to_string(count) + " scenes, " + (invalid ? "refused: " + *invalid : "valid") +
                  ", opens at " + std::to_string(start));
    if (start != 0 && start != 1) __builtin_trap();
    if (count == 1 && start != 0) __builtin_trap();
    if (!invalid && count > 1) {
        engine::Scene first(loader.SceneName(0), 0);
        std::string error;
        if (!loader.BuildScene(0, first, error)) __builtin_trap();  // it validated a moment ago
        if (HoldsMapController(first) != (start == 0)) __builtin_trap();
    }
    return 0;
}
