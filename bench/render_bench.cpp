// Off-screen drawings of the shipped first level in battle (1280 x 720, software rendering): the cost of
// the window backend's frame without a graphics card. One case plays the level for 25 seconds and draws
// what the spawner has sent by then (a handful of enemies); the crowded cases put hundreds of the shipped
// enemies on the lanes, the way a late wave fills them. Build with engine_render_sdl, engine_testing and
// the game's classes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "battle/match/MenuManager.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/World.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The shipped first level, started (the start panel gone), with a renderer for it.
struct Battle {
    engine::testing::World world;
    std::unique_ptr<engine::SdlRenderer> renderer;

    bool Open(std::string& error) {
        engine::Input::SetScreenSize(kWidth, kHeight);
        if (!world.OpenContent(engine::testing::World::ShippedContent(), error) || !world.LoadScene(1, error))
            return false;
        renderer = engine::SdlRenderer::OpenOffscreen(
            kWidth, kHeight, {engine::testing::World::ShippedContent() / "sprites"}, error);
        if (!renderer) return false;
        world.Step();
        battle::MenuManager::Instance->Resume();
        world.Step();
        return true;
    }
};

// A point `fraction` of the way along a lane's points, walking order.
engine::Vector3 AlongLane(const battle::LaneScript& lane, float fraction) {
    std::vector<engine::Vector3> points;
    for (const auto& point : lane.lanePoints)
        if (point) points.push_back(point->Position());
    if (points.size() < 2) return points.empty() ? engine::Vector3{} : points.front();
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += engine::Vector3::Distance(points[i - 1], points[i]);
    float left = fraction * length;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float leg = engine::Vector3::Distance(points[i - 1], points[i]);
        if (left <= leg && leg > 0.0f) return points[i - 1] + (points[i] - points[i - 1]) * (left / leg);
        left -= leg;
    }
    return points.back();
}

// Puts `count` enemies of the shipped templates (raiders and brutes by turns) on the level's lanes, spread
// evenly along each lane and a little to its sides, as the lane offsets of walking enemies place them.
// Every third one has taken a hit, so its health bar shows its empty part as well.
bool FillTheLanes(Battle& battle, int count, std::string& error) {
    engine::ContentLoader& content = battle.world.Content();
    const char* const kinds[] = {"enemies/raider", "enemies/brute"};
    std::vector<engine::Ref<engine::Object>> templates;
    for (const char* kind : kinds) {
        auto loaded = content.LoadTemplate(kind);
        if (!loaded.value) {
            error = loaded.error;
            return false;
        }
        templates.push_back(loaded.value);
    }
    std::vector<battle::LaneScript*> lanes = battle.world.GetEngine().FindObjectsOfType<battle::LaneScript>();
    if (lanes.empty()) {
        error = "the level has no lanes";
        return false;
    }
    std::vector<battle::EnemyScript*> placed;
    const int perLane = (count + static_cast<int>(lanes.size()) - 1) / static_cast<int>(lanes.size());
    for (int i = 0; i < count; ++i) {
        battle::LaneScript& lane = *lanes[static_cast<std::size_t>(i) % lanes.size()];
        const int onLane = i / static_cast<int>(lanes.size());
        const float fraction = (static_cast<float>(onLane) + 0.5f) / static_cast<float>(perLane);
        const engine::Vector3 side{0.0f, 0.2f * static_cast<float>(i % 3 - 1), 0.0f};
        engine::Object& enemy =
            engine::Instantiate(*templates[static_cast<std::size_t>(onLane) % templates.size()]);
        enemy.GetTransform().SetPosition(AlongLane(lane, fraction) + side);
        auto* script = enemy.GetComponent<battle::EnemyScript>();
        script->AttachedLaneScript = engine::Ref<battle::LaneScript>(&lane);
        placed.push_back(script);
    }
    // Started, and a few frames for them to turn towards their lanes.
    for (int frame = 0; frame < 10; ++frame) battle.world.Step();
    for (std::size_t i = 0; i < placed.size(); i += 3)
        placed[i]->HurtCharacter(battle::DamageMessage(1, battle::DamageKind::Trap));
    return true;
}

// With --benchmark_repetitions: on a shared machine the fastest run is the one least disturbed.
double Fastest(const std::vector<double>& runs) {
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

void DrawTheLevelInBattle(benchmark::State& state) {
    Battle battle;
    std::string error;
    if (!battle.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // 25 seconds in: what the spawner has sent is on both lanes.
    battle.world.RunFor(25.0);
    for (auto _ : state) battle.renderer->Draw();
    state.counters["enemies"] =
        static_cast<double>(battle.world.GetEngine().FindObjectsOfType<battle::EnemyScript>().size());
}
BENCHMARK(DrawTheLevelInBattle)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// The same frame drawn again and again with `range(0)` enemies placed on the lanes.
void DrawCrowdedLanes(benchmark::State& state) {
    Battle battle;
    std::string error;
    if (!battle.Open(error) || !FillTheLanes(battle, static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) battle.renderer->Draw();
    state.counters["enemies"] =
        static_cast<double>(battle.world.GetEngine().FindObjectsOfType<battle::EnemyScript>().size());
}
BENCHMARK(DrawCrowdedLanes)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
