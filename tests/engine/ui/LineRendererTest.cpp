/*
 * Checks a line renderer's list of points as plain data: resizing, access outside the range, and
 * the switch between world and local space.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

TEST(LineRendererData, PositionsCountAndSpace) {
    World world;
    Object& unit = world.Create("archer");
    unit.GetTransform().SetPosition({3, 4, 0});
    auto& line = unit.AddComponent<LineRenderer>();

    line.SetPositionCount(3);
    line.SetPosition(1, {1, 0, 0});
    EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{}, {1, 0, 0}, {}}))
        << "new points start at the origin";

    // With three points the last valid index is 2. Writing to 3 logs an error and must not grow
    // the list.
    line.SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line.PositionCount(), 3u);
    EXPECT_TRUE(
        world.Logged(LogLevel::Error, "LineRenderer.SetPosition: index 3 is out of range (3 positions)"))
        << world.Problems();
    EXPECT_EQ(line.GetPosition(7), Vector3{});

    EXPECT_EQ(line.WorldPosition(1), (Vector3{1, 0, 0})) << "world-space points are used as they are";
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPosition(1), (Vector3{4, 4, 0})) << "local points move with the unit";

    // Replaces the whole list, so the count becomes 2; shrinking it to 1 then drops the point at
    // the end.
    line.SetPositions({{0, 2, 0}, {2, 0, 0}});
    line.SetPositionCount(1);
    EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{0, 2, 0}}));
}

}  // namespace
}  // namespace engine::testing
