// Frames of a real battle: the shipped first level with its rules and services, 40 towers firing and a
// steady number of enemies walking its lanes (the match held from ending); the level itself with a soldier
// on every one of its figures; the frame in which the player's release taps one of 40 figures; and the
// level's frame once the match is won and nothing moves any more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/match/GameManager.h"
#include "battle/match/MenuManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "bench/BattleField.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTowers = 40;

void BattleFrame(benchmark::State& state) {
    bench::BattleField field(static_cast<int>(state.range(0)), kTowers);
    if (!field.ready) {
        state.SkipWithError(field.error.c_str());
        return;
    }
    field.world.RunFor(3.0, kFrame);  // the first shots are in the air, the first enemies replaced
    for (auto _ : state) field.world.Step(kFrame);
    state.counters["enemies"] = static_cast<double>(field.Enemies());
    state.counters["contacts"] = static_cast<double>(field.Contacts());
    state.counters["game_s"] = engine::Time::GameTime();
}
BENCHMARK(BattleFrame)->Arg(50)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The shipped level as it stands late in a match the player built up: a soldier on every one of its
// figures (towers on the tower figures, swordsmen on the posts), stationed the way a tap stations them,
// against a steady number of enemies.
void StationedLevelFrame(benchmark::State& state) {
    bench::BattleField field(
        bench::FieldOptions{.enemies = static_cast<int>(state.range(0)), .stationEveryFigure = true});
    if (!field.ready) {
        state.SkipWithError(field.error.c_str());
        return;
    }
    int stationed = 0;
    for (const battle::ActivateWithPoolFigureScript* figure : field.Figures())
        stationed += figure->TowerIsEquipped();
    field.world.RunFor(3.0, kFrame);
    for (auto _ : state) field.world.Step(kFrame);
    state.counters["figures"] = static_cast<double>(field.Figures().size());
    state.counters["stationed"] = stationed;
    state.counters["enemies"] = static_cast<double>(field.Enemies());
}
BENCHMARK(StationedLevelFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// One frame in which the pointer is released over a figure among 40, every one holding a soldier: the tap
// input's query and its cycling, and the popup that opens on the occupied figure (range circles, remove
// button, pips, the upgrade offer). Only the release frame is timed; the press goes in the frame before.
// With argument 0 the pointer rests instead, for the cost of the same frame with no tap in it.
void FigureReleaseFrame(benchmark::State& state) {
    engine::Input::SetScreenSize(1280, 720);
    bench::BattleField field(bench::FieldOptions{.figures = kTowers, .stationEveryFigure = true});
    if (!field.ready) {
        state.SkipWithError(field.error.c_str());
        return;
    }
    const std::vector<battle::ActivateWithPoolFigureScript*> figures = field.Figures();
    battle::ActivateWithPoolFigureScript* target = figures.front();
    for (battle::ActivateWithPoolFigureScript* figure : figures)
        if (figure->GetObject().Name() == "Hill Tower") {
            target = figure;
            break;
        }
    const engine::Vector2 at = engine::Camera::Main()->WorldToScreenPoint(target->GetTransform().Position());
    const bool tap = state.range(0) != 0;
    field.world.PointerMove(at);
    field.world.Step(kFrame);
    for (auto _ : state) {
        if (tap) field.world.PointerDown(at);
        field.world.Step(kFrame);
        if (tap) field.world.PointerUp(at);
        const auto started = std::chrono::steady_clock::now();
        field.world.Step(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["figures"] = static_cast<double>(figures.size());
    state.counters["popup_open"] = target->TowerIsEquipped() && battle::PoolScript::Instance &&
                                   battle::PoolScript::Instance->ChooseBetweenPoolSoldiersScript() &&
                                   battle::PoolScript::Instance->ChooseBetweenPoolSoldiersScript()
                                       ->_removeButton->GetObject()
                                       .ActiveSelf();
    engine::Input::Reset();
}
BENCHMARK(FigureReleaseFrame)->ArgName("tap")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The shipped level played to its win by its own defence, then frames with nothing left to do: the
// engine's own cost of a frame. With a mouse resting over the field, as in a window, the pointers have
// something to test as well.
void IdleLevelFrame(benchmark::State& state) {
    engine::Input::SetScreenSize(1280, 720);
    engine::testing::World world(1);
    std::string error;
    if (!world.OpenContent(engine::testing::World::ShippedContent(), error) || !world.LoadScene(1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.Step(kFrame);
    battle::MenuManager::Instance->Resume();
    for (int second = 0; second < 300 && !battle::GameManager::Instance->MatchIsOver(); ++second)
        world.RunFor(1.0, kFrame);
    if (!battle::GameManager::Instance->MatchIsOver()) {
        state.SkipWithError("the shipped level did not end within 300 s");
        return;
    }
    world.RunFor(5.0, kFrame);  // the last corpses are gone
    if (state.range(0) != 0) engine::Input::SetMousePosition({640.0f, 300.0f});
    for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(IdleLevelFrame)->ArgName("mouse")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
