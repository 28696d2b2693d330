/*
 * Turns JSON content files into live objects, shared assets, templates and a scene list. Public
 * calls go through Guard, which runs one Load and turns a failure into text; LoadLayerMatrix is
 * the exception and reads on its own. A Load works in two phases: it first builds a file's objects
 * and queues the references it meets, then RunQueued resolves them, which may read further files
 * and queue more. Commit must follow RunQueued, because a Load destroyed uncommitted takes its new
 * assets and templates out of the shared State again. State outlives the loads and caches assets,
 * templates and parsed scenes, so a path is read once and later references share the result.
 */
#include "engine/content/ContentLoader.h"

#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/ContentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/JsonReader.h"
#include "engine/content/PersistentCall.h"
#include "engine/content/PrintableText.h"
#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Transform.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper JSON than this is refused while parsing, so hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// The highest layer BuildObject accepts; the range is 0 to this value, both ends included.
constexpr int kMaxLayer = 31;

// The kind decides what references may say: an asset file has no objects, so object paths and
// calls are refused there, and a template changes the wording of a failed object lookup.
enum class FileKind { BuildList, Scene, Template, Asset };

/// One file of a load: its name in messages and the objects its paths start from.
struct LoadingFile {
    std::string display;
    FileKind kind = FileKind::Scene;
    const std::vector<std::unique_ptr<Object>>* roots = nullptr;
};

/// A parsed `{"object": ...}` or `{"template": ...}`, with an optional "component".
struct ParsedReference {
    // Chooses how `path` is read: as a template file when true, otherwise as an object path inside
    // the file that holds the reference.
    bool isTemplate = false;
    std::string path;
    std::optional<std::string> component;
};

// The part after the last slash: "scenes/level-1" gives "level-1", and a path without a slash
// comes back whole.
std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Content paths stay inside the content folder: relative, with plain names between single slashes.
std::optional<std::string> BadContentPath(std::string_view path) {
    // The empty path gets its own message here, and front() and back() on the next line need at
    // least one character.
    if (path.empty()) return "the path is empty";
    if (path.front() == '/' || path.back() == '/') return "the path starts or ends with \"/\"";
    // Walks the path part by part. For "scenes/level-1" the first slash is at 6, so the part is
    // "scenes" and start becomes 7; the second search finds no slash, so the part is "level-1" and
    // the loop ends.
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Leading and trailing slashes are refused above, so an empty part here means two slashes
        // in a row, as in "a//b".
        if (part.empty()) return "the path has an empty part";
        if (part == "." || part == "..") return "the path leaves its folder";
        // The cast matters where char is signed: bytes of non-ASCII UTF-8 text would be negative,
        // compare below 0x20 and be refused as control characters.
        for (char c : part)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
                return "the path has a backslash or control character";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // No value means the path is good; callers treat a returned string as the reason to refuse it.
    return std::nullopt;
}

// The article for the kind's name in an error message, so that kinds starting with a vowel read
// correctly.
std::string_view Article(ArgumentKind kind) {
    return kind == ArgumentKind::Int || kind == ArgumentKind::Asset || kind == ArgumentKind::Object ? "an"
                                                                                                    : "a";
}

// Lets an asset drop the references it holds, through the release function of its registered
// class; a class without one is left alone. The dynamic_cast to void* yields the address of the
// complete object, which matches the class found by typeid even if Asset is not at its start.
void ReleaseAssetReferences(Asset& asset) {
    if (const ClassInfo* info = ContentRegistry::Instance().Find(typeid(asset));
        info != nullptr && info->release)
        info->release(dynamic_cast<void*>(&asset));
}

// Appends the components of `root` and of its whole subtree, parents before children. Commit uses
// the list to validate them.
void CollectComponents(const Object& root, std::vector<Component*>& out) {
    const auto& components = root.Components();
    // Starts at 1 because slot 0 of an object's components holds its transform.
    for (std::size_t i = 1; i < components.size(); ++i)
        out.push_back(components[i].get());  // not the transform
    // The recursion goes as deep as the object tree, which the depth limit on parsed JSON also
    // bounds.
    for (const auto& child : root.Children()) CollectComponents(*child, out);
}

}  // namespace

// What the loader keeps between loads. A Load writes new assets and templates straight into it and
// removes them again if it does not commit.
struct ContentLoader::State {
    // One scene of the build list. `path` has no ".json" ending, which BuildScene adds; `name` is
    // its last part and is unique in the list.
    struct SceneEntry {
        std::string path;
        std::string name;
    };
    // Held through a unique_ptr in the map, so the address of `roots` stays the same when the
    // finished entry moves into the cache; LoadingFile::roots points at it.
    struct TemplateEntry {
        std::vector<std::unique_ptr<Object>> roots;  // exactly one: the template's root
    };

    explicit State(std::shared_ptr<const ContentFiles> source) : files(std::move(source)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Templates go first, while the assets their components may use still exist. Assets can refer
    // to each other in a circle through shared pointers, and clearing the map alone would leave
    // such a circle alive, so each one drops its references before the map is cleared.
    ~State() {
        templates.clear();
        for (auto& [path, asset] : assets) ReleaseAssetReferences(*asset);
        assets.clear();
    }

    std::shared_ptr<const ContentFiles> files;
    bool buildListLoaded = false;
    std::vector<SceneEntry> scenes;
    // Keyed by the path as references write it, without the "assets/" folder and the ".json"
    // ending: "enemies/bat" stands for "assets/enemies/bat.json". The templates map uses the same
    // form for its own folder.
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets;
    std::unordered_map<std::string, std::unique_ptr<TemplateEntry>> templates;
    /// Scene files as read once, by build index: a scene loaded again (every return to the map) builds
    /// its objects without reading and parsing its file anew. Content does not change during a run.
    std::unordered_map<int, std::shared_ptr<const json>> sceneDocuments;
    // True while a Load exists. Guard checks it and refuses a second load, since two would share
    // the caches and the inner one would clear the flag on its way out.
    bool busy = false;
};

namespace {

/// One load (a scene, an asset, a template or the build list): the files it reads, the references it
/// still has to set, and what it loaded first, so that a failure can take it all back.
class Load final : public ReadContext {
public:
    // Sets the busy flag without checking it; Guard has to check before it makes a Load.
    explicit Load(ContentLoader::State& state) : m_state(state) { m_state.busy = true; }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;
    // Queued functions hold slots and references into the objects being built, so they go first,
    // then scene roots that nobody took. Without a commit, the new templates and then the new
    // assets leave the caches, so a later load reads them afresh instead of finding half-set ones.
    // The busy flag falls last, when the state is whole again.
    ~Load() override {
        m_queue.clear();
        m_sceneRoots.clear();
        if (!m_committed) {
            for (const std::string& path : m_newTemplates) m_state.templates.erase(path);
            for (const std::string& path : m_newAssets) {
                auto it = m_state.assets.find(path);
                // A path can be listed without a cache entry to undo; it is passed over.
                if (it == m_state.assets.end()) continue;
                // Done before the erase so that new assets that point at each other in a circle
                // are freed, as in the destructor of State.
                ReleaseAssetReferences(*it->second);
                m_state.assets.erase(it);
            }
        }
        m_state.busy = false;
    }

    // ReadContext
    void PushKey(std::string_view key) override { m_path.push_back("/" + EscapeJsonPointer(key)); }
    void PushIndex(std::size_t index) override { m_path.push_back("/" + std::to_string(index)); }
    void Pop() noexcept override {
        // Harmless on an empty path, so a pop that comes after the path was reset cannot fail.
        if (!m_path.empty()) m_path.pop_back();
    }
    [[nodiscard]] std::string Where() const override { return Where(Here()); }
    void DeferAsset(const json& reference, AssetSlot slot) override;
    void DeferReference(const json& reference, ReferenceSlot slot) override;
    void DeferCalls(const json& calls, PersistentCallList& list) override;

    /// Reads a scene file; its roots wait in the load until TakeSceneRoots.
    /// Builds the scene's objects from its file: from `document` when it holds the file as read before,
    /// else from `text`, leaving the parsed file in `document`.
    void ReadSceneFile(std::string display, std::string_view text, std::shared_ptr<const json>& document);
    /// Reads build.json into `scenes`.
    void ReadBuildList(std::string display, std::string_view text,
                       std::vector<ContentLoader::State::SceneEntry>& scenes);
    /// The shared asset at `path`, read now if this run has not read it yet.
    std::shared_ptr<Asset> AssetAt(const std::string& path);
    /// The root of the template at `path`, read now if this run has not read it yet.
    Object& TemplateAt(const std::string& path);
    /// Sets every queued reference; what that loads queues more, until nothing is left.
    void RunQueued();
    /// Keeps what was loaded and runs OnValidate once on every new asset and component.
    void Commit();
    // Call it after Commit, which walks the roots to validate their components; once taken, they
    // belong to the caller.
    [[nodiscard]] std::vector<std::unique_ptr<Object>> TakeSceneRoots() { return std::move(m_sceneRoots); }

private:
    // A place in the content: a file and the path inside it. Queued work carries one, so an error
    // found later still names the line of content that caused it.
    struct Location {
        LoadingFile* file = nullptr;
        std::vector<std::string> path;
    };

    [[nodiscard]] Location Here() const { return {m_file, m_path}; }
    // Replaces the current place altogether. Code that enters another file saves Here() first and
    // enters it again afterwards, or the guards still open in the outer file would pop parts of
    // the wrong path.
    void Enter(Location location) {
        m_file = location.file;
        m_path = std::move(location.path);
    }
    /// "content/scenes/level-1.json: /objects/3" ("" outside any file).
    [[nodiscard]] static std::string Place(const Location& location) {
        if (location.file == nullptr) return {};
        std::string out = location.file->display;
        if (!location.path.empty()) {
            out += ": ";
            for (const std::string& part : location.path) out += part;
        }
        return out;
    }
    /// The prefix of a message about the value at `location`.
    [[nodiscard]] static std::string Where(const Location& location) {
        return location.file == nullptr ? std::string() : Place(location) + ": ";
    }
    // Stores work together with the current place; RunQueued restores that place before it calls
    // the function.
    void Queue(std::function<void()> fn) { m_queue.emplace_back(Here(), std::move(fn)); }

    // Creates the record but does not make it the current file; the caller does that by setting
    // m_file or through Enter.
    LoadingFile& NewFile(std::string display, FileKind kind) {
        m_files.push_back(std::make_unique<LoadingFile>());
        m_files.back()->display = std::move(display);
        m_files.back()->kind = kind;
        return *m_files.back();
    }
    const json& Parse(std::string_view text);
    /// Reads a file or fails at the current place with what is missing.
    std::string ReadFile(const std::string& relative, std::string_view what, const std::string& path);

    std::unique_ptr<Object> BuildObject(const json& node);
    void ReadTransform(const json& node, Transform& transform);
    void AddComponent(const json& node, Object& object);

    ParsedReference ParseReference(const json& node, bool allowComponent);
    std::string ParseAssetReference(const json& node);
    Object& ResolveObject(const LoadingFile& file, const ParsedReference& reference);
    Object& FindObject(const LoadingFile& file, const std::string& path);
    /// The objects of `list` (the roots of a file or the children of `owner`) named `name`, in list order.
    /// The index is made on the first question about a list: references are set once a file's objects
    /// all exist, and a path through a parent of thousands of children must not read them all each time.
    const std::vector<Object*>& Named(const void* owner, const std::vector<std::unique_ptr<Object>>& list,
                                      std::string_view name);
    Component& FindNamedComponent(Object& object, const std::string& name, const std::string& where);
    CallArgument ReadArgument(const json& node, const MethodBinding& method, const std::string& what,
                              const LoadingFile& file);

    ContentLoader::State& m_state;
    // Parsed documents live as long as the load, because queued calls keep pointers to their
    // "argument" values. Each has its own allocation, so references from Parse survive growth of
    // the vector.
    std::vector<std::unique_ptr<json>> m_documents;
    // Held by pointer so that a LoadingFile keeps its address when more files are added; locations
    // and queued functions store that address.
    std::vector<std::unique_ptr<LoadingFile>> m_files;
    LoadingFile* m_file = nullptr;
    std::vector<std::string> m_path;
    // Worked through first in, first out by RunQueued, and may grow while it is being worked
    // through.
    std::vector<std::pair<Location, std::function<void()>>> m_queue;
    // The cache keys this load added, for the rollback in the destructor and for validation in
    // Commit. m_newTemplates does the same for templates.
    std::vector<std::string> m_newAssets;
    std::vector<std::string> m_newTemplates;
    std::vector<std::unique_ptr<Object>> m_sceneRoots;
    // Name index per list of siblings, keyed by the address of the root list or of the parent
    // object. The inner keys are views of the objects' names, so names and lists must stay as they
    // are while the load resolves references.
    std::unordered_map<const void*, std::unordered_map<std::string_view, std::vector<Object*>>> m_names;
    bool m_committed = false;
};

// Parses `text` within the depth limit and keeps the document for the rest of the load. A parse
// error is reported at the current place, so the file has to be entered before this is called.
const json& Load::Parse(std::string_view text) {
    auto document = std::make_unique<json>();
    if (std::string error = ReadJson(text, kMaxDepth, *document); !error.empty()) Fail(error);
    m_documents.push_back(std::move(document));
    return *m_documents.back();
}

// `relative` is the file to open, while `path` is what the content wrote. AssetAt and TemplateAt
// call this before entering the new file, so a missing file is reported at the reference that
// asked for it.
std::string Load::ReadFile(const std::string& relative, std::string_view what, const std::string& path) {
    std::string text;
    std::string error;
    if (!m_state.files->Read(relative, text, error))
        Fail("no " + std::string(what) + " \"" + path + "\" (" + m_state.files->DisplayName(relative) + ": " +
             error + ")");
    return text;
}

void Load::ReadBuildList(std::string display, std::string_view text,
                         std::vector<ContentLoader::State::SceneEntry>& scenes) {
    // Makes the build list the current file before parsing, so that a syntax error already carries
    // its name.
    m_file = &NewFile(std::move(display), FileKind::BuildList);
    const json& document = Parse(text);
    if (!document.is_object())
        Fail("expected an object {\"scenes\": [...]}, got " + detail::JsonKind(document));
    // Unknown members are errors rather than ignored, so a misspelt key shows up at its own place
    // in the file.
    for (const auto& item : document.items())
        if (item.key() != "scenes") {
            detail::PathGuard guard(*this, item.key());
            Fail("the build list has no member \"" + item.key() + "\"");
        }
    if (!document.contains("scenes")) Fail("the build list needs \"scenes\"");
    detail::PathGuard guard(*this, "scenes");
    const json& list = document.at("scenes");
    if (!list.is_array()) Fail("expected a list of scene paths, got " + detail::JsonKind(list));
    if (list.empty()) Fail("the build list has no scenes");
    // Collected apart and handed over at the end, so `scenes` keeps its old content if an entry is
    // refused.
    std::vector<ContentLoader::State::SceneEntry> read;
    for (std::size_t i = 0; i < list.size(); ++i) {
        detail::PathGuard at(*this, i);
        std::string path;
        detail::ReadLeaf(*this, list.at(i), path);
        if (auto bad = BadContentPath(path)) Fail("bad scene path \"" + path + "\": " + *bad);
        std::string name = BaseName(path);
        // Names are compared by last part only: after "forest/intro", the entry "cave/intro" is
        // refused, and the message points to /scenes/0. The scan over earlier entries also finds
        // exact repeats of a path.
        for (std::size_t j = 0; j < read.size(); ++j)
            if (read[j].name == name)
                Fail("a second scene named \"" + name + "\" (the first is /scenes/" + std::to_string(j) +
                     ")");
        read.push_back({std::move(path), std::move(name)});
    }
    scenes = std::move(read);
}

// `parsed` must stay alive until RunQueued is done: unlike documents from Parse, a scene's
// document is not kept in m_documents, and queued calls point into it.
void Load::ReadSceneFile(std::string display, std::string_view text, std::shared_ptr<const json>& parsed) {
    LoadingFile& file = NewFile(std::move(display), FileKind::Scene);
    // The root list is still empty here. Object paths are looked up in it only once RunQueued
    // starts, when all roots have been added.
    file.roots = &m_sceneRoots;
    m_file = &file;
    m_path.clear();
    // A document from an earlier build makes `text` unused, which is why BuildScene may pass an
    // empty one. The fresh document is handed to `parsed` before the scene is checked, so the
    // caller must keep it only after success.
    if (!parsed) {
        auto read = std::make_shared<json>();
        if (std::string error = ReadJson(text, kMaxDepth, *read); !error.empty()) Fail(error);
        parsed = std::move(read);
    }
    const json& document = *parsed;
    if (!document.is_object())
        Fail("expected a scene {\"objects\": [...]}, got " + detail::JsonKind(document));
    for (const auto& item : document.items())
        if (item.key() != "objects") {
            detail::PathGuard guard(*this, item.key());
            Fail("a scene file has no member \"" + item.key() + "\"");
        }
    if (!document.contains("objects")) Fail("a scene file needs \"objects\"");
    detail::PathGuard guard(*this, "objects");
    const json& objects = document.at("objects");
    const std::size_t count = detail::ArraySize(*this, objects);
    for (std::size_t i = 0; i < count; ++i) {
        detail::PathGuard at(*this, i);
        m_sceneRoots.push_back(BuildObject(objects.at(i)));
    }
}

// Returns the cached instance or reads the file. Field references are only queued here, so they
// are not yet set when this returns; the caller's RunQueued sets them.
std::shared_ptr<Asset> Load::AssetAt(const std::string& path) {
    if (auto it = m_state.assets.find(path); it != m_state.assets.end()) return it->second;
    const std::string relative = "assets/" + path + ".json";
    const std::string text = ReadFile(relative, "asset", path);
    // The place of the reference, restored on both the normal and the error path.
    const Location outer = Here();
    LoadingFile& file = NewFile(m_state.files->DisplayName(relative), FileKind::Asset);
    Enter({&file, {}});
    std::shared_ptr<Asset> asset;
    try {
        const json& document = Parse(text);
        if (!document.is_object())
            Fail("expected an asset {\"type\": ..., fields}, got " + detail::JsonKind(document));
        if (!document.contains("type")) Fail("an asset needs a \"type\"");
        const ClassInfo* info = nullptr;
        {
            detail::PathGuard guard(*this, "type");
            std::string type;
            detail::ReadLeaf(*this, document.at("type"), type);
            // The "type" guard stays open for these checks, so each of their messages points at
            // /type. The class must be registered, be an asset class and have a create function.
            info = ContentRegistry::Instance().Find(type);
            if (info == nullptr) Fail("unknown type \"" + type + "\"");
            if (info->kind != ClassKind::Asset) Fail("\"" + type + "\" is not an asset class");
            if (info->createAsset == nullptr) Fail("\"" + type + "\" cannot be created (it is abstract)");
        }
        // The file name serves as the default: "enemies/bat" is named "bat" unless the file gives
        // a "name".
        std::string name = BaseName(path);
        if (document.contains("name")) {
            detail::PathGuard guard(*this, "name");
            detail::ReadLeaf(*this, document.at("name"), name);
        }
        asset = info->createAsset();
        asset->SetName(std::move(name));
        asset->SetPath(path);
        // In the cache before its fields are read, so assets that refer back to it get this instance.
        m_state.assets[path] = asset;
        // Listed before the fields are read, so that an asset whose fields fail is removed from
        // the cache by the destructor of Load.
        m_newAssets.push_back(path);
        // "type" and "name" are named to the reader because they were handled above and are not
        // fields of the class.
        FieldReader reader(*this, document, info->name, {"type", "name"});
        info->read(dynamic_cast<void*>(asset.get()), reader);
        reader.Finish();
    } catch (const ContentError& e) {
        // The message already names the faulty file and place; the place of the reference is
        // appended to it. Field references are queued instead of followed here, so the suffix
        // names the direct referrer and not a whole chain. An asset asked for from outside any
        // file has no referrer, and its error passes on unchanged.
        Enter(outer);
        if (outer.file == nullptr) throw;
        throw ContentError(std::string(e.what()) + " (referred to from " + Place(outer) + ")");
    }
    Enter(outer);
    return asset;
}

// Same pattern as AssetAt: look in the cache, read, enter the file, build, restore the place. The
// returned object belongs to the cache and stays there after a commit.
Object& Load::TemplateAt(const std::string& path) {
    if (auto it = m_state.templates.find(path); it != m_state.templates.end())
        return *it->second->roots.front();
    const std::string relative = "templates/" + path + ".json";
    const std::string text = ReadFile(relative, "template", path);
    const Location outer = Here();
    LoadingFile& file = NewFile(m_state.files->DisplayName(relative), FileKind::Template);
    auto entry = std::make_unique<ContentLoader::State::TemplateEntry>();
    // Set before building, because references met in BuildObject are queued with a pointer to this
    // file and later look up their paths in its roots.
    file.roots = &entry->roots;
    Enter({&file, {}});
    try {
        const json& document = Parse(text);
        // The whole document is one object, so the root list gets a single entry and paths inside
        // the template start with that root's name.
        entry->roots.push_back(BuildObject(document));
    } catch (const ContentError& e) {
        Enter(outer);
        if (outer.file == nullptr) throw;
        throw ContentError(std::string(e.what()) + " (referred to from " + Place(outer) + ")");
    }
    Enter(outer);
    Object& root = *entry->roots.front();
    // Cached after building, unlike an asset. That is early enough for a template that refers to
    // itself, since its references wait in the queue until the entry is here.
    m_state.templates[path] = std::move(entry);
    m_newTemplates.push_back(path);
    return root;
}

// Builds an object and its subtree, depth first. Properties, transform and components come before
// the children, whatever their order in the file. References in components are queued, because the
// objects they name may not exist yet.
std::unique_ptr<Object> Load::BuildObject(const json& node) {
    if (!node.is_object()) Fail("expected an object, got " + detail::JsonKind(node));
    static constexpr std::string_view kMembers[] = {"name",      "tag",        "layer",   "active",
                                                    "transform", "components", "children"};
    // Checks all member names before anything is made, so a misspelt member is reported ahead of
    // errors in the values.
    for (const auto& item : node.items()) {
        bool known = false;
        for (std::string_view member : kMembers) known = known || member == item.key();
        if (!known) {
            detail::PathGuard guard(*this, item.key());
            Fail("an object has no member \"" + item.key() + "\"");
        }
    }
    if (!node.contains("name")) Fail("an object needs a \"name\"");
    std::string name;
    {
        detail::PathGuard guard(*this, "name");
        detail::ReadLeaf(*this, node.at("name"), name);
    }
    std::unique_ptr<Object> object = Object::Make(std::move(name));
    if (node.contains("tag")) {
        detail::PathGuard guard(*this, "tag");
        std::string tag;
        detail::ReadLeaf(*this, node.at("tag"), tag);
        object->SetTag(std::move(tag));
    }
    if (node.contains("layer")) {
        detail::PathGuard guard(*this, "layer");
        int layer = 0;
        detail::ReadLeaf(*this, node.at("layer"), layer);
        // Both ends are valid: 0 and 31 pass, while -1 and 32 are refused with the value in the
        // message.
        if (layer < 0 || layer > kMaxLayer)
            Fail("a layer is 0 to " + std::to_string(kMaxLayer) + ", got " + std::to_string(layer));
        object->SetLayer(layer);
    }
    if (node.contains("active")) {
        detail::PathGuard guard(*this, "active");
        bool active = true;
        detail::ReadLeaf(*this, node.at("active"), active);
        object->SetActive(active);  // the object is in no live scene: nothing wakes
    }
    if (node.contains("transform")) {
        detail::PathGuard guard(*this, "transform");
        ReadTransform(node.at("transform"), object->GetTransform());
    }
    if (node.contains("components")) {
        detail::PathGuard guard(*this, "components");
        const json& list = node.at("components");
        const std::size_t count = detail::ArraySize(*this, list);
        for (std::size_t i = 0; i < count; ++i) {
            detail::PathGuard at(*this, i);
            AddComponent(list.at(i), *object);
        }
    }
    if (node.contains("children")) {
        detail::PathGuard guard(*this, "children");
        const json& list = node.at("children");
        const std::size_t count = detail::ArraySize(*this, list);
        for (std::size_t i = 0; i < count; ++i) {
            detail::PathGuard at(*this, i);
            object->AddChild(BuildObject(list.at(i)));
        }
    }
    return object;
}

// Members that are left out keep the transform's present values. All three are local, relative to
// the parent.
void Load::ReadTransform(const json& node, Transform& transform) {
    if (!node.is_object())
        Fail("expected a transform {\"position\", \"rotation\", \"scale\"}, got " + detail::JsonKind(node));
    for (const auto& item : node.items()) {
        detail::PathGuard guard(*this, item.key());
        const json& value = item.value();
        if (item.key() == "position") {
            Vector3 position;
            detail::ReadLeaf(*this, value, position);
            transform.SetLocalPosition(position);
        } else if (item.key() == "rotation") {
            Quaternion rotation;
            detail::ReadLeaf(*this, value, rotation);
            transform.SetLocalRotation(rotation);
        } else if (item.key() == "scale") {
            // A single number scales evenly: 2 becomes (2, 2, 2). Otherwise the value is read as a
            // vector.
            Vector3 scale = Vector3::One();
            if (value.is_number()) {
                float uniform = 1.0f;
                detail::ReadLeaf(*this, value, uniform);
                scale = {uniform, uniform, uniform};
            } else {
                detail::ReadLeaf(*this, value, scale);
                // Two numbers give only x and y, and z is set to 1 so that it does not flatten the
                // object: [2, 3] becomes (2, 3, 1).
                if (value.is_array() && value.size() == 2) scale.z = 1.0f;
            }
            transform.SetLocalScale(scale);
        } else {
            Fail("a transform has no member \"" + item.key() + "\"");
        }
    }
}

// Creates a component of the named class on `object` and reads its fields into it. The class
// checks run first, so a refused type adds nothing to the object.
void Load::AddComponent(const json& node, Object& object) {
    if (!node.is_object())
        Fail("expected a component {\"type\": ..., fields}, got " + detail::JsonKind(node));
    if (!node.contains("type")) Fail("a component needs a \"type\"");
    const ClassInfo* info = nullptr;
    {
        detail::PathGuard guard(*this, "type");
        std::string type;
        detail::ReadLeaf(*this, node.at("type"), type);
        info = ContentRegistry::Instance().Find(type);
        if (info == nullptr) Fail("unknown type \"" + type + "\"");
        if (info->kind != ClassKind::Component) Fail("\"" + type + "\" is not a component class");
        // A "transform" member fills in the one transform an object has; a second one through
        // "components" is refused.
        if (info->type == typeid(Transform))
            Fail("every object has its transform; set it with \"transform\"");
        if (info->createComponent == nullptr) Fail("\"" + type + "\" cannot be created (it is abstract)");
    }
    bool enabled = true;
    if (node.contains("enabled")) {
        detail::PathGuard guard(*this, "enabled");
        detail::ReadLeaf(*this, node.at("enabled"), enabled);
    }
    // The component joins its object before its fields are read, and the enabled state is set
    // before them too. If a field then fails, the object is dropped along with the load.
    Component& component = object.AddComponent(info->createComponent());
    component.SetEnabled(enabled);
    FieldReader reader(*this, node, info->name, {"type", "enabled"});
    info->read(dynamic_cast<void*>(&component), reader);
    reader.Finish();
}

// Checks the form and returns the path without loading anything. Someone who wrote an object
// reference in an asset's place gets a message that says so.
std::string Load::ParseAssetReference(const json& node) {
    if (!node.is_object() || !node.contains("asset")) {
        if (node.is_object() && (node.contains("object") || node.contains("template")))
            Fail("expected an asset reference {\"asset\": path}, got an object reference");
        Fail("expected an asset reference {\"asset\": path}, got " + detail::JsonKind(node));
    }
    for (const auto& item : node.items())
        if (item.key() != "asset") {
            detail::PathGuard guard(*this, item.key());
            Fail("an asset reference has no member \"" + item.key() + "\"");
        }
    detail::PathGuard guard(*this, "asset");
    std::string path;
    detail::ReadLeaf(*this, node.at("asset"), path);
    if (auto bad = BadContentPath(path)) Fail("bad asset path \"" + path + "\": " + *bad);
    return path;
}

// Checks the form of an object, component or template reference without resolving it. It needs a
// current file, because the kind of file decides whether an object path is allowed.
ParsedReference Load::ParseReference(const json& node, bool allowComponent) {
    if (!node.is_object())
        Fail("expected a reference {\"object\": path} or {\"template\": path}, got " +
             detail::JsonKind(node));
    if (node.contains("asset")) Fail("expected an object or component reference, got an asset reference");
    const bool hasObject = node.contains("object");
    const bool hasTemplate = node.contains("template");
    // Equal flags mean that both keys are there or neither is; both cases are refused.
    if (hasObject == hasTemplate) Fail("a reference has one of \"object\" and \"template\"");
    for (const auto& item : node.items())
        if (item.key() != "object" && item.key() != "template" && item.key() != "component") {
            detail::PathGuard guard(*this, item.key());
            Fail("a reference has no member \"" + item.key() + "\"");
        }
    ParsedReference reference;
    reference.isTemplate = hasTemplate;
    {
        const char* key = hasTemplate ? "template" : "object";
        detail::PathGuard guard(*this, key);
        detail::ReadLeaf(*this, node.at(key), reference.path);
        if (hasTemplate) {
            if (auto bad = BadContentPath(reference.path))
                Fail("bad template path \"" + reference.path + "\": " + *bad);
        } else {
            // An object path is looked up in the referring file, and an asset file has no objects.
            // A template path names a file of its own, so it works from anywhere.
            if (m_file->kind == FileKind::Asset)
                Fail("an asset has no objects to refer to (use {\"template\": path})");
            if (reference.path.empty()) Fail("the object path is empty");
        }
    }
    // An absent "component" leaves the optional empty, which lets the slot or method pick a
    // fitting component itself.
    if (node.contains("component")) {
        detail::PathGuard guard(*this, "component");
        if (!allowComponent) Fail("a reference to an object takes no \"component\"");
        std::string component;
        detail::ReadLeaf(*this, node.at("component"), component);
        reference.component = std::move(component);
    }
    return reference;
}

const std::vector<Object*>& Load::Named(const void* owner, const std::vector<std::unique_ptr<Object>>& list,
                                        std::string_view name) {
    // try_emplace makes the index only if this owner has none, so a list is walked once per load
    // however many paths pass through it.
    auto [index, fresh] = m_names.try_emplace(owner);
    if (fresh)
        for (const auto& object : list) index->second[object->Name()].push_back(object.get());
    // A shared empty list, so that a name without a match can also be returned by reference.
    static const std::vector<Object*> kNone;
    auto found = index->second.find(name);
    return found == index->second.end() ? kNone : found->second;
}

// Follows the path level by level, keeping every object that matches so far, and demands one match
// at the end. With two roots named "Enemy" of which one has a child "Gun", "Enemy/Gun" is found,
// while "Enemy" alone is ambiguous.
Object& Load::FindObject(const LoadingFile& file, const std::string& path) {
    const char* where =
        file.kind == FileKind::Template ? "in this template (paths start at its root)" : "in this scene";
    std::vector<Object*> matches;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const auto slash = path.find('/', start);
        const std::string_view name = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        std::vector<Object*> next;
        // The first part is sought among the file's roots, later parts among the children of all
        // matches so far.
        if (first) {
            if (file.roots != nullptr) next = Named(file.roots, *file.roots, name);
        } else {
            for (Object* parent : matches) {
                const std::vector<Object*>& named = Named(parent, parent->Children(), name);
                next.insert(next.end(), named.begin(), named.end());
            }
        }
        matches = std::move(next);
        first = false;
        // Stops early when a level has no match, or after the last part; `matches` then holds the
        // final answer.
        if (matches.empty() || slash == std::string::npos) break;
        start = slash + 1;
    }
    if (matches.empty()) Fail("no object \"" + path + "\" " + where);
    if (matches.size() > 1)
        Fail("the object path \"" + path + "\" is ambiguous: " + std::to_string(matches.size()) +
             " objects match");
    return *matches.front();
}

Object& Load::ResolveObject(const LoadingFile& file, const ParsedReference& reference) {
    return reference.isTemplate ? TemplateAt(reference.path) : FindObject(file, reference.path);
}

// Returns the first component, in the object's order, that is an instance of the named class.
// `where` describes the object for the message.
Component& Load::FindNamedComponent(Object& object, const std::string& name, const std::string& where) {
    const ClassInfo* info = ContentRegistry::Instance().Find(name);
    if (info == nullptr || info->kind != ClassKind::Component) Fail("unknown component \"" + name + "\"");
    for (const auto& component : object.Components())
        if (info->isInstance(*component)) return *component;
    Fail("no " + name + " on " + where);
}

// The reference is checked now, while its place is current, but the asset is loaded later. Reading
// it here would nest file reads as deep as assets refer to one another.
void Load::DeferAsset(const json& reference, AssetSlot slot) {
    std::string path = ParseAssetReference(reference);
    Queue([this, path = std::move(path), slot = std::move(slot)] {
        std::shared_ptr<Asset> asset = AssetAt(path);
        // A refused assignment means that the asset has another class than the slot wants; the
        // message names both. typeid on the reference gives the asset's actual class.
        if (!slot.assign(asset)) {
            const Asset& loaded = *asset;
            Fail("the asset \"" + path + "\" is a " + ContentRegistry::Instance().NameOf(typeid(loaded)) +
                 ", not a " + ContentRegistry::Instance().NameOf(*slot.assetClass));
        }
    });
}

void Load::DeferReference(const json& reference, ReferenceSlot slot) {
    // A slot without a component class takes an object, so "component" is refused for it.
    ParsedReference parsed = ParseReference(reference, slot.componentClass != nullptr);
    // Kept for the lookup, as the object path belongs to the file that holds the reference.
    LoadingFile* file = m_file;
    Queue([this, file, parsed = std::move(parsed), slot = std::move(slot)] {
        Object& target = ResolveObject(*file, parsed);
        const std::string where = (parsed.isTemplate ? "template \"" : "object \"") + parsed.path + "\"";
        Component* named = parsed.component ? &FindNamedComponent(target, *parsed.component, where) : nullptr;
        // `named` is null when the reference names no component. The two messages below separate a
        // named component of the wrong class from an object that has no fitting one.
        if (slot.assign(target, named)) return;
        const std::string wanted = ContentRegistry::Instance().NameOf(*slot.componentClass);
        if (named != nullptr) Fail(*parsed.component + " is not a " + wanted);
        Fail("no " + wanted + " on " + where);
    });
}

// Checks the form of each call at once and queues the lookup of its target, method and argument.
// `list` is held by reference and must outlive the queue. As the queue runs in order, the calls
// end up in `list` in file order.
void Load::DeferCalls(const json& calls, PersistentCallList& list) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        detail::PathGuard at(*this, i);
        const json& call = calls.at(i);
        if (!call.is_object())
            Fail("expected a call {\"object\", \"component\", \"method\", \"argument\"}, got " +
                 detail::JsonKind(call));
        for (const auto& item : call.items())
            if (item.key() != "object" && item.key() != "component" && item.key() != "method" &&
                item.key() != "argument") {
                detail::PathGuard guard(*this, item.key());
                Fail("a call has no member \"" + item.key() + "\"");
            }
        if (m_file->kind == FileKind::Asset) Fail("an asset has no objects to call");
        if (!call.contains("object")) Fail("a call needs an \"object\"");
        if (!call.contains("method")) Fail("a call needs a \"method\"");
        std::string objectPath;
        std::optional<std::string> componentName;
        std::string method;
        {
            detail::PathGuard guard(*this, "object");
            detail::ReadLeaf(*this, call.at("object"), objectPath);
            if (objectPath.empty()) Fail("the object path is empty");
        }
        if (call.contains("component")) {
            detail::PathGuard guard(*this, "component");
            componentName.emplace();
            detail::ReadLeaf(*this, call.at("component"), *componentName);
        }
        {
            detail::PathGuard guard(*this, "method");
            detail::ReadLeaf(*this, call.at("method"), method);
        }
        // Points into the parsed document instead of copying; the document lives until the queue
        // has run.
        const json* argument = call.contains("argument") ? &call.at("argument") : nullptr;
        LoadingFile* file = m_file;
        Queue([this, file, objectPath = std::move(objectPath), componentName = std::move(componentName),
               method = std::move(method), argument, &list] {
            Object& object = FindObject(*file, objectPath);
            Component* component =
                componentName ? &FindNamedComponent(object, *componentName, "object \"" + objectPath + "\"")
                              : nullptr;
            // Without a "component" the method is looked for on the object itself.
            Tracked& target = component != nullptr ? static_cast<Tracked&>(*component) : object;
            const std::string targetName =
                component != nullptr ? *componentName : "object \"" + objectPath + "\"";
            auto binding = PersistentCall::FindMethod(target, method);
            if (!binding) {
                std::string names;
                // Lists the methods the target does expose, so that a misspelt name can be
                // corrected from the message.
                for (const std::string& name : PersistentCall::MethodNames(target))
                    names += (names.empty() ? "" : ", ") + name;
                detail::PathGuard guard(*this, "method");
                Fail(targetName + " has no method \"" + method + "\"" +
                     (names.empty() ? " (it exposes none)" : " (it has " + names + ")"));
            }
            const std::string what = targetName + "." + method;
            CallArgument value;
            bool runtime = false;
            if (argument != nullptr) {
                detail::PathGuard guard(*this, "argument");
                if (binding->parameter == ArgumentKind::None) Fail(what + " takes no argument");
                value = ReadArgument(*argument, *binding, what, *file);
            } else if (binding->parameter != ArgumentKind::None) {
                // A call without an "argument" can still feed a method that takes one, if the list
                // supplies a value of exactly that kind when it is invoked. A list that supplies
                // an Int cannot feed a Float method; that call needs a written argument.
                if (list.RuntimeValue() != binding->parameter)
                    Fail(what + " takes " + std::string(Article(binding->parameter)) + " " +
                         std::string(ToString(binding->parameter)) + "; give it an \"argument\"");
                runtime = true;
            }
            // Added as the last step, so a call that fails any check above never enters the list.
            list.Add(PersistentCall(Ref<Object>(&object), Ref<Component>(component), std::move(binding),
                                    std::move(value), runtime));
        });
    }
}

// Reads the argument as the kind the method takes. It runs from the queue, so it may load assets
// and templates directly; their own references are queued behind it.
CallArgument Load::ReadArgument(const json& node, const MethodBinding& method, const std::string& what,
                                const LoadingFile& file) {
    switch (method.parameter) {
        case ArgumentKind::Bool: {
            bool value = false;
            detail::ReadLeaf(*this, node, value);
            return value;
        }
        case ArgumentKind::Int: {
            int value = 0;
            detail::ReadLeaf(*this, node, value);
            return value;
        }
        case ArgumentKind::Float: {
            float value = 0.0f;
            detail::ReadLeaf(*this, node, value);
            return value;
        }
        case ArgumentKind::String: {
            std::string value;
            detail::ReadLeaf(*this, node, value);
            return value;
        }
        case ArgumentKind::Asset: {
            // An explicit null is a valid argument and passes an empty asset; the object and
            // component kinds treat null the same way.
            if (node.is_null()) return std::shared_ptr<Asset>();
            const std::string path = ParseAssetReference(node);
            std::shared_ptr<Asset> asset = AssetAt(path);
            const Asset& loaded = *asset;
            if (!method.acceptsAsset(loaded))
                Fail(what + " takes a " + ContentRegistry::Instance().NameOf(*method.parameterClass) +
                     "; the asset \"" + path + "\" is a " +
                     ContentRegistry::Instance().NameOf(typeid(loaded)));
            return asset;
        }
        case ArgumentKind::Object: {
            if (node.is_null()) return Ref<Object>();
            const ParsedReference reference = ParseReference(node, false);
            return Ref<Object>(&ResolveObject(file, reference));
        }
        case ArgumentKind::Component: {
            if (node.is_null()) return Ref<Component>();
            const ParsedReference reference = ParseReference(node, true);
            Object& object = ResolveObject(file, reference);
            const std::string where =
                (reference.isTemplate ? "template \"" : "object \"") + reference.path + "\"";
            const std::string wanted = ContentRegistry::Instance().NameOf(*method.parameterClass);
            // A named component has to fit the parameter. Without a name, the first component of
            // the object that fits is taken.
            if (reference.component) {
                Component& named = FindNamedComponent(object, *reference.component, where);
                if (!method.acceptsComponent(named))
                    Fail(what + " takes a " + wanted + ", not a " + *reference.component);
                return Ref<Component>(&named);
            }
            for (const auto& component : object.Components())
                if (method.acceptsComponent(*component)) return Ref<Component>(component.get());
            Fail("no " + wanted + " on " + where);
        }
        case ArgumentKind::None:
            break;
    }
    // Reached for a method without a parameter. Fail throws, so no value has to be returned.
    Fail(what + " takes no argument");
}

void Load::RunQueued() {
    // Counts by index and asks for the size anew each time, because functions append to the queue
    // while it runs. It ends even when files refer to each other in a circle: a path already in
    // the cache is not read again, so it queues nothing new.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        // Place and function are moved out before the call, as an append may reallocate the vector
        // and move the running entry.
        Location location = m_queue[i].first;
        std::function<void()> fn = std::move(m_queue[i].second);
        Enter(std::move(location));
        fn();
    }
    m_queue.clear();
    // Leaves the last file, so later messages do not carry its place.
    Enter({});
}

void Load::Commit() {
    // Set before any OnValidate runs: from here on, the new assets and templates stay in the
    // caches whatever validation does.
    m_committed = true;
    // Assets and components are gathered before the first OnValidate call, assets as shared
    // pointers that keep them alive. Assets are validated first, so a component's OnValidate sees
    // assets that have already had theirs.
    std::vector<std::shared_ptr<Asset>> assets;
    for (const std::string& path : m_newAssets) assets.push_back(m_state.assets.at(path));
    std::vector<Component*> components;
    for (const std::string& path : m_newTemplates)
        CollectComponents(*m_state.templates.at(path)->roots.front(), components);
    for (const auto& root : m_sceneRoots) CollectComponents(*root, components);
    for (const auto& asset : assets)
        Guarded(nullptr, "OnValidate of asset " + asset->Path(), [&] { asset->OnValidate(); });
    for (Component* component : components)
        Guarded(component, "OnValidate", [&] { component->OnValidate(); });
}

// Runs one load; every failure, thrown or not, comes back as text. Messages quote names and bytes of
// the files as they are, so they are made printable here, where they leave the loader.
template <class F>
std::optional<std::string> Guard(ContentLoader::State& state, F&& fn) noexcept {
    // Checked before a Load is made, since its destructor would clear the flag of the load still
    // running.
    if (state.busy)
        return std::string("the content loader is already loading (a load was started from OnValidate)");
    try {
        // Lives only inside the try block, so the rollback is complete before a handler below
        // builds the message.
        Load load(state);
        fn(load);
        return std::nullopt;
    } catch (const ContentError& e) {
        // Making the text printable needs memory as well. Running out of it here must be caught,
        // because an exception that leaves a noexcept function ends the program.
        try {
            return PrintableText(e.what());
        } catch (const std::bad_alloc&) {
            return std::string("out of memory while loading content");
        }
    } catch (const std::bad_alloc&) {
        return std::string("out of memory while loading content");
    } catch (const std::exception& e) {
        return "content could not be loaded: " + PrintableText(e.what());
    } catch (...) {
        // Catches thrown values that are not derived from std::exception, which content classes
        // could throw while their fields are read.
        return std::string("content could not be loaded: unknown failure");
    }
}

}  // namespace

ContentLoader::ContentLoader(std::filesystem::path folder)
    : ContentLoader(std::make_shared<FolderContent>(std::move(folder))) {}

ContentLoader::ContentLoader(std::shared_ptr<const ContentFiles> files)
    : m_state(std::make_unique<State>(std::move(files))) {}

// Defined here because State is complete only in this file, and deleting it through the unique_ptr
// needs the full type.
ContentLoader::~ContentLoader() = default;

// The new list replaces the old one only after the whole file was read without error; after a
// failure, the earlier scenes and buildListLoaded are unchanged.
std::optional<std::string> ContentLoader::LoadBuildList() {
    std::vector<State::SceneEntry> scenes;
    auto error = Guard(*m_state, [&](Load& load) {
        std::string text;
        std::string reason;
        const std::string display = m_state->files->DisplayName("build.json");
        // No file has been entered yet, so the error is thrown directly with the file name written
        // into it.
        if (!m_state->files->Read("build.json", text, reason)) throw ContentError(display + ": " + reason);
        load.ReadBuildList(display, text, scenes);
        load.Commit();
    });
    if (error) return error;
    m_state->scenes = std::move(scenes);
    m_state->buildListLoaded = true;
    return std::nullopt;
}

// Stops at the first error. Class conflicts come first because later checks look classes up by
// name, and the build list comes before the scenes because it says which there are.
std::optional<std::string> ContentLoader::ValidateAll() {
    const auto& conflicts = ContentRegistry::Instance().Conflicts();
    if (!conflicts.empty()) return conflicts.front();
    if (!m_state->buildListLoaded)
        if (auto error = LoadBuildList()) return error;
    if (auto matrix = LoadLayerMatrix(); !matrix) return matrix.error;
    for (int i = 0; i < SceneCount(); ++i) {
        // Each scene is built completely, references included, into a Scene that is dropped right
        // away. The parsed scenes, assets and templates stay cached for later loads.
        Scene throwaway(SceneName(i), i);
        std::string error;
        if (!BuildScene(i, throwaway, error)) return error;
    }
    return std::nullopt;
}

// Runs outside Guard, so it neither checks nor sets the busy flag and changes no cache.
ContentResult<LayerMatrix> ContentLoader::LoadLayerMatrix() const {
    ContentResult<LayerMatrix> result;
    if (auto error = ReadLayerMatrix(*m_state->files, result.value)) result.error = std::move(*error);
    return result;
}

// Zero until LoadBuildList has succeeded; every build index is then outside the list.
int ContentLoader::SceneCount() const {
    return static_cast<int>(m_state->scenes.size());
}

std::string ContentLoader::SceneName(int buildIndex) const {
    // An index outside the list gives an empty string here and in ScenePath, not an error.
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return m_state->scenes[static_cast<std::size_t>(buildIndex)].name;
}

std::string ContentLoader::ScenePath(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return m_state->scenes[static_cast<std::size_t>(buildIndex)].path;
}

// Builds a scene of the build list into `scene`. The file is read only if no earlier build kept
// its document. On failure `error` is set and `scene` gets no objects.
bool ContentLoader::BuildScene(int buildIndex, Scene& scene, std::string& error) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        error = "build index " + std::to_string(buildIndex) + " is outside the build list (" +
                std::to_string(SceneCount()) + " scenes)";
        return false;
    }
    const std::string relative = m_state->scenes[static_cast<std::size_t>(buildIndex)].path + ".json";
    const std::string display = m_state->files->DisplayName(relative);
    std::shared_ptr<const json> document;
    if (auto kept = m_state->sceneDocuments.find(buildIndex); kept != m_state->sceneDocuments.end())
        document = kept->second;
    std::string text;
    if (!document) {
        std::string reason;
        // This failure arises outside Guard, so the message has to be made printable here.
        if (!m_state->files->Read(relative, text, reason)) {
            error = PrintableText(display + ": " + reason);
            return false;
        }
    }
    if (!BuildSceneText(text, display, document, scene, error)) return false;
    // Only a file that built is kept: one with a fault is read again, and fails again, at every try.
    m_state->sceneDocuments.emplace(buildIndex, std::move(document));
    return true;
}

// The document is local and dropped afterwards, so each call parses its text anew; assets and
// templates it brings in still go to the shared caches.
bool ContentLoader::BuildSceneFromText(std::string_view text, std::string_view fileName, Scene& scene,
                                       std::string& error) {
    std::shared_ptr<const json> document;
    return BuildSceneText(text, std::string(fileName), document, scene, error);
}

bool ContentLoader::BuildSceneText(std::string_view text, const std::string& displayName,
                                   std::shared_ptr<const json>& document, Scene& scene, std::string& error) {
    std::vector<std::unique_ptr<Object>> roots;
    auto failure = Guard(*m_state, [&](Load& load) {
        // The order is fixed: all objects must exist before references are resolved, references
        // must be set before validation, and Commit needs the roots still in the load.
        load.ReadSceneFile(displayName, text, document);
        load.RunQueued();
        load.Commit();
        roots = load.TakeSceneRoots();
    });
    if (failure) {
        error = std::move(*failure);
        return false;
    }
    // Done once the load is over: the scene is untouched by a failed load, and the busy flag is
    // down, so code that AddRoot sets off may load content itself.
    for (auto& root : roots) scene.AddRoot(std::move(root));
    return true;
}

ContentResult<std::shared_ptr<Asset>> ContentLoader::LoadAnyAsset(std::string_view path) {
    ContentResult<std::shared_ptr<Asset>> result;
    auto failure = Guard(*m_state, [&](Load& load) {
        const std::string wanted(path);
        if (auto bad = BadContentPath(wanted))
            throw ContentError("bad asset path \"" + wanted + "\": " + *bad);
        // Returns at once for a cached asset, leaving the queue empty. For a new one, the
        // references are set by RunQueued, so the value is not ready before that.
        result.value = load.AssetAt(wanted);
        load.RunQueued();
        load.Commit();
    });
    if (failure) {
        // The value may already be set when a later reference fails. That asset has been taken out
        // of the cache, so it is not handed out half-filled.
        result.value.reset();
        result.error = std::move(*failure);
    }
    return result;
}

// Gives a reference to the cached template root itself, not a copy; the loader still owns the
// object.
ContentResult<Ref<Object>> ContentLoader::LoadTemplate(std::string_view path) {
    ContentResult<Ref<Object>> result;
    auto failure = Guard(*m_state, [&](Load& load) {
        const std::string wanted(path);
        if (auto bad = BadContentPath(wanted))
            throw ContentError("bad template path \"" + wanted + "\": " + *bad);
        result.value = Ref<Object>(&load.TemplateAt(wanted));
        load.RunQueued();
        load.Commit();
    });
    if (failure) {
        // After a failure the rollback has destroyed a newly read template, so the reference is
        // emptied as well.
        result.value = Ref<Object>();
        result.error = std::move(*failure);
    }
    return result;
}

// The message for an asset that loaded but is not of the class the caller asked for. It is built
// outside Guard, so it is made printable here.
std::string ContentLoader::WrongAssetClass(std::string_view path, const Asset& asset,
                                           const std::type_info& wanted) const {
    return PrintableText(m_state->files->DisplayName("assets/" + std::string(path) + ".json") +
                         ": the asset is a " + ContentRegistry::Instance().NameOf(typeid(asset)) +
                         ", not a " + ContentRegistry::Instance().NameOf(wanted));
}

}  // namespace engine
