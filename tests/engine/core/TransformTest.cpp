/*
 * Checks poses, parenting, sibling order and component lookups on object trees built in a fresh
 * engine. Poses are set locally and read back in world space, which takes the parent's scale,
 * rotation and position into account. Parenting also moves objects in and out of the scene's root
 * list and can switch their components off, which the journal shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Journal.h"

namespace engine::testing {
namespace {

// Rotations go through floating-point arithmetic, so a quarter turn gives values close to 0 and 1
// rather than equal to them.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseComposesThroughParents) {
    struct Case {
        const char* what;
        Vector3 parentPosition;
        float parentDegrees;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 expectedWorld;
    };
    // The order is scale, turn, move. In "scale then turn" the child's (1, 1) doubles to (2, 2),
    // the half turn makes it (-2, -2), and the parent's (1, 0) brings it to (-1, -2).
    const Case cases[] = {
        {"translation only", {1, 2, 0}, 0, {1, 1, 1}, {3, 4, 0}, {4, 6, 0}},
        {"quarter turn", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scale then turn", {1, 0, 0}, 180, {2, 2, 1}, {1, 1, 0}, {-1, -2, 0}},
        {"depth kept", {0, 0, 5}, 0, {1, 1, 1}, {0, 0, -1}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Object& parent = engine.CreateObject("parent");
        parent.GetTransform().SetLocalPosition(c.parentPosition);
        parent.GetTransform().SetLocalRotation(Quaternion::FromZ(c.parentDegrees));
        parent.GetTransform().SetLocalScale(c.parentScale);
        Object& child = engine.CreateObject("child", &parent.GetTransform());
        child.GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(child.GetTransform().Position(), c.expectedWorld);

        // Setting a world position has to undo the parent's move, turn and scale to find the local
        // one. Reading it back shows that both directions agree in each case.
        child.GetTransform().SetPosition({7, 8, 9});
        ExpectNear(child.GetTransform().Position(), {7, 8, 9});
    }
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Engine engine;
    Object& a = engine.CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalRotation(Quaternion::FromZ(90));
    Object& b = engine.CreateObject("b");
    b.GetTransform().SetLocalPosition({1, 1, 0});

    // The world pose is kept by default, so the local one must change: under a parent at (10, 0)
    // turned by 90 degrees, the world point (1, 1) is the local point (1, 9).
    b.GetTransform().SetParent(&a.GetTransform());
    ExpectNear(b.GetTransform().Position(), {1, 1, 0});
    EXPECT_NEAR(b.GetTransform().ZAngle(), 0.0f, 1e-4f);
    EXPECT_EQ(a.ChildCount(), 1u);
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 1u);

    // With false the local pose is kept instead, and without a parent it is read as the world
    // pose, so the object jumps.
    b.GetTransform().SetParent(nullptr, false);
    ExpectNear(b.GetTransform().Position(), b.GetTransform().LocalPosition());
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 2u);

    Log::BeginCapture();
    // The refusal is seen through the log, so the call is bracketed by the capture.
    a.GetTransform().SetParent(&a.GetTransform());
    Log::EndCapture();
    EXPECT_EQ(Log::Captured().size(), 1u) << "an object cannot become its own child";
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesTheChild) {
    Journal().clear();
    Engine engine;
    Object& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    Object& o = engine.CreateObject("o");
    o.AddComponent<Recorder>();
    // The object woke as an active root. Moving it under the hidden parent adds an OnDisable and
    // no second Awake.
    o.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.OnDisable"}));
}

TEST(Transform, ChildOrderAndSiblingIndex) {
    Engine engine;
    Object& p = engine.CreateObject("p");
    for (const char* n : {"0", "1", "2"}) engine.CreateObject(n, &p.GetTransform());
    // Moving "2" to the front pushes the others back by one: 0, 1, 2 becomes 2, 0, 1, and "1" ends
    // at index 2.
    p.GetTransform().GetChild(2).SetSiblingIndex(0);
    std::string order;
    for (std::size_t i = 0; i < p.ChildCount(); ++i) order += p.Child(i).Name();
    EXPECT_EQ(order, "201");
    EXPECT_EQ(p.Child(2).SiblingIndex(), 2u);
}

// Components found by type, through parents, children and the whole scene.
struct Base : Component {};
// Adds nothing to its base; it exists so that a lookup for Base has a derived type to match.
struct Derived : Base {};
struct Other : Component {};

TEST(Transform, ComponentLookupsMatchDerivedTypesInADeterministicOrder) {
    Engine engine;
    Object& root = engine.CreateObject("root");
    root.AddComponent<Other>();
    // The tree is root with Other, a with Derived below it, a1 with Base below a, and an inactive
    // b with Base beside a.
    Object& a = engine.CreateObject("a", &root.GetTransform());
    auto& derived = a.AddComponent<Derived>();
    Object& a1 = engine.CreateObject("a1", &a.GetTransform());
    auto& base = a1.AddComponent<Base>();
    Object& b = engine.CreateObject("b", &root.GetTransform());
    b.AddComponent<Base>();
    b.SetActive(false);

    EXPECT_EQ(a.GetComponent<Base>(), &derived);
    EXPECT_EQ(a1.GetComponentInParent<Other>(), root.GetComponent<Other>());
    EXPECT_EQ(a1.GetComponentInParent<Base>(), &base) << "own object first";
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &derived) << "depth first in child order";
    // This lookup counts inactive objects unless told not to, the reverse of FindObjectsOfType
    // below: 3 with b, 2 without.
    EXPECT_EQ(root.GetComponentsInChildren<Base>().size(), 3u);
    EXPECT_EQ(root.GetComponentsInChildren<Base>(false).size(), 2u);

    const auto all = engine.FindObjectsOfType<Base>();
    ASSERT_EQ(all.size(), 2u) << "inactive objects are not found by default";
    EXPECT_EQ(all[0], &derived);
    EXPECT_EQ(all[1], &base);
    EXPECT_EQ(engine.FindObjectsOfType<Base>(true).size(), 3u);
}

}  // namespace
}  // namespace engine::testing
