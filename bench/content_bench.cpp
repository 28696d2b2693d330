// Loading big content files. A scene: the shipped level's towers, each with its range circle, muzzle
// and health bar, its sprites, soldier assets, bullet template and references between its objects,
// repeated to 10k, 40k and 160k objects under the level's "Defence" object and built the way the game
// builds a scene from content. A string table of 10k, 40k and 160k entries. A linear loader costs four
// times as much for four times the size; the program ends with the growth exponent of each fitted to
// the sizes it ran (1 is linear, 2 quadratic).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/GrowthReporter.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"
#include "engine/localization/StringTable.h"
#include "engine/testing/World.h"

namespace {

constexpr int kObjectsPerTower = 4;

// One tower of the shipped level, as its scene file spells it, under "Defence".
void AppendTower(std::string& out, int index) {
    const std::string name = "Tower " + std::to_string(index);
    const std::string path = "Defence/" + name;
    const std::string x = std::to_string(static_cast<double>(index % 200) * 0.1 - 10.0);
    const std::string y = std::to_string(static_cast<double>(index / 200 % 100) * 0.1 - 5.0);
    out +=
        R"({"name": ")" + name + R"(", "tag": "Tower", "transform": {"position": [)" + x + ", " + y +
        R"(]}, "components": [)"
        R"({"type": "SpriteRenderer", "sprite": {"asset": "sprites/tower"}, "sortingOrder": 5}, )"
        R"({"type": "LookAtTarget", "rotationSpeed": 6}, {"type": "AudioSource"}, )"
        R"({"type": "BaseUnit", "_soldierType": "Crossbow", "soldierObject": {"asset": "soldiers/crossbow-1"}, )"
        R"("healthImage": {"object": ")" +
        path + R"(/Health Bar"}, "m_rangeCircle": {"object": ")" + path +
        R"(/Range"}, "AudioSource": {"object": ")" + path +
        R"("}}, )"
        R"({"type": "TowerScript", "bullet": {"template": "bullets/bolt"}, "shootingStartTransform": {"object": ")" +
        path +
        R"(/Muzzle"}, "shootingDistance": 3.5, "shootEverySec": 1.0, "shootDamage": 2, "_sortType": "Closest", )"
        R"("towerIsActive": true, "currentSoldierTypeObject": {"asset": "soldiers/crossbow-1"}}], )"
        R"("children": [)"
        R"({"name": "Range", "components": [{"type": "LineRenderer", "color": [1, 1, 1, 0.6], "sortingOrder": 20}, )"
        R"({"type": "RangeCircle", "radius": 3.5}]}, )"
        R"({"name": "Muzzle", "transform": {"position": [0, 0.4]}}, )"
        R"({"name": "Health Bar", "transform": {"position": [0, 0.8]}, "components": [{"type": "Image", "sprite": {"asset": "sprites/health-bar"}}]}]})";
}

std::string GeneratedScene(int objects) {
    std::string text = R"({"objects": [{"name": "Defence", "children": [)";
    const int towers = objects / kObjectsPerTower;
    for (int i = 0; i < towers; ++i) {
        if (i > 0) text += ",\n";
        AppendTower(text, i);
    }
    text += "]}]}\n";
    return text;
}

void LoadGeneratedScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::testing::World world(1);
    std::string error;
    if (!world.OpenContent(engine::testing::World::ShippedContent(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string text = GeneratedScene(objects);
    for (auto _ : state) {
        auto scene = std::make_unique<engine::Scene>("generated", 99);
        if (!world.Content().BuildSceneFromText(text, "content/scenes/generated.json", *scene, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();  // the teardown of the scene is not the load
        scene.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(objects);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["objects"] = objects;
}
BENCHMARK(LoadGeneratedScene)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

// A string table of as many entries, each with its number and three translations, read the way the
// localisation service reads a table file.
void LoadGeneratedStringTable(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    std::string text = R"({"entries": {)";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0) text += ",\n";
        text += R"("label-)" + n + R"(": {"$id": )" + n + R"(, "en": "Wave )" + n + R"(", "de": "Welle )" +
                n + R"(", "ja": "ウェーブ )" + n + R"("})";
    }
    text += "}}\n";
    for (auto _ : state) {
        std::string error;
        auto table = engine::StringTable::Parse("Generated", text, "content/strings/Generated.json", error);
        if (!table) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(table);
    }
    state.SetComplexityN(entries);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(LoadGeneratedStringTable)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithGrowth(argc, argv);
}
