/*
 * Checks the shipped content twice over: a loader validates it as a whole, then scene 0 is run,
 * copied from and reloaded in a live world. The second test is one sequence, so its later checks
 * rest on the marker, collider count and sprite taken earlier.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

TEST(ShippedContent, EverySceneOfTheBuildListLoads) {
    ContentLoader loader(World::ShippedContent());
    const auto error = loader.ValidateAll();
    EXPECT_FALSE(error) << *error;
    // Keeps an empty build list from passing merely because validation found nothing to report.
    EXPECT_GE(loader.SceneCount(), 1);
}

TEST(ShippedContent, TheMapSceneRunsAndItsObjectsWorkTogether) {
    World world;
    std::string error;
    ASSERT_TRUE(world.OpenContent(World::ShippedContent(), error)) << error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.RunFor(2.0);
    EXPECT_EQ(world.Problems(), "");

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Object* marker = world.GetEngine().ActiveScene().Find("Levels/Level 1");
    ASSERT_NE(marker, nullptr);
    // Exactly one hit also rules out a second collider here, and is the baseline for the count
    // after copying.
    EXPECT_EQ(Physics::OverlapPoint({-13.0f, -1.0f}).size(), 1u)
        << "the first level's marker takes the pointer where the file puts it";
    ASSERT_NE(marker->GetComponent<SpriteRenderer>()->sprite, nullptr) << "the map decorated it";

    // A copy shares the sprite asset and brings its own collider.
    Object& copy = world.GetEngine().Instantiate(*marker);
    world.Step();
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite, marker->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_NE(copy.GetComponent<CircleCollider>(), nullptr);
    // The copy stands where the marker does, so the same point now hits both: 1 + 1 = 2.
    EXPECT_EQ(Physics::OverlapPoint({-13.0f, -1.0f}).size(), 2u);

    // Reloading the scene by name makes new objects but keeps the asset instance.
    const auto sprite = marker->GetComponent<SpriteRenderer>()->sprite;
    world.GetEngine().LoadScene("map");
    world.Step();
    Object* reloaded = world.GetEngine().ActiveScene().Find("Levels/Level 1");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetComponent<SpriteRenderer>()->sprite, sprite);
}

}  // namespace
}  // namespace engine::testing
