// Contacts are found only around colliders that moved and kept between passes; these cases are the ones
// such bookkeeping gets wrong: pairs found from either side, both sides moving at once, shapes that part
// inside the tree's margins, many sides leaving at once, and moves made through a parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

class PhysicsPairs : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }

    PhysicsWorld& World() { return engine.GetService<PhysicsWorld>(); }

    Lines Frame() {
        Heard().clear();
        engine.Step(kFrame);
        return Heard();
    }

    static void MoveTo(Object& o, Vector3 at) { o.GetTransform().SetPosition(at); }

    Engine engine;
};

TEST_F(PhysicsPairs, PairsBegunInOnePassComeInCreationOrderWhicheverSideMoved) {
    // Made in this order: a still trigger between movers made before and after it, and a second still
    // trigger made last. Which side moves differs from pair to pair.
    Object& early = MakeCircle(engine, "early", {-10, 0}, 0.5f);
    Object& gate = MakeCircle(engine, "gate", {0, 0}, 1.0f, true);
    Object& late = MakeCircle(engine, "late", {10, 0}, 0.5f);
    Object& wanderer = MakeCircle(engine, "wanderer", {0, 10}, 0.5f, true);
    Object& post = MakeCircle(engine, "post", {3, 0}, 1.0f, true);
    // They join the world again in the reverse order, so that the world holds them against their making.
    for (Object* o : {&post, &wanderer, &late, &gate, &early}) o->SetActive(false);
    for (Object* o : {&post, &wanderer, &late, &gate, &early}) o->SetActive(true);
    EXPECT_EQ(Frame(), Lines{});

    MoveTo(late, {0.5f, 0});      // found from its own side (it moved, the gate did not)
    MoveTo(early, {-0.5f, 0});    // the same from a collider made before the gate
    MoveTo(gate, {0.1f, 0});      // the gate moves too: both sides of two pairs moved
    MoveTo(wanderer, {3, 0.5f});  // meets the post and, made later, nobody else
    EXPECT_EQ(Frame(), (Lines{"early.Enter(gate)", "gate.Enter(early)", "gate.Enter(late)",
                              "late.Enter(gate)", "wanderer.Enter(post)", "post.Enter(wanderer)"}));
    EXPECT_EQ(World().ContactCount(), 3u);

    // Everything leaves at once; the exits keep the same order.
    for (Object* o : {&early, &late, &wanderer}) MoveTo(*o, {o->GetTransform().Position().x, -20});
    EXPECT_EQ(Frame(), (Lines{"early.Exit(gate)", "gate.Exit(early)", "gate.Exit(late)", "late.Exit(gate)",
                              "wanderer.Exit(post)", "post.Exit(wanderer)"}));
}

TEST_F(PhysicsPairs, TwoMoversMeetingInOnePassMeetOnce) {
    Object& left = MakeCircle(engine, "left", {-5, 0}, 0.5f, true);
    Object& right = MakeCircle(engine, "right", {5, 0}, 0.5f, true);
    engine.Step(kFrame);
    for (float x = 4.0f; x >= 0.0f; x -= 1.0f) {
        MoveTo(left, {-x, 0});
        MoveTo(right, {x, 0});
        const Lines heard = Frame();
        const Lines expected = x <= 0.5f ? Lines{"left.Enter(right)", "right.Enter(left)"} : Lines{};
        EXPECT_EQ(heard, expected) << "at " << x;
    }
    EXPECT_EQ(World().ContactCount(), 1u);
    EXPECT_EQ(Frame(), Lines{}) << "standing together is not meeting again";
}

TEST_F(PhysicsPairs, ShapesThatPartAndMeetAgainByAHairAreSeenEveryTime) {
    // Steps far smaller than any margin the trees keep: the pair stays known while the shapes part and
    // meet, and every change must still be heard.
    MakeCircle(engine, "trap", {0, 0}, 1.0f, true);
    Object& raider = MakeCircle(engine, "raider", {2.001f, 0}, 1.0f);
    EXPECT_EQ(Frame(), Lines{});
    const float steps[] = {1.999f, 2.001f, 2.0f, 2.0005f, 1.9f, 2.01f};
    const char* heard[] = {"enter", "exit", "enter", "exit", "enter", "exit"};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        MoveTo(raider, {steps[i], 0});
        const bool enter = std::string(heard[i]) == "enter";
        EXPECT_EQ(Frame(), enter ? (Lines{"trap.Enter(raider)", "raider.Enter(trap)"})
                                 : (Lines{"trap.Exit(raider)", "raider.Exit(trap)"}))
            << "at x = " << steps[i];
    }
}

TEST_F(PhysicsPairs, ManySidesLeavingInOneFrameEachTellTheOthersOnce) {
    Object& tower = MakeCircle(engine, "tower", {0, 0}, 3.0f, true);
    std::vector<Object*> raiders;
    for (int i = 0; i < 6; ++i)
        raiders.push_back(
            &MakeCircle(engine, "raider" + std::to_string(i), {0.1f * static_cast<float>(i), 0}, 0.5f));
    MakeCircle(engine, "gate", {1.0f, 0}, 1.0f, true);
    engine.Step(kFrame);
    ASSERT_EQ(World().ContactCount(), 13u) << "six raiders in the tower and the gate, the tower and the gate";

    // Destroyed out of their order, every other one: each tells the others as it goes.
    for (const int i : {4, 0, 2}) engine.Destroy(*raiders[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Frame(), (Lines{"tower.Exit(raider4)", "gate.Exit(raider4)", "tower.Exit(raider0)",
                              "gate.Exit(raider0)", "tower.Exit(raider2)", "gate.Exit(raider2)"}));
    EXPECT_EQ(World().ContactCount(), 7u);

    // The ones left still end their contacts properly, one by one and all at once.
    raiders[3]->SetActive(false);
    EXPECT_EQ(Heard().back(), "gate.Exit(raider3)");
    MoveTo(tower, {40, 0});
    EXPECT_EQ(Frame(), (Lines{"tower.Exit(raider1)", "raider1.Exit(tower)", "tower.Exit(raider5)",
                              "raider5.Exit(tower)", "tower.Exit(gate)", "gate.Exit(tower)"}));
    EXPECT_EQ(World().ContactCount(), 2u) << "raider1 and raider5 stay in the gate";
    raiders[3]->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"raider3.Enter(gate)", "gate.Enter(raider3)"}));
}

// The world keeps its colliders packed: when one leaves, another takes its place. The contacts of the one
// that moved must follow it, whichever side of them it is.
TEST_F(PhysicsPairs, ContactsFollowAColliderMovedWithinTheWorldByAnothersLeaving) {
    for (const bool raiderFirst : {true, false}) {
        SCOPED_TRACE(raiderFirst ? "the raider is the side made first" : "the raider is the side made last");
        Engine local;
        Heard().clear();
        Object* raider = nullptr;
        if (raiderFirst) raider = &MakeCircle(local, "raider", {0.5f, 0}, 0.5f);
        MakeCircle(local, "trap", {0, 0}, 1.0f, true);
        if (!raiderFirst) raider = &MakeCircle(local, "raider", {0.5f, 0}, 0.5f);
        Object& bystander = MakeCircle(local, "bystander", {20, 0}, 0.5f);
        raider->SetActive(false);  // the bystander fills the raider's place...
        raider->SetActive(true);   // ...and the raider comes back last
        local.Step(kFrame);
        ASSERT_EQ(Heard().size(), 2u);

        local.DestroyImmediate(bystander);                    // the raider fills the bystander's place
        MakeCircle(local, "newcomer", {-20, 0}, 0.5f, true);  // and a newcomer the raider's last one
        Heard().clear();
        local.Step(kFrame);
        EXPECT_EQ(Heard(), Lines{}) << "the raider still stands in the trap";
        raider->GetTransform().SetPosition({5, 0});
        local.Step(kFrame);
        const Lines exit = raiderFirst ? Lines{"raider.Exit(trap)", "trap.Exit(raider)"}
                                       : Lines{"trap.Exit(raider)", "raider.Exit(trap)"};
        EXPECT_EQ(Heard(), exit);
    }
}

// Raiders come and go through two traps for a while in a fixed pattern (leaving the world, coming back,
// walking in and out); whatever the churn, the traps know exactly who stands in them.
TEST_F(PhysicsPairs, ContactsStayTrueThroughLongChurn) {
    Object& west = MakeCircle(engine, "west", {0, 0}, 2.0f, true);
    Object& east = MakeCircle(engine, "east", {3, 0}, 2.0f, true);
    std::vector<Object*> raiders;
    for (int i = 0; i < 8; ++i)
        raiders.push_back(&MakeCircle(engine, "r" + std::to_string(i), {-10, 0}, 0.25f));
    const float places[] = {-10.0f, -1.0f, 1.5f, 4.0f};  // outside, west only, both, east only
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (int frame = 0; frame < 200; ++frame) {
        // Now and then a trap itself leaves for a frame and comes back.
        Object& trap = frame % 2 == 0 ? west : east;
        if (frame % 7 == 3) trap.SetActive(false);
        if (frame % 7 == 4) trap.SetActive(true);
        for (int k = 0; k < 3; ++k) {
            Object& r = *raiders[next() % raiders.size()];
            if (next() % 3 == 0)
                r.SetActive(!r.ActiveSelf());
            else
                r.GetTransform().SetPosition({places[next() % 4], 0});
        }
        engine.Step(kFrame);
        const bool westIn = west.ActiveSelf();
        const bool eastIn = east.ActiveSelf();
        std::size_t expected = westIn && eastIn ? 1 : 0;  // the traps overlap each other
        for (const Object* r : raiders) {
            if (!r->ActiveSelf()) continue;
            const float x = r->GetTransform().Position().x;
            expected +=
                (westIn && (x == -1.0f || x == 1.5f) ? 1 : 0) + (eastIn && (x == 1.5f || x == 4.0f) ? 1 : 0);
        }
        ASSERT_EQ(World().ContactCount(), expected) << "frame " << frame;
    }

    // Each trap, taken away, tells exactly the raiders standing in it.
    west.SetActive(true);
    east.SetActive(true);
    engine.Step(kFrame);
    for (Object* trap : {&west, &east}) {
        const bool isWest = trap == &west;
        Lines expected;
        if (isWest) expected.push_back("east.Exit(west)");  // made before the raiders
        for (const Object* r : raiders) {
            const float x = r->GetTransform().Position().x;
            if (r->ActiveSelf() && (x == 1.5f || x == (isWest ? -1.0f : 4.0f)))
                expected.push_back(r->Name() + ".Exit(" + trap->Name() + ")");
        }
        Heard().clear();
        engine.DestroyImmediate(*trap);
        EXPECT_EQ(Heard(), expected);
    }
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(PhysicsPairs, AColliderLeavingAndComingBackInOneFrameIsMetAgain) {
    MakeCircle(engine, "trap", {0, 0}, 1.0f, true);
    Object& raider = MakeCircle(engine, "raider", {0.5f, 0}, 0.5f);
    engine.Step(kFrame);
    Heard().clear();
    raider.SetActive(false);
    raider.SetActive(true);
    EXPECT_EQ(Heard(), (Lines{"trap.Exit(raider)"}));
    EXPECT_EQ(Frame(), (Lines{"trap.Enter(raider)", "raider.Enter(trap)"}));
}

TEST_F(PhysicsPairs, MovingScalingOrReparentingAParentCarriesItsChildrensColliders) {
    struct Case {
        const char* name;
        void (*change)(Object& squad, Object& other);
    };
    const Case cases[] = {
        {"moved",
         [](Object& squad, Object&) {
             squad.GetTransform().SetPosition({10, 0});
         }},
        {"moved locally",
         [](Object& squad, Object&) {
             squad.GetTransform().SetLocalPosition({10, 0});
         }},
        {"scaled",
         [](Object& squad, Object&) {
             squad.GetTransform().SetLocalScale({5, 5, 1});
         }},
        {"turned", [](Object& squad, Object&) { squad.GetTransform().SetRotation(Quaternion::FromZ(180)); }},
        {"put under a parent far away",
         [](Object& squad, Object& other) { squad.GetTransform().SetParent(&other.GetTransform(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Heard().clear();
        Object& squad = local.CreateObject("squad");
        Object& spear = MakeCircle(local, "spear", {-2, 0}, 0.5f, true);
        spear.GetTransform().SetParent(&squad.GetTransform());
        MakeCircle(local, "trap", {-2, 0}, 0.5f, true);
        MakeCircle(local, "goal", {8, 0}, 0.5f, true);
        Object& far = local.CreateObject("far");
        far.GetTransform().SetPosition({10, 0});
        local.Step(kFrame);
        ASSERT_EQ(Heard(), (Lines{"spear.Enter(trap)", "trap.Enter(spear)"}));

        PhysicsWorld& world = local.GetService<PhysicsWorld>();
        ASSERT_EQ(Names(world.OverlapPoint({-2, 0})), (Lines{"spear", "trap"}));
        c.change(squad, far);
        const Vector2 now = spear.GetTransform().Position().XY();
        EXPECT_EQ(Names(world.OverlapPoint({-2, 0})), (Lines{"trap"})) << "the query sees the child move";
        EXPECT_EQ(Names(world.OverlapPoint(now)), now.x > 7.5f ? (Lines{"spear", "goal"}) : (Lines{"spear"}));
        Heard().clear();
        local.Step(kFrame);
        EXPECT_EQ(Heard().front(), "spear.Exit(trap)");
    }
}

TEST_F(PhysicsPairs, ChangedSettingsAreSeenByTheNextQueryAndPass) {
    struct Case {
        const char* name;
        void (*change)(BoxCollider& gate, const BoxCollider& mould);
        Vector2 nowIn;   // a point the changed gate covers
        Vector2 nowOut;  // a point it covered before and no longer does
    };
    const Case cases[] = {
        {"smaller",
         [](BoxCollider& g, const BoxCollider&) {
             g.size = {0.2f, 0.2f};
         },
         {0, 0},
         {0.5f, 0}},
        {"offset",
         [](BoxCollider& g, const BoxCollider&) {
             g.offset = {3, 0};
         },
         {3, 0},
         {0, 0}},
        {"copied from another",
         [](BoxCollider& g, const BoxCollider& mould) {
             g.size = mould.size;
             g.offset = mould.offset;
         },
         {0, 5.5f},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Heard().clear();
        Object& gate = MakeBox(local, "gate", {0, 0}, {1.5f, 1.5f}, true);
        auto& mould = local.CreateObject("mould").AddComponent<BoxCollider>();
        mould.GetTransform().SetPosition({40, 0});
        mould.size = {0.1f, 0.1f};
        mould.offset = {0, 5.5f};
        MakeCircle(local, "raider", {0.6f, 0}, 0.05f);
        local.Step(kFrame);
        ASSERT_EQ(Heard(), (Lines{"gate.Enter(raider)", "raider.Enter(gate)"}));

        PhysicsWorld& world = local.GetService<PhysicsWorld>();
        c.change(*gate.GetComponent<BoxCollider>(), mould);
        EXPECT_EQ(Names(world.OverlapPoint(c.nowIn)), (Lines{"gate"}));
        EXPECT_EQ(Names(world.OverlapPoint(c.nowOut)), Lines{});
        Heard().clear();
        local.Step(kFrame);
        EXPECT_EQ(Heard(), (Lines{"gate.Exit(raider)", "raider.Exit(gate)"}));
    }
}

}  // namespace
}  // namespace engine::testing
