// Feeds arbitrary bytes to the content loader as a scene file, a template file and an asset file, next to
// a small set of valid content they may refer to. Whatever it accepts is woken, stepped, instantiated and
// has its scene-wired calls invoked; whatever it refuses must say why. It must never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflect.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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

constexpr std::string_view kData = R"({"type": "FuzzData", "count": 2, "next": {"asset": "data"},
    "unit": {"template": "unit"}, "events": [{"type": "FuzzEvent", "then": [null]}], "curve": [[0, 0], [1, 1]]})";
constexpr std::string_view kUnit = R"({"name": "Unit", "components": [{"type": "FuzzPart",
    "partner": {"object": "Unit/Arm"}, "data": {"asset": "data"},
    "calls": [{"object": "Unit/Arm", "component": "FuzzPart", "method": "Poke"}]}],
    "children": [{"name": "Arm", "components": [{"type": "FuzzPart"}]}]})";

void Exercise(engine::Engine& engine, engine::Object& root) {
    std::vector<engine::Object*> objects;
    root.CollectSubtree(objects);
    for (engine::Object* o : objects)
        for (FuzzPart* part : o->GetComponents<FuzzPart>()) {
            part->calls.Invoke();
            part->dynamic.Invoke(3);
        }
    engine.Step(0.02);
}

}  // namespace

template <>
struct engine::EnumNames<FuzzKind> {
    static constexpr engine::EnumName<FuzzKind> values[] = {
        {FuzzKind::Plain, "Plain"}, {FuzzKind::Fancy, "Fancy"}, {FuzzKind::Flag, "Flag"}};
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const bool quiet = [] {
        engine::Log::BeginCapture();  // hooks may log; keep the fuzzer's output readable
        return true;
    }();
    (void)quiet;
    engine::Log::ClearCaptured();

    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("assets/data.json", std::string(kData));
    files->Add("templates/unit.json", std::string(kUnit));
    files->Add("templates/fuzz.json", std::string(bytes));
    files->Add("assets/fuzz.json", std::string(bytes));
    engine::ContentLoader loader(files);
    engine::Engine engine;

    engine::Scene scene("fuzz", 0);
    std::string error;
    if (loader.BuildSceneFromText(bytes, "content/scenes/fuzz.json", scene, error)) {
        std::vector<std::unique_ptr<engine::Object>> roots;
        while (!scene.Roots().empty()) roots.push_back(scene.ReleaseRoot(*scene.Roots().front()));
        engine.Adopt(std::move(roots));
        for (const auto& root : engine.ActiveScene().Roots()) Exercise(engine, *root);
    } else if (error.empty() || !scene.Roots().empty()) {
        __builtin_trap();  // a refusal says why and leaves nothing behind
    }

    const auto made = loader.LoadTemplate("fuzz");
    if (made) {
        engine::Object& copy = engine.Instantiate(*made.value);
        Exercise(engine, copy);
    } else if (made.error.empty()) {
        __builtin_trap();
    }

    const auto asset = loader.LoadAsset<FuzzData>("fuzz");
    if (!asset && asset.error.empty()) __builtin_trap();
    return 0;
}
