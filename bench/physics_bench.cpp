// Frames of the engine as a battle runs them: trigger circles walking on an "Enemy" layer that does not
// touch itself (as the game's enemies and bolts are) among static triggers, on an engine with the services
// of a game frame (a main camera, the world pointer over the field, a canvas of buttons and its UI
// pointer). Also the cost of a circle query, and of a frame of plain updates for comparison. The program
// ends with the growth exponent of the frame from 1k to 10k movers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/GrowthReporter.h"
#include "engine/content/LayerMatrix.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kField = 100.0f;  // the square the movers bounce around in
constexpr int kTriggers = 200;
constexpr int kEnemyLayer = 8;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

/// Walks in a straight line and bounces off the edges of the field.
class Walker final : public engine::Component {
public:
    Vector2 velocity;

    void Update() override {
        engine::Transform& t = GetTransform();
        Vector3 p = t.LocalPosition();
        const float dt = engine::Time::DeltaTime();
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        if (p.x < 0.0f || p.x > kField) velocity.x = -velocity.x;
        if (p.y < 0.0f || p.y > kField) velocity.y = -velocity.y;
        t.SetLocalPosition(p);
    }
};

/// Counts the contacts it hears, so that delivery is part of the frame.
class Tally final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& /*other*/) override { ++entered; }
    void OnTriggerExit(engine::Collider& /*other*/) override { ++exited; }
    std::int64_t entered = 0;
    std::int64_t exited = 0;
};

/// What a game frame has besides the field: the main camera over the field, the world pointer (the mouse
/// rests over the field, so it looks for a collider under it every frame) and a canvas of buttons that
/// makes the UI pointer.
void AddFrameServices(engine::Engine& engine) {
    engine::Input::Reset();
    engine::Input::SetScreenSize(kScreenWidth, kScreenHeight);
    engine::Input::SetMousePosition({kScreenWidth * 0.5f, kScreenHeight * 0.5f});
    (void)engine.GetService<engine::WorldPointer>();

    engine::Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({kField * 0.5f, kField * 0.5f, -10.0f});
    camera.AddComponent<engine::Camera>().orthographicSize = kField * 0.5f;

    engine::Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 4; ++i) {
        engine::Object& button = engine.CreateObject("Button " + std::to_string(i), &canvas.GetTransform());
        auto& rect = button.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({20.0f + 130.0f * static_cast<float>(i), 20.0f});
        rect.SetSizeDelta({120.0f, 40.0f});
        button.AddComponent<engine::Button>();
    }
}

/// A field of static trigger circles on a grid (layer 0), and `movers` trigger circles walking at random
/// on the enemy layer, which does not touch itself.
void BuildField(engine::Engine& engine, int movers) {
    AddFrameServices(engine);
    engine::LayerMatrix matrix;
    matrix.SetTouches(kEnemyLayer, kEnemyLayer, false);
    engine.GetService<engine::PhysicsWorld>().SetLayerMatrix(matrix);

    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(0.0f, kField);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    for (int i = 0; i < kTriggers; ++i) {
        engine::Object& o = engine.CreateObject("trigger");
        const float x = (static_cast<float>(i % 20) + 0.5f) * (kField / 20.0f);
        const float y = (static_cast<float>(i / 20) + 0.5f) * (kField / 10.0f);
        o.GetTransform().SetPosition({x, y});
        o.AddComponent<Tally>();
        auto& c = o.AddComponent<engine::CircleCollider>();
        c.radius = 2.0f;
        c.isTrigger = true;
    }
    for (int i = 0; i < movers; ++i) {
        engine::Object& o = engine.CreateObject("mover");
        o.SetLayer(kEnemyLayer);
        o.GetTransform().SetPosition({place(random), place(random)});
        o.AddComponent<Walker>().velocity = {speed(random), speed(random)};
        o.AddComponent<Tally>();
        auto& c = o.AddComponent<engine::CircleCollider>();
        c.radius = 0.5f;
        c.isTrigger = true;
    }
}

void BM_FrameWithTriggerMovers(benchmark::State& state) {
    engine::Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // settle the trees and the first contacts
    for (auto _ : state) engine.Step(kFrame);
    const auto& world = engine.GetService<engine::PhysicsWorld>();
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
    engine::Input::Reset();
}
BENCHMARK(BM_FrameWithTriggerMovers)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithUpdatesOnly(benchmark::State& state) {
    engine::Engine engine;
    std::mt19937 random(99);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("walker").AddComponent<Walker>().velocity = {speed(random), speed(random)};
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(BM_FrameWithUpdatesOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A tower looking for enemies in its reach between two frames: nothing moved since the last read.
void BM_OverlapCircle(benchmark::State& state) {
    engine::Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    engine.Step(kFrame);
    auto& world = engine.GetService<engine::PhysicsWorld>();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hits = world.OverlapCircle({50.0f, 50.0f}, 3.0f, engine::Physics::AllLayers);
        found = hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    engine::Input::Reset();
}
BENCHMARK(BM_OverlapCircle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same query after one enemy took a step, as queries made during Update see it.
void BM_OverlapCircleAfterOneMove(benchmark::State& state) {
    engine::Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    engine.Step(kFrame);
    auto& world = engine.GetService<engine::PhysicsWorld>();
    engine::Transform& walker = engine.ActiveScene().FindAll<Walker>().front()->GetTransform();
    std::size_t found = 0;
    float step = 0.01f;
    for (auto _ : state) {
        walker.SetPosition(walker.Position() + Vector3{step, 0.0f, 0.0f});
        step = -step;
        const auto hits = world.OverlapCircle({50.0f, 50.0f}, 3.0f, engine::Physics::AllLayers);
        found = hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    engine::Input::Reset();
}
BENCHMARK(BM_OverlapCircleAfterOneMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithGrowth(argc, argv);
}
