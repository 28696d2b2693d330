// One frame of the engine with many moving colliders against a field of static triggers, and one frame of
// plain updates for comparison. Build with engine_physics, benchmark::benchmark and benchmark_main.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kField = 100.0f;  // the square the movers bounce around in
constexpr int kTriggers = 200;
constexpr double kFrame = 1.0 / 60.0;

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

/// A field of static trigger circles on a grid, and `movers` circles walking at random.
void BuildField(engine::Engine& engine, int movers) {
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
        o.GetTransform().SetPosition({place(random), place(random)});
        o.AddComponent<Walker>().velocity = {speed(random), speed(random)};
        o.AddComponent<engine::CircleCollider>().radius = 0.5f;
    }
}

void BM_FrameWithMovingColliders(benchmark::State& state) {
    engine::Engine engine;
    BuildField(engine, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // settle the trees and the first contacts
    for (auto _ : state) engine.Step(kFrame);
    const auto& world = engine.GetService<engine::PhysicsWorld>();
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithMovingColliders)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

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

// A circle query has to see every collider where its transform is now, so it reads them all first.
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
}
BENCHMARK(BM_OverlapCircle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
