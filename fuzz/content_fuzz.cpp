// Feeds arbitrary bytes to the content loader in place of the content file they resemble most (the
// longest common beginning and end), so that a mutated seed replaces the file it came from: a mutated enemy
// template is the one the spawner sends, a mutated level asset is the one the battle plays. The game's
// classes are linked, so every class a shipped scene names loads. The game then runs as it would: the
// build list, the locale settings, the scene that uses the file (the file itself for a scene; the first
// level for the shipped templates, assets and string tables; the fuzzer's own scene for its own files),
// a few seconds of play with the level started from its start panel, a replaced template instantiated
// once more into the running scene, and then a press on each of the scene's buttons and toggles in turn.
//
// Next to the shipped content lie a few files of the fuzzer's own (a scene, a template, assets) whose
// classes name every kind of field the loader reads; their seeds are in fuzz/corpus/content.
//
// Whatever the loader accepts must play without a crash; whatever it refuses must say why and leave
// nothing behind. GW_FUZZ_VERBOSE=1 replays an input and tells which file it took and what was logged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "fuzz/FuzzWorld.h"

namespace {

enum class FuzzKind { Plain, Fancy, Flag = 4 };

class IFuzzEvent {
public:
    virtual ~IFuzzEvent() = default;
};

class FuzzEvent : public IFuzzEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("target", target);
        v("then", then);
        v("note", note);
    }
    engine::Ref<engine::Object> target;
    std::vector<std::unique_ptr<IFuzzEvent>> then;
    std::optional<std::string> note;
};

class FuzzData : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("next", next);
        v("unit", unit);
        v("events", events);
        v("curve", curve);
    }
    int count = 0;
    std::shared_ptr<FuzzData> next;
    engine::Ref<engine::Object> unit;
    std::vector<std::unique_ptr<IFuzzEvent>> events;
    engine::Curve curve;
};

class FuzzPart : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("flag", flag);
        v("number", number);
        v("mask", mask);
        v("amount", amount);
        v("text", text);
        v("kind", kind);
        v("color", color);
        v("where", where);
        v("turn", turn);
        v("curve", curve);
        v("objects", objects);
        v("partner", partner);
        v("data", data);
        v("event", event);
        v("events", events);
        v("calls", calls);
        v("dynamic", dynamic);
        v.Method("Poke", &FuzzPart::Poke);
        v.Method("Ping", &FuzzPart::Ping);
        v.Method("Take", &FuzzPart::Take);
        v.Method("Hold", &FuzzPart::Hold);
    }
    void Poke() { ++pokes; }
    void Ping(int value) { pokes += value & 1; }
    void Take(std::shared_ptr<FuzzData> d) { pokes += d ? 1 : 0; }
    void Hold(FuzzPart* other) { pokes += other != nullptr ? 1 : 0; }

    bool flag = false;
    int number = 0;
    unsigned mask = 0;
    float amount = 0.0f;
    std::string text;
    FuzzKind kind = FuzzKind::Plain;
    engine::Color color;
    engine::Vector3 where;
    engine::Quaternion turn;
    engine::Curve curve;
    std::vector<engine::Ref<engine::Object>> objects;
    engine::Ref<FuzzPart> partner;
    std::shared_ptr<FuzzData> data;
    std::unique_ptr<IFuzzEvent> event;
    std::vector<std::unique_ptr<IFuzzEvent>> events;
    engine::PersistentCallList calls;
    engine::PersistentCallList dynamic{engine::ArgumentKind::Int};
    int pokes = 0;
};

GW_REGISTER_POLYMORPHIC(FuzzEvent, IFuzzEvent);
GW_REGISTER_ASSET(FuzzData);
GW_REGISTER_COMPONENT(FuzzPart);

// The fuzzer's own files. "data" and "unit" are always there for the others to refer to; the
// three "fuzz" files are what an input of the fuzzer's own kind replaces.
constexpr std::string_view kData = R"({"type": "FuzzData", "count": 2, "next": {"asset": "data"},
    "unit": {"template": "unit"}, "events": [{"type": "FuzzEvent", "then": [null]}], "curve": [[0, 0], [1, 1]]})";
constexpr std::string_view kUnit = R"({"name": "Unit", "components": [{"type": "FuzzPart",
    "partner": {"object": "Unit/Arm"}, "data": {"asset": "data"},
    "calls": [{"object": "Unit/Arm", "component": "FuzzPart", "method": "Poke"}]}],
    "children": [{"name": "Arm", "components": [{"type": "FuzzPart"}]}]})";
constexpr std::string_view kOwnScene = R"({"objects": [{"name": "Root", "components": [{"type": "FuzzPart",
    "objects": [{"template": "fuzz"}], "data": {"asset": "fuzz"}}]}]})";
constexpr std::string_view kOwnScenePath = "scenes/fuzz";

// A few seconds of play in frames of a quarter second: the start panel, the level started, the first
// enemies on their way and into the defence; from kFirstClick on, a player's hand presses one control
// per frame.
constexpr int kFrames = 32;
constexpr double kFrame = 0.25;
constexpr int kFirstClick = 16;

// Every file an input may take the place of, by path, with the text it has when none does: the shipped
// content, the build list with the fuzzer's own scene after the shipped ones, and the fuzzer's own files.
const std::map<std::string, std::string, std::less<>>& Replaceable() {
    static const auto files = [] {
        std::map<std::string, std::string, std::less<>> all = fuzz::ShippedFiles();
        nlohmann::json build = nlohmann::json::parse(all.at("build.json"));
        build.at("scenes").push_back(kOwnScenePath);
        all["build.json"] = build.dump();
        all[std::string(kOwnScenePath) + ".json"] = kOwnScene;
        all["templates/fuzz.json"] = kUnit;
        all["assets/fuzz.json"] = kData;
        return all;
    }();
    return files;
}

// The path of the file whose text is most like `bytes`; the shipped build list stands for the
// build list.
std::string ClosestFile(std::string_view bytes) {
    static const auto likeness = [] {
        auto texts = Replaceable();
        texts["build.json"] = fuzz::ShippedFiles().at("build.json");
        return texts;
    }();
    return fuzz::ClosestFile(bytes, likeness);
}

// "templates/enemies/raider.json" → "enemies/raider" when `path` is under `folder`, else "".
std::string ContentName(const std::string& path, std::string_view folder) {
    constexpr std::string_view kExtension = ".json";
    if (path.size() <= folder.size() + kExtension.size() || path.compare(0, folder.size(), folder) != 0)
        return {};
    return path.substr(folder.size(), path.size() - folder.size() - kExtension.size());
}

// The build index of the scene file at `path`, or -1.
int BuildIndexOf(const engine::ContentLoader& loader, std::string_view path) {
    for (int i = 0; i < loader.SceneCount(); ++i)
        if (loader.ScenePath(i) + ".json" == path) return i;
    return -1;
}

// The scene to play with the file at `path` in place: the scene itself, the fuzzer's own scene for
// the fuzzer's own files, else the first level (the map while there is no level).
int SceneFor(const engine::ContentLoader& loader, const std::string& path) {
    if (const int scene = BuildIndexOf(loader, path); scene >= 0) return scene;
    if (path == "templates/fuzz.json" || path == "assets/fuzz.json")
        if (const int own = BuildIndexOf(loader, std::string(kOwnScenePath) + ".json"); own >= 0) return own;
    return loader.SceneCount() > 1 ? 1 : 0;
}

// The player's press at `frame`: one control after another among the scene's active toggles and
// buttons (toggles first, each in scene order), round and round, so that fast forward, pause, resume,
// restart and the way back to the map are played.
void Press(engine::Engine& engine, int frame) {
    if (frame < kFirstClick) return;
    std::vector<engine::Component*> controls;
    for (engine::Toggle* toggle : engine.FindObjectsOfType<engine::Toggle>()) controls.push_back(toggle);
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) controls.push_back(button);
    if (controls.empty()) return;
    engine::Component* control = controls[static_cast<std::size_t>(frame - kFirstClick) % controls.size()];
    fuzz::Explain("press " + control->Name());
    if (auto* button = dynamic_cast<engine::Button*>(control))
        button->Click();
    else
        static_cast<engine::Toggle*>(control)->Click();
}

// Runs every scene-wired call the fuzzer's own components hold.
void InvokeFuzzCalls(engine::Engine& engine) {
    for (FuzzPart* part : engine.FindObjectsOfType<FuzzPart>(true)) {
        part->calls.Invoke();
        part->dynamic.Invoke(3);
    }
}

}  // namespace

template <>
struct engine::EnumNames<FuzzKind> {
    static constexpr engine::EnumName<FuzzKind> values[] = {
        {FuzzKind::Plain, "Plain"}, {FuzzKind::Fancy, "Fancy"}, {FuzzKind::Flag, "Flag"}};
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::BeginInput();

    const std::string replaced = ClosestFile(bytes);
    fuzz::Explain("in place of content/" + replaced);
    auto files = std::make_shared<fuzz::OverlayContent>();
    for (const auto& [path, text] : Replaceable())
        if (path != replaced && fuzz::ShippedFiles().count(path) == 0) files->Add(path, text);
    files->Add("build.json", Replaceable().at("build.json"));
    files->Add("assets/data.json", std::string(kData));
    files->Add("templates/unit.json", std::string(kUnit));
    files->Add(replaced, std::string(bytes));

    engine::ContentLoader loader(files);
    if (auto error = loader.LoadBuildList()) {
        fuzz::Explain("refused: " + *error);
        if (error->empty() || loader.SceneCount() != 0) __builtin_trap();  // a refusal says why
        return 0;
    }
    fuzz::GameEngine game;
    std::string error;
    if (!game.OpenContent(loader, files, error)) {
        fuzz::Explain("refused: " + error);
        if (error.empty()) __builtin_trap();
        return 0;
    }

    // The file's own template or asset first, so that its errors are its own.
    std::optional<engine::Ref<engine::Object>> made;
    if (const std::string name = ContentName(replaced, "templates/"); !name.empty()) {
        auto loaded = loader.LoadTemplate(name);
        if (!loaded) fuzz::Explain("refused: " + loaded.error);
        if (!loaded && loaded.error.empty()) __builtin_trap();
        if (loaded) made = loaded.value;
    } else if (const std::string asset = ContentName(replaced, "assets/"); !asset.empty()) {
        auto loaded = loader.LoadAsset(asset);
        if (!loaded) fuzz::Explain("refused: " + loaded.error);
        if (!loaded && loaded.error.empty()) __builtin_trap();
    }

    engine::Engine& engine = game.Get();
    const int scene = SceneFor(loader, replaced);
    if (!engine.LoadSceneNow(scene, error)) {
        fuzz::Explain("refused: " + error);
        // Nothing of a refused scene stays.
        if (error.empty() || !engine.ActiveScene().Roots().empty()) __builtin_trap();
        return 0;
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        game.Step(kFrame);
        fuzz::GameEngine::StartLevelIfWaiting();
        if (frame == 1) InvokeFuzzCalls(engine);
        if (frame == 2 && made && *made) engine.Instantiate(**made);
        Press(engine, frame);
    }
    fuzz::Explain("played " + loader.SceneName(scene));
    fuzz::ExplainLog();
    return 0;
}
