#pragma once

// The content loader: the build list, scenes, templates and data assets, from JSON files under one
// content folder.
//
// Files
//   build.json                   {"scenes": ["scenes/map", "scenes/level-1", ...]}: paths under the content
//                                folder without ".json"; index 0 is the map; a scene's name is its file's
//                                base name (names must differ).
//   scenes/<name>.json           {"objects": [ ...root objects... ]}
//   templates/<path>.json        one object (the template's root)
//   assets/<path>.json           {"type": "LevelData", "name": "...", ...fields}; "name" is optional and
//                                defaults to the file's base name.
//   physics.json                 the layer collision matrix, optional: {"layers": {"Default": 0, "Enemy": 8},
//                                "doNotTouch": [["Enemy", "Enemy"]]}. "layers" names layers 0 to 31 (each
//                                number once); "doNotTouch" lists pairs of those names whose colliders make
//                                no trigger contacts (one pair may name one layer twice: its colliders do not
//                                touch each other). Every other pair touches, and without the file every
//                                pair does. Queries (overlap circle and point, the world pointer) keep to
//                                their own layer masks; objects give their layer by number.
//
// An object: {"name": "Gate", "tag": "Obstacle", "layer": 0, "active": true,
//             "transform": {"position": [x, y(, z)], "rotation": z degrees, "scale": [x, y(, z)] or s},
//             "components": [{"type": "GateUnit", "enabled": true, ...fields}], "children": [...]}
// Only "name" is required; the rest keep their defaults (tag "Untagged", layer 0 to 31, active,
// identity transform, enabled). A two-number scale keeps z at 1.
//
// Field values
//   bool true/false · int, unsigned: whole numbers in range · float, double: numbers
//   string: text · std::optional<T>: null for absent, else a T
//   enum: a name from its EnumNames table or the number of a named value; a set of flags (an enum with
//          an unsigned underlying type) also a list of names or-ed together or a number of named bits
//   Color: [r, g, b(, a)], {"r", "g", "b", "a"} or "#RRGGBB(AA)", channels 0 to 1
//   Vector2/Vector3: [x, y(, z)] or {"x", "y", "z"} · Quaternion: a number of degrees about z
//   Curve: [key, ...] or {"keys": [key, ...]}, a key {"time", "value", "inTangent", "outTangent"} or
//          [time, value(, inTangent, outTangent)]
//   list / std::array: a JSON array · plain record: an object of its fields
//   std::unique_ptr<I>: {"type": "ActivateEvent", ...fields} or null (an empty slot, kept as one)
//   asset reference: {"asset": "levels/level-1"} (under assets/, no extension) or null. One instance per
//          path for the whole run, shared by every scene; assets may refer to each other in cycles.
//   object/component reference: {"object": "Lanes/Lane 1"} or {"template": "enemies/raider"}, with an
//          optional "component": "LaneScript", or null. An object path is a path of names that starts at
//          a root of the same file: in a scene at one of its root objects, in a template at the template's
//          root ("Raider/Muzzle"), and it must name exactly one object (so names used in paths hold no "/").
//          Without "component", a component reference takes the first component of the field's class (derived
//          classes match). Objects may refer to objects later in the file. Assets have no objects: only
//          "template".
//   scene-wired calls (PersistentCallList): [{"object": "Canvas/Menu", "component": "MenuManager",
//          "method": "Resume", "argument": 3}, ...]; without "component" the call is on the object itself
//          (its methods: SetActive(bool)). The argument is a bool, number, string, asset reference or
//          object/component reference, as the method's parameter needs; a method with a parameter and
//          no argument receives the list's run-time value (the list declares its kind).
//
// Errors
// Unknown types, fields and members, wrong JSON kinds, out-of-range numbers, unknown enum names and
// numbers without a name, dangling or wrong-kind references, unknown methods or components of calls,
// missing files, a member name given twice in one object, a NUL byte and nesting deeper than 64 levels
// are load errors. Each names the file and the JSON path:
//   content/scenes/level-1.json: /objects/3/components/0/lanes/1: no object "Lanes/Lane 9" in this scene
// or, where the JSON cannot be read into a document, the line and column:
//   content/scenes/level-1.json: parse error at line 12, column 5: syntax error while parsing object ...
//   content/scenes/level-1.json: line 3, column 18: a NUL byte, which is not JSON text
// Bytes that are not valid UTF-8 and control characters are quoted as \xNN, so a message is one line
// of valid text whatever the file holds.
// A load is whole or nothing: on an error nothing of it stays (no objects, and no assets or templates
// that it was the first to load). No exception leaves this class.
//
// After a load, OnValidate runs once on every newly loaded component and asset (assets first). Templates
// are trees owned by the loader for its whole life, never woken; Engine::Instantiate copies them.
// Destroy the loader after the engine that uses it: when it goes, it drops the references between the
// assets it loaded (so cycles between assets are freed).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/content/ContentFiles.h"
#include "engine/content/LayerMatrix.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

/// The outcome of a load: the value, or an error naming the file and the JSON path.
template <class T>
struct ContentResult {
    T value{};
    std::string error;

    [[nodiscard]] bool Ok() const noexcept { return error.empty(); }
    explicit operator bool() const noexcept { return Ok(); }
};

/// Loads the content folder's build list, scenes, templates and assets (see the file comment).
class ContentLoader final : public SceneSource {
public:
    /// Content in a folder on disk ("content").
    explicit ContentLoader(std::filesystem::path folder);
    /// Content from any source (MemoryContent in tests).
    explicit ContentLoader(std::shared_ptr<const ContentFiles> files);
    ~ContentLoader() override;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    /// Reads build.json. Returns the error, or nullopt when the list is loaded.
    [[nodiscard]] std::optional<std::string> LoadBuildList();
    /// Loads the build list (when not loaded yet), the layer matrix and every scene of the list into
    /// throwaway scenes; returns the first error. The game calls it at start-up so bad content fails at once.
    [[nodiscard]] std::optional<std::string> ValidateAll();
    /// The layer matrix of physics.json (every pair touching when the content has no such file), or the
    /// error naming the file and the JSON path. The engine's PhysicsWorld takes it (SetLayerMatrix).
    [[nodiscard]] ContentResult<LayerMatrix> LoadLayerMatrix() const;

    /// The number of scenes in the build list (0 before it is loaded).
    [[nodiscard]] int SceneCount() const override;
    /// The scene's name (its file's base name); "" outside the list.
    [[nodiscard]] std::string SceneName(int buildIndex) const override;
    /// The scene's path as build.json gives it ("scenes/level-1"); "" outside the list.
    [[nodiscard]] std::string ScenePath(int buildIndex) const;
    /// Builds the scene's root objects into `scene` without waking them (the engine wakes them).
    /// On an error returns false with the message in `error` and leaves `scene` as it was.
    bool BuildScene(int buildIndex, Scene& scene, std::string& error) override;
    /// The same for the text of one scene file; `fileName` names it in errors (tests, fuzzing).
    bool BuildSceneFromText(std::string_view text, std::string_view fileName, Scene& scene,
                            std::string& error);

    /// The shared instance of the asset at `path` ("levels/level-1"), loaded on first use.
    template <class T = Asset>
    [[nodiscard]] ContentResult<std::shared_ptr<T>> LoadAsset(std::string_view path) {
        ContentResult<std::shared_ptr<Asset>> loaded = LoadAnyAsset(path);
        ContentResult<std::shared_ptr<T>> result;
        result.error = std::move(loaded.error);
        if (!loaded.value) return result;
        result.value = std::dynamic_pointer_cast<T>(loaded.value);
        if (!result.value) result.error = WrongAssetClass(path, *loaded.value, typeid(T));
        return result;
    }
    /// The root of the template at `path` ("enemies/raider"), loaded on first use. It lives as long as
    /// the loader; copy it with Engine::Instantiate.
    [[nodiscard]] ContentResult<Ref<Object>> LoadTemplate(std::string_view path);

    struct State;

private:
    [[nodiscard]] ContentResult<std::shared_ptr<Asset>> LoadAnyAsset(std::string_view path);
    [[nodiscard]] std::string WrongAssetClass(std::string_view path, const Asset& asset,
                                              const std::type_info& wanted) const;
    bool BuildSceneText(std::string_view text, const std::string& displayName,
                        std::shared_ptr<const nlohmann::json>& document, Scene& scene, std::string& error);

    std::unique_ptr<State> m_state;
};

}  // namespace engine
