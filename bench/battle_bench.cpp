// Frames of a real battle: the shipped first level with its rules and services, 40 towers firing and a
// steady number of enemies walking its lanes (the match held from ending), and the level's frame once
// the match is won and nothing moves any more.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/match/GameManager.h"
#include "battle/match/MenuManager.h"
#include "bench/BattleField.h"
#include "engine/input/Input.h"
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
