// One off-screen drawing of the shipped first level in battle (1280 x 720, software rendering): the cost of
// the window backend's frame without a graphics card. Build with engine_render_sdl, engine_testing and the
// game's classes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/match/MenuManager.h"
#include "engine/input/Input.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/World.h"

namespace {

void DrawTheLevelInBattle(benchmark::State& state) {
    engine::Input::SetScreenSize(1280, 720);
    engine::testing::World world;
    std::string error;
    if (!world.OpenContent(engine::testing::World::ShippedContent(), error) || !world.LoadScene(1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer =
        engine::SdlRenderer::OpenOffscreen(1280, 720, {world.ShippedContent() / "sprites"}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Into the battle: started, 25 seconds in, enemies on both lanes.
    world.Step();
    battle::MenuManager::Instance->Resume();
    world.RunFor(25.0);
    for (auto _ : state) renderer->Draw();
}
BENCHMARK(DrawTheLevelInBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
