// The engine's own share of a frame of the shipped first level, headless, with the services a game frame
// has: an idle frame after the win (nothing moves, the win panel is up) and a frame in the thick of the
// battle, and the lookups those frames make (components by type, the main camera, the UI hit test).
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
constexpr double kTimeLimit = 400.0;

/// The shipped level 1, started as its start button would, `seconds` of play in (or played to its
/// result panel when `toTheEnd`).
std::unique_ptr<World> Level(benchmark::State& state, double seconds, bool toTheEnd) {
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
    if (toTheEnd) {
        engine::Object* panel = scene.Find("Canvas/Menu Panel");
        while (panel != nullptr && !panel->ActiveInHierarchy() && engine::Time::GameTime() < kTimeLimit)
            world->Step(kFrame);
        if (panel == nullptr || !panel->ActiveInHierarchy()) {
            state.SkipWithError("the level did not end");
            return nullptr;
        }
    }
    world->RunFor(seconds, kFrame);
    return world;
}

// After the win: the panel is up, nothing moves; what is left is the engine's own cost of a frame.
void IdleLevelFrame(benchmark::State& state) {
    auto world = Level(state, 2.0, true);
    if (!world) return;
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(IdleLevelFrame)->Unit(benchmark::kMicrosecond);

// The same with a mouse resting over the field, as in a window: the pointers have something to test.
void IdleLevelFrameWithMouse(benchmark::State& state) {
    auto world = Level(state, 2.0, true);
    if (!world) return;
    engine::Input::SetMousePosition({640.0f, 300.0f});
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(IdleLevelFrameWithMouse)->Unit(benchmark::kMicrosecond);

// 25 seconds into the battle: enemies walk both lanes, towers shoot, swordsmen fight. A fixed number of
// frames, so every run measures the same stretch of the match.
void BattleFrame(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
    if (!world) return;
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BattleFrameWithMouse(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
    if (!world) return;
    engine::Input::SetMousePosition({640.0f, 300.0f});
    for (auto _ : state) world->Step(kFrame);
}
BENCHMARK(BattleFrameWithMouse)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The lookups a frame makes, in the battle.
void FindRectTransforms(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
    if (!world) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(world->GetEngine().FindObjectsOfType<engine::RectTransform>());
}
BENCHMARK(FindRectTransforms)->Unit(benchmark::kMicrosecond);

void FindSpriteRenderers(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
    if (!world) return;
    state.counters["found"] =
        static_cast<double>(world->GetEngine().FindObjectsOfType<engine::SpriteRenderer>().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(world->GetEngine().FindObjectsOfType<engine::SpriteRenderer>());
}
BENCHMARK(FindSpriteRenderers)->Unit(benchmark::kMicrosecond);

void MainCamera(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
    if (!world) return;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::Main());
}
BENCHMARK(MainCamera)->Unit(benchmark::kMicrosecond);

void UiHitTest(benchmark::State& state) {
    auto world = Level(state, 25.0, false);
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
