/*
 * Asks the physics world which colliders cover a point or a circle, compares the names with an
 * exact list, and then checks the shape geometry beneath those answers. The first group of tests
 * works on one fixture engine per test and often queries without a step in between, since a query
 * must reflect changes at once. The second group builds its own engines, with Make turning a
 * ShapeSetup into a probed object. Contact events gather in the shared Heard() list, so it has to
 * be emptied before a step whose events are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

class PhysicsQueries : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new engine, for each test, but Heard() is a
    // function static that outlives them; without this, lines from an earlier test would still be
    // in it.
    void SetUp() override { Heard().clear(); }

    PhysicsWorld& World() { return engine.GetService<PhysicsWorld>(); }

    Engine engine;
};

TEST_F(PhysicsQueries, ResultsComeInCreationOrderWhateverThePlaceOrRegistration) {
    Object& east = MakeCircle(engine, "east", {3.0f, 0}, 0.5f);
    MakeBox(engine, "middle", {0, 0}, {1, 1}, true);
    MakeCircle(engine, "west", {-3.0f, 0}, 0.5f);
    engine.Step(kFrame);
    east.GetComponent<Collider>()->SetEnabled(false);
    east.GetComponent<Collider>()->SetEnabled(true);  // joins the world again, last

    // The expected list tells creation order from the likely alternatives: registration order
    // would give middle, west, east, and left to right would give west, middle, east. The circles
    // at x = 3 and -3 reach in to 2.5 and -2.5, well within the query's radius.
    EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 3.0f)), (Lines{"east", "middle", "west"}));
    // The static call takes no engine, yet it must give the same names in the same order as the
    // world's own method.
    EXPECT_EQ(Names(Physics::OverlapCircle({0, 0}, 3.0f)), (Lines{"east", "middle", "west"}));
    EXPECT_EQ(Names(World().OverlapPoint({3.2f, 0.2f})), (Lines{"east"}));
    EXPECT_EQ(Names(World().OverlapCircle({0, 5.0f}, 1.0f)), Lines{});
}

TEST_F(PhysicsQueries, LayerMasksChooseWhichObjectsAreSeen) {
    // All four circles lie on the same spot, so the mask alone decides who is seen. Layers 0 and
    // 31 are the two ends of the valid range, and the ignored layer is left out of the default
    // mask but not out of AllLayers.
    for (const int layer : {0, Physics::IgnoreRaycastLayer, 5, 31}) {
        Object& o = MakeCircle(engine, "layer" + std::to_string(layer), {0, 0}, 1.0f);
        o.SetLayer(layer);
    }
    struct Case {
        const char* name;
        LayerMask mask;
        Lines seen;
    };
    const Case cases[] = {
        {"default", Physics::DefaultQueryMask, {"layer0", "layer5", "layer31"}},
        {"all", Physics::AllLayers, {"layer0", "layer2", "layer5", "layer31"}},
        {"one layer", LayerMask::Of(5), {"layer5"}},
        {"two layers", LayerMask::Of(2) | LayerMask::Of(31), {"layer2", "layer31"}},
        {"plain bits", LayerMask(1u << 5), {"layer5"}},
        {"none", LayerMask(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 0.5f, c.mask)), c.seen) << c.name;
        EXPECT_EQ(Names(World().OverlapPoint({0, 0}, c.mask)), c.seen) << c.name;
    }
    // 32 and -1 are the nearest values outside the range. Shifting a 32-bit mask by either is
    // undefined in C++, so even a full mask has to answer false here by checking the range.
    EXPECT_FALSE(LayerMask(Physics::AllLayers).Contains(32)) << "layers outside 0..31 are in no mask";
    EXPECT_FALSE(Physics::AllLayers.Contains(-1));
}

TEST_F(PhysicsQueries, OnlyEnabledCollidersOnActiveObjectsAreSeenTriggersIncluded) {
    MakeCircle(engine, "solid", {0, 0}, 1.0f);
    MakeCircle(engine, "trigger", {0, 0}, 1.0f, true);
    MakeCircle(engine, "disabled", {0, 0}, 1.0f).GetComponent<Collider>()->SetEnabled(false);
    MakeCircle(engine, "inactive", {0, 0}, 1.0f).SetActive(false);
    Object& parent = engine.CreateObject("parent");
    Object& child = MakeCircle(engine, "child", {0, 0}, 1.0f);
    child.GetTransform().SetParent(&parent.GetTransform());
    // The child's own active flag is never touched: it drops out of the queries through its parent
    // alone, and comes back when the parent does.
    parent.SetActive(false);
    // The pointer keeps this object alive through both queries, so its absence from the results
    // comes from not being in a scene, not from having been destroyed.
    std::unique_ptr<Object> detached = Object::Make("template");  // never joins a scene
    detached->AddComponent<CircleCollider>();

    EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 0.1f)), (Lines{"solid", "trigger"}));
    parent.SetActive(true);
    EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 0.1f)), (Lines{"solid", "trigger", "child"}));
}

TEST_F(PhysicsQueries, QueriesSeeTransformsAsTheyAreNow) {
    Object& raider = MakeCircle(engine, "raider", {0, 0}, 0.5f);
    Object& tower = MakeCircle(engine, "tower", {0, 0}, 0.5f, true);
    engine.Step(kFrame);

    // No step follows these two changes. The radius is written straight to a field, with no setter
    // to announce it, so the query itself has to pick up the new value.
    raider.GetTransform().SetPosition({40.0f, 0});
    tower.GetComponent<CircleCollider>()->radius = 5.0f;
    EXPECT_EQ(Names(World().OverlapPoint({40.0f, 0.3f})), (Lines{"raider"})) << "moved since the last pass";
    EXPECT_EQ(Names(World().OverlapPoint({0, 4.5f})), (Lines{"tower"})) << "grown since the last pass";
    MakeCircle(engine, "newcomer", {40.0f, 0}, 0.5f);
    EXPECT_EQ(Names(World().OverlapCircle({40.0f, 0}, 0.1f)), (Lines{"raider", "newcomer"}));
}

TEST_F(PhysicsQueries, ShapesAtInfinityOrNaNTouchNothingAndRecover) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Object& lost = MakeCircle(engine, "lost", {0, 0}, 1.0f, true);
    MakeCircle(engine, "raider", {0, 0}, 1.0f);
    engine.Step(kFrame);
    Heard().clear();

    lost.GetTransform().SetPosition({nan, 0});
    engine.Step(kFrame);
    EXPECT_EQ(Heard(), (Lines{"lost.Exit(raider)", "raider.Exit(lost)"}));
    // The radius is finite, but its square, 1e60, overflows a float; the raider must be found all
    // the same, while the collider at NaN must not.
    EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 1e30f)), (Lines{"raider"}));
    EXPECT_EQ(Names(World().OverlapCircle({nan, 0}, 1.0f)), Lines{});
    EXPECT_EQ(Names(World().OverlapPoint({0, std::numeric_limits<float>::infinity()})), Lines{});

    // One NaN position must leave nothing behind: back at a finite place, the collider meets the
    // raider again as a new contact.
    lost.GetTransform().SetPosition({0, 0});
    Heard().clear();
    engine.Step(kFrame);
    EXPECT_EQ(Heard(), (Lines{"lost.Enter(raider)", "raider.Enter(lost)"}));
}

// ---------------------------------------------------------------------------------------------

struct ShapeSetup {
    enum Kind { Circle, Box } kind = Circle;
    Vector2 position;
    Vector2 size{1.0f, 1.0f};  // radius in x for circles
    float zDegrees = 0.0f;
    Vector3 scale = Vector3::One();
    Vector2 offset;
};

ShapeSetup Circle(Vector2 position, float radius, float zDegrees = 0.0f, Vector3 scale = Vector3::One(),
                  Vector2 offset = {}) {
    // The braces fill ShapeSetup in the order its fields are declared, so reordering those fields
    // means changing both this function and Box.
    return {ShapeSetup::Circle, position, {radius, 0.0f}, zDegrees, scale, offset};
}

ShapeSetup Box(Vector2 position, Vector2 size, float zDegrees = 0.0f, Vector3 scale = Vector3::One()) {
    return {ShapeSetup::Box, position, size, zDegrees, scale, {}};
}

// The object has no parent, so its local scale is also its world scale. Shape, offset and trigger
// flag are all set before the caller steps the engine, so the first pass already sees the finished
// collider.
Object& Make(Engine& engine, const std::string& name, const ShapeSetup& setup, bool trigger) {
    Object& o = engine.CreateObject(name);
    Transform& t = o.GetTransform();
    t.SetPosition(setup.position);
    t.SetRotation(Quaternion::FromZ(setup.zDegrees));
    t.SetLocalScale(setup.scale);
    o.AddComponent<Probe>();
    Collider* c = nullptr;
    if (setup.kind == ShapeSetup::Circle) {
        auto& circle = o.AddComponent<CircleCollider>();
        circle.radius = setup.size.x;
        c = &circle;
    } else {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = setup.size;
        c = &box;
    }
    c->offset = setup.offset;
    c->isTrigger = trigger;
    return o;
}

TEST(PhysicsShapes, CircleAndBoxCombinationsMeetExactlyWhenTheyOverlapOrTouch) {
    struct Case {
        const char* name;
        ShapeSetup a;
        ShapeSetup b;
        bool meet;
    };
    // Several cases sit close to the limit. The box corner (1, 1) is 0.85 from (1.6, 1.6), so
    // radius 0.8 misses and 0.9 hits. A 2 by 2 box turned by 45 degrees reaches 1.41 along x, past
    // the circle's near edge at 1.3, where the unturned box stops at 1. Its bounds also cover the
    // corner (1, 1) of the smaller box, but the turned outline does not, so a test on bounds alone
    // would fail. An offset of 1 under scale 2 puts the centre at 2 and the edge at 3.
    const Case cases[] = {
        {"circles overlapping", Circle({0, 0}, 1), Circle({1.9f, 0}, 1), true},
        {"circles touching", Circle({0, 0}, 1), Circle({2.0f, 0}, 1), true},
        {"circles apart", Circle({0, 0}, 1), Circle({2.1f, 0}, 1), false},
        {"circle at a box side", Box({0, 0}, {2, 2}), Circle({1.9f, 0}, 1), true},
        {"circle beside a box", Box({0, 0}, {2, 2}), Circle({2.1f, 0}, 1), false},
        {"circle off a box corner", Box({0, 0}, {2, 2}), Circle({1.6f, 1.6f}, 0.8f), false},
        {"circle over a box corner", Box({0, 0}, {2, 2}), Circle({1.6f, 1.6f}, 0.9f), true},
        {"circle inside a box", Box({0, 0}, {4, 4}), Circle({0.5f, 0}, 0.1f), true},
        {"boxes overlapping", Box({0, 0}, {2, 2}), Box({1.9f, 1.9f}, {2, 2}), true},
        {"boxes apart", Box({0, 0}, {2, 2}), Box({0, 2.1f}, {2, 2}), false},
        {"turned box reaches along its diagonal", Box({0, 0}, {2, 2}, 45), Circle({1.8f, 0}, 0.5f), true},
        {"the same box unturned does not", Box({0, 0}, {2, 2}, 0), Circle({1.8f, 0}, 0.5f), false},
        {"turned box clear of a box its bounds reach", Box({0, 0}, {2, 2}, 45), Box({1.5f, 1.5f}, {1, 1}),
         false},
        {"turned boxes crossing", Box({0, 0}, {4, 0.2f}, 30), Box({0, 0}, {4, 0.2f}, -30), true},
        {"scaled circle uses its larger scale", Circle({0, 0}, 0.5f, 0, {1, 3, 1}), Circle({1.4f, 0}, 0.05f),
         true},
        {"mirrored circle keeps its size", Circle({0, 0}, 0.5f, 0, {-3, 1, 1}), Circle({1.4f, 0}, 0.05f),
         true},
        {"scaled box stretches along x only", Box({0, 0}, {1, 1}, 0, {4, 1, 1}), Circle({1.9f, 0}, 0.05f),
         true},
        {"scaled box stays thin in y", Box({0, 0}, {1, 1}, 0, {4, 1, 1}), Circle({0, 0.7f}, 0.1f), false},
        {"offset moves the circle and scales with the object", Circle({0, 0}, 0.5f, 0, {2, 2, 1}, {1, 0}),
         Circle({2.9f, 0}, 0.05f), true},
        {"offset turns with the object", Circle({0, 0}, 0.5f, 90, {1, 1, 1}, {2, 0}),
         Circle({0, 2.4f}, 0.05f), true},
        {"turned offset leaves its old place", Circle({0, 0}, 0.5f, 90, {1, 1, 1}, {2, 0}),
         Circle({2.0f, 0}, 0.05f), false},
    };
    // Each case runs twice in a fresh engine with exactly one side as the trigger; which side it
    // is must change neither the result nor the order of the events.
    for (const Case& c : cases)
        for (const bool aIsTrigger : {true, false}) {
            Engine engine;
            Heard().clear();
            Make(engine, "a", c.a, aIsTrigger);
            Make(engine, "b", c.b, !aIsTrigger);
            engine.Step(kFrame);
            const Lines expected = c.meet ? Lines{"a.Enter(b)", "b.Enter(a)"} : Lines{};
            EXPECT_EQ(Heard(), expected)
                << c.name << (aIsTrigger ? " (a is the trigger)" : " (b is the trigger)");
            // A query with the second shape's centre sees the first only where it really is.
            const Collider& a = *engine.ActiveScene().Find("a")->GetComponent<Collider>();
            // Comparing the world shapes directly bypasses pair finding and event delivery, so if
            // only the check on Heard() fails, the geometry is not to blame.
            EXPECT_EQ(a.WorldShape().Overlaps(
                          engine.ActiveScene().Find("b")->GetComponent<Collider>()->WorldShape()),
                      c.meet)
                << c.name;
        }
}

TEST(PhysicsShapes, PointsOnTheOutlineAreInsideAndTurnedBoxesAreTestedExactly) {
    Engine engine;
    MakeCircle(engine, "circle", {0, 0}, 1.0f);
    Object& box = MakeBox(engine, "box", {10.0f, 0}, {2, 2});
    box.GetTransform().SetRotation(Quaternion::FromZ(45));
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    struct Case {
        Vector2 point;
        Lines hit;
    };
    // (0.8, 0.8) is 1.13 from the circle's centre, inside its bounding square but outside the
    // circle. The turned box covers points whose x and y distances from its centre add up to at
    // most 1.41: (10.5, 0.5) gives 1.0 and hits, (10.8, 0.8) gives 1.6 and misses although it is
    // within the bounds.
    const Case cases[] = {
        {{1.0f, 0}, {"circle"}},  {{0, -1.0f}, {"circle"}}, {{0.8f, 0.8f}, {}},       {{11.3f, 0}, {"box"}},
        {{10.0f, 1.3f}, {"box"}}, {{10.8f, 0.8f}, {}},      {{10.5f, 0.5f}, {"box"}}, {{11.5f, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(world.OverlapPoint(c.point)), c.hit) << c.point.x << ", " << c.point.y;
}

TEST(PhysicsShapes, WorldRadiusFollowsEveryParentsScale) {
    Engine engine;
    Object& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2.0f, -0.5f, 1.0f});
    Object& child = engine.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalScale({1.0f, -3.0f, 1.0f});
    auto& circle = child.AddComponent<CircleCollider>();
    circle.radius = 0.5f;
    // Scales are multiplied per axis before the larger is taken: x gives 2 * 1 and y gives -0.5 *
    // -3 = 1.5. Multiplying each object's largest scale instead would give 2 * 3 * 0.5 = 3.
    EXPECT_FLOAT_EQ(circle.WorldRadius(), 1.0f) << "0.5 times max(|2|, |1.5|)";
    EXPECT_FLOAT_EQ(circle.WorldShape().radius, 1.0f);
    circle.radius = -1.0f;
    EXPECT_FLOAT_EQ(circle.WorldRadius(), 0.0f) << "a negative radius is a point";
}

}  // namespace
}  // namespace engine::testing
