// The level map's costs: the game's start-up to the first frame of the map (headless, and drawn off-screen
// as a screenshot run draws it), and the set-up of a map of 30 levels, half of them won, as every return
// from a level sets it up again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/World.h"
#include "game/Boot.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;

std::filesystem::path Scratch(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("gatewatch-bench-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// From the process's start to the first frame: content checked, services up, the map loaded and its
// first frame played (and drawn at 1280 x 720 for the screenshot case). The preference folder is empty,
// as on a first start.
void StartUpToTheMapsFirstFrame(benchmark::State& state) {
    const bool drawn = state.range(0) == 1;
    const std::filesystem::path content = engine::testing::World::ShippedContent();
    engine::Log::SetEchoInfo(false);
    engine::Input::SetScreenSize(kWidth, kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path prefs = Scratch("start-up");
        state.ResumeTiming();
        gatewatch::Game game;
        if (auto error = gatewatch::Boot({content, prefs, std::nullopt, 1}, game)) {
            state.SkipWithError(error->c_str());
            break;
        }
        std::unique_ptr<engine::SdlRenderer> renderer;
        if (drawn) {
            std::string error;
            renderer = engine::SdlRenderer::OpenOffscreen(
                kWidth, kHeight, {content / "sprites", engine::SdlRenderer::DefaultFont()}, error);
            if (!renderer) {
                state.SkipWithError(error.c_str());
                break;
            }
            game.engine->AddSystem(*renderer);
        }
        game.engine->Step(kFrame);
        if (drawn) game.engine->RemoveSystem(*renderer);
    }
}
BENCHMARK(StartUpToTheMapsFirstFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The shipped content with a map of `levels` markers in a row; a scratch copy.
std::filesystem::path ContentWithAMapOf(int levels) {
    const std::filesystem::path folder = Scratch("map-" + std::to_string(levels));
    std::filesystem::copy(engine::testing::World::ShippedContent(), folder,
                          std::filesystem::copy_options::recursive);
    nlohmann::json map;
    std::ifstream(folder / "scenes/map.json") >> map;
    nlohmann::json* markers = nullptr;
    nlohmann::json* rows = nullptr;
    for (auto& object : map["objects"]) {
        if (object["name"] == "Levels") markers = &object["children"];
        if (object["name"] == "Map Controller")
            for (auto& component : object["components"])
                if (component["type"] == "LevelSelectionLogic") rows = &component["levelList"];
    }
    if (markers == nullptr || rows == nullptr) return {};
    const nlohmann::json marker = markers->at(0);
    const nlohmann::json row = rows->at(1);
    markers->clear();
    rows->erase(rows->begin() + 1, rows->end());
    for (int i = 1; i <= levels; ++i) {
        const std::string name = "Level " + std::to_string(i);
        nlohmann::json m = marker;
        m["name"] = name;
        m["transform"]["position"] = {-20.0 + 1.4 * (i - 1), (i % 2 == 0) ? 2.0 : -2.0, 0.0};
        for (auto& component : m["components"])
            if (component["type"] == "MapUIElement") component["_levelNumber"] = i;
        markers->push_back(m);
        nlohmann::json r = row;
        r["LevelObject"]["object"] = "Levels/" + name;
        r["Stats"]["object"] = "Levels/" + name + "/Stats";
        r["LevelRelatedUnlockVisualObject"]["object"] = "Levels/" + name + "/Open Banner";
        r["LevelIndex"] = i;
        rows->push_back(r);
    }
    std::ofstream(folder / "scenes/map.json") << map.dump(2);
    return folder;
}

// One set-up of the map as a return from a level does it: the scene loaded (the kept services hand over,
// the controller reads 30 levels' results, opens 16 of them, decorates every marker and badges the open
// ones), then its first frame.
void MapSetUp(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const std::filesystem::path content = ContentWithAMapOf(levels);
    if (content.empty()) {
        state.SkipWithError("the shipped map has no Levels object or no LevelSelectionLogic");
        return;
    }
    const std::filesystem::path prefs = Scratch("map-prefs");
    engine::Log::SetEchoInfo(false);
    engine::Input::SetScreenSize(kWidth, kHeight);
    gatewatch::Game game;
    if (auto error = gatewatch::Boot({content, prefs, 0, 1}, game)) {
        state.SkipWithError(error->c_str());
        return;
    }
    engine::PreferenceStore& store = game.engine->GetService<engine::PrefsService>().Store();
    for (int i = 1; i <= levels / 2; ++i) {
        store.SetInt("isFinished" + std::to_string(i) + "NORMAL", 1);
        store.SetInt("startsCount" + std::to_string(i) + "NORMAL", 1 + i % 3);
    }
    game.engine->Step(kFrame);
    std::string error;
    for (auto _ : state) {
        if (!game.engine->LoadSceneNow(0, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        game.engine->Step(kFrame);
    }
    std::filesystem::remove_all(content);
}
BENCHMARK(MapSetUp)->ArgName("levels")->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
