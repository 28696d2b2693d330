/*
 * Checks the camera's mapping between screen pixels and world points, and the choice of the main
 * camera. The conversions depend on the camera's transform, its orthographicSize and the screen
 * size held by Input, so the fixture sets 800 by 600 before each test and resets Input afterwards.
 * Pixels count from the bottom left, and points come back on the plane z = 0 whatever the camera's
 * own z.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine::testing {
namespace {

class PhysicsCamera : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(800, 600);
    }
    void TearDown() override { Input::Reset(); }

    // The camera lives on an object owned by the fixture's engine, so the returned reference is
    // good until that object is destroyed.
    Camera& MakeCamera(const std::string& name, Vector3 position, float size = 5.0f, bool tagged = true) {
        Object& o = engine.CreateObject(name);
        if (tagged) o.SetTag("MainCamera");
        o.GetTransform().SetPosition(position);
        auto& camera = o.AddComponent<Camera>();
        camera.orthographicSize = size;
        return camera;
    }

    Engine engine;
};

// x and y come out of float arithmetic and get a tolerance, while z must be exactly the expected
// value.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

TEST_F(PhysicsCamera, TheScreenSpansTwiceTheOrthographicSizeInHeightAndTheAspectInWidth) {
    const Camera& camera = MakeCamera("camera", {10.0f, 3.0f, -10.0f});
    EXPECT_FLOAT_EQ(Camera::Aspect(), 800.0f / 600.0f);
    // Half the height is the orthographic size, 5, and the width follows the aspect: 5 * 800 / 600
    // is about 6.67. One pixel is then 10 / 600 = 1/60 of a unit, so x = -30 lies 0.5 beyond the
    // left edge and y = 900 lies 5 above the top edge at 8. Points off the screen are not clamped.
    const float halfWidth = 5.0f * 800.0f / 600.0f;
    struct Case {
        const char* name;
        Vector2 pixels;
        Vector3 world;
    };
    const Case cases[] = {
        {"centre", {400, 300}, {10.0f, 3.0f, 0.0f}},
        {"top middle", {400, 600}, {10.0f, 8.0f, 0.0f}},
        {"bottom left", {0, 0}, {10.0f - halfWidth, -2.0f, 0.0f}},
        {"right middle", {800, 300}, {10.0f + halfWidth, 3.0f, 0.0f}},
        {"off screen", {-30, 900}, {10.0f - halfWidth - 0.5f, 13.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera.ScreenToWorldPoint(c.pixels), c.world, c.name);
        const Vector2 back = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.pixels.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, c.pixels.y, 1e-2f) << c.name;
    }
}

TEST_F(PhysicsCamera, ATurnedCameraTurnsTheViewAndStillRoundTrips) {
    Camera& camera = MakeCamera("camera", {1.0f, 2.0f, -10.0f});
    camera.GetTransform().SetRotation(Quaternion::FromZ(90));
    // Turned a quarter counter-clockwise, the screen's right points along world +y.
    ExpectNear(camera.ScreenToWorldPoint({460, 300}), {1.0f, 3.0f, 0.0f}, "right of centre");
    // 60 pixels above the centre is one unit along the camera's up, which now points along world
    // -x, so x goes from 1 to 0.
    ExpectNear(camera.ScreenToWorldPoint({400, 360}), {0.0f, 2.0f, 0.0f}, "above centre");

    camera.GetTransform().SetRotation(Quaternion::FromZ(30));
    for (const Vector2 pixels : {Vector2{0, 0}, Vector2{123, 456}, Vector2{800, 600}}) {
        const Vector2 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(pixels));
        EXPECT_NEAR(back.x, pixels.x, 1e-2f);
        EXPECT_NEAR(back.y, pixels.y, 1e-2f);
    }
}

TEST_F(PhysicsCamera, ScreenSizeAndOrthographicSizeAreReadAtEachCall) {
    Camera& camera = MakeCamera("camera", {0, 0, -10.0f});
    camera.orthographicSize = 10.0f;
    Input::SetScreenSize(1000, 500);
    // The half height is 10 and the aspect 1000 / 500 = 2, which puts the top right corner at (20,
    // 10).
    ExpectNear(camera.ScreenToWorldPoint({1000, 500}), {20.0f, 10.0f, 0.0f}, "top right");
    // A size of 0 leaves no height to divide by. The result must still be a finite point, the
    // centre of the 1000 by 500 screen.
    camera.orthographicSize = 0.0f;
    const Vector2 centre = camera.WorldToScreenPoint({3.0f, 4.0f, 0.0f});
    EXPECT_EQ(centre, (Vector2{500, 250})) << "a camera of no size sees everything at the centre";
}

TEST_F(PhysicsCamera, MainIsTheCameraOnTheFirstActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera("untagged", {0, 0}, 5.0f, false);
    EXPECT_EQ(Camera::Main(), nullptr);

    // Made before the other tagged cameras, yet it is expected last: being kept across loads
    // outweighs the order of creation.
    Camera& kept = MakeCamera("kept", {0, 0});
    engine.DontDestroyOnLoad(kept.GetObject());
    Camera& first = MakeCamera("first", {0, 0});
    Camera& second = MakeCamera("second", {0, 0});
    EXPECT_EQ(Camera::Main(), &first) << "the active scene comes before the kept one";
    first.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Losing the tag is enough to be passed over, even though the object and its camera stay
    // active.
    second.GetObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), &kept);
    engine.DestroyImmediate(kept.GetObject());
    EXPECT_EQ(Camera::Main(), nullptr);

    // Object::Make gives an object that no engine holds, so its tag and camera cannot be found by
    // a search through the scenes.
    std::unique_ptr<Object> detached = Object::Make("template");
    detached->SetTag("MainCamera");
    detached->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera outside the scenes is never the main one";
}

}  // namespace
}  // namespace engine::testing
