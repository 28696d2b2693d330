// A battle's contact pass runs every frame; once nothing begins or ends it must not touch the heap. This
// program counts every allocation made while a pass runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/core/Allocations.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

constexpr int kEnemy = 8;

/// Allocations made by one contact pass of `engine`.
std::size_t AllocationsOfOnePass(Engine& engine) {
    return static_cast<std::size_t>(
        AllocationsOf([&engine] { engine.GetService<PhysicsWorld>().OnPhase(FramePhase::Contacts); }));
}

TEST(PhysicsSteadyState, APassInWhichNoContactBeginsOrEndsAllocatesNothing) {
    Engine engine;
    LayerMatrix matrix;
    matrix.SetTouches(kEnemy, kEnemy, false);
    engine.GetService<PhysicsWorld>().SetLayerMatrix(matrix);
    // A wide trigger with a crowd of enemies inside it that overlap each other, a still trigger nobody
    // reaches, and enemies pacing through empty ground. Each pace is long enough to leave the trees'
    // margins, so proxies are reinserted and look for new pairs every frame.
    MakeCircle(engine, "keep", {0, 0}, 10.0f, true);
    MakeBox(engine, "tower", {60, 0}, {2, 2}, true);
    std::vector<Object*> pacers;
    for (int i = 0; i < 20; ++i) {
        Object& inside =
            MakeCircle(engine, "inside", {static_cast<float>(i % 5) - 2.0f, 0.5f * static_cast<float>(i / 5)},
                       0.6f, true);
        inside.SetLayer(kEnemy);
        pacers.push_back(&inside);
        Object& outside =
            MakeCircle(engine, "outside", {30.0f + 2.0f * static_cast<float>(i), 20}, 0.5f, i % 2 == 0);
        outside.SetLayer(kEnemy);
        pacers.push_back(&outside);
    }
    engine.Step(kFrame);
    ASSERT_NE(Time::DeltaTime(), 0.0f);
    const std::size_t contacts = engine.GetService<PhysicsWorld>().ContactCount();
    ASSERT_EQ(contacts, 20u) << "the crowd in the keep";

    float pace = 3.0f;
    for (int frame = 0; frame < 40; ++frame) {
        for (Object* o : pacers)
            o->GetTransform().SetPosition(o->GetTransform().Position() + Vector3{pace, 0, 0});
        pace = -pace;
        Heard().clear();
        const std::size_t allocations = AllocationsOfOnePass(engine);
        ASSERT_EQ(Heard(), Lines{}) << "nothing begins or ends";
        ASSERT_EQ(engine.GetService<PhysicsWorld>().ContactCount(), contacts);
        // The first passes may still grow the scratch space; after that the pass must be free of the heap.
        if (frame >= 4) {
            EXPECT_EQ(allocations, 0u) << "frame " << frame;
        }
    }

    // The count is real: a contact that begins is delivered through the heap.
    pacers.back()->GetTransform().SetPosition({60, 0});
    EXPECT_GT(AllocationsOfOnePass(engine), 0u);
    EXPECT_EQ(Heard().size(), 2u);
}

}  // namespace
}  // namespace engine::testing
