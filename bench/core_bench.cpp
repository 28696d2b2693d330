// The engine's own share of a frame of the shipped first level, headless, with the services a game frame
// has: a frame 25 s into the battle, and the lookups such frames make (components by type, the main camera,
// the UI hit test), signals and the animator. The idle frame after the win is in battle_bench.
// Build with engine_testing and the game's classes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"

namespace {

using engine::testing::World;

constexpr double kFrame = 1.0 / 60.0;

/// The shipped level 1, started as its start button would, `seconds` of play in.
std::unique_ptr<World> Level(benchmark::State& state, double seconds) {
    engine::Input::SetScreenSize(1280, 720);
    auto world = std::make_unique<World>();
    std::string error;
    if (!world->OpenContent(World::ShippedContent(), error) || !world->LoadScene(1, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    world->Step(kFrame);
    engine::Scene& scene = world->GetEngine().ActiveScene();
    engine::Object* start = scene.Find("Canvas/Start Panel/Start");
    engine::Button* button = start != nullptr ? start->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        state.SkipWithError("the level has no start button");
        return nullptr;
    }
    button->Click();
    world->RunFor(seconds, kFrame);
    return world;
}

// 25 seconds into the battle: enemies walk both lanes, towers shoot, swordsmen fight. A fixed number of
// frames, so every run measures the same stretch of the match.
void LevelFrameAt25s(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(LevelFrameAt25s)->Unit(benchmark::kMicrosecond)->Iterations(600);

void LevelFrameAt25sWithMouse(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    engine::Input::SetMousePosition({640.0f, 300.0f});
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(LevelFrameAt25sWithMouse)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The lookups a frame makes, in the battle.
void FindRectTransforms(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(world->GetEngine().FindObjectsOfType<engine::RectTransform>());
}
BENCHMARK(FindRectTransforms)->Unit(benchmark::kMicrosecond);

void FindSpriteRenderers(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    state.counters["found"] =
        static_cast<double>(world->GetEngine().FindObjectsOfType<engine::SpriteRenderer>().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(world->GetEngine().FindObjectsOfType<engine::SpriteRenderer>());
}
BENCHMARK(FindSpriteRenderers)->Unit(benchmark::kMicrosecond);

void MainCamera(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::Main());
}
BENCHMARK(MainCamera)->Unit(benchmark::kMicrosecond);

void UiHitTest(benchmark::State& state) {
    auto world = Level(state, 25.0);
    if (!world) return;
    auto& ui = world->GetEngine().GetService<engine::UiPointer>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest({640.0f, 360.0f}));
}
BENCHMARK(UiHitTest)->Unit(benchmark::kMicrosecond);

// A raise with three listeners, as the wave and health signals have.
void SignalRaise(benchmark::State& state) {
    engine::Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < 3; ++i) signal.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) signal.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(SignalRaise);

// What a walking enemy does every frame to its controller.
void AnimatorSetBoolByName(benchmark::State& state) {
    World world;
    auto& animator = world.Create("Raider").AddComponent<engine::Animator>();
    animator.parameters = {{"Walking", engine::AnimatorParameterType::Bool},
                           {"Shoot", engine::AnimatorParameterType::Bool},
                           {"Attack", engine::AnimatorParameterType::Trigger}};
    for (auto _ : state) animator.SetBool("Walking", true);
}
BENCHMARK(AnimatorSetBoolByName);

}  // namespace
