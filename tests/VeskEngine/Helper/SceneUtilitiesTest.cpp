// The small scene utilities: a material given its one configured colour, objects kept upright at the
// moments their configuration names, and an object kept across a scene load.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Helper/ColorRandomizer.h"
#include "VeskEngine/Helper/KeepAcrossScenesScript.h"
#include "VeskEngine/Helper/TransformAlwaysStayUp.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Object;
using engine::Quaternion;
using Phase = TransformAlwaysStayUp::ExecutionPhase;

// Besides being a starting colour, this is what the default-settings cases expect from an
// unconfigured component, so a new default there must be matched here.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Returned as a shared_ptr so that renderers and the randomizer can hold the very same material,
// which is what makes a change by one visible to the others.
std::shared_ptr<engine::Material> MakeMaterial(Color color) {
    auto material = std::make_shared<engine::Material>();
    material->SetName("Banner");
    material->color = color;
    return material;
}

TEST(ColorRandomizer, AlwaysSetsItsOneConfiguredColourOnTheSharedMaterial) {
    struct Case {
        const char* name;
        Color before;
        std::optional<Color> configured;  // nullopt: the default of a new component
        Color expected;
    };
    const Case cases[] = {
        {"default settings on a blue material", kBlue, std::nullopt, kRed},
        {"default settings on a material that is red already", kRed, std::nullopt, kRed},
        {"a designer's half-transparent green", kBlue, Color{0, 1, 0, 0.5f}, Color{0, 1, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        auto material = MakeMaterial(c.before);
        // Two flags drawn with the same material: both change, since it is one asset.
        Object& left = world.Create("Left flag");
        // Both renderers get the same pointer. Only the left flag carries the randomizer, so a
        // change seen on the right flag can only have come through the shared material.
        left.AddComponent<engine::MeshRenderer>().material = material;
        Object& right = world.Create("Right flag");
        right.AddComponent<engine::MeshRenderer>().material = material;
        auto& randomizer = left.AddComponent<ColorRandomizer>();
        randomizer._material = material;
        // With nullopt the field is left alone, so the component's own initial value is what gets
        // tested.
        if (c.configured) randomizer._defaultColor = *c.configured;

        // Repeated calls must give the same colour each time; in spite of the component's name
        // nothing varies from call to call.
        for (int call = 0; call < 3; ++call) {
            randomizer.ChangeColor();
            EXPECT_EQ(left.GetComponent<engine::MeshRenderer>()->material->color, c.expected)
                << "call " << call;
            EXPECT_EQ(right.GetComponent<engine::MeshRenderer>()->material->color, c.expected)
                << "call " << call;
        }
        EXPECT_EQ(world.Problems(), "");
    }
}

TEST(ColorRandomizer, WithoutAMaterialSaysSoAndChangesNothing) {
    engine::testing::World world;
    auto& randomizer = world.Create("Lamp").AddComponent<ColorRandomizer>();
    randomizer.ChangeColor();
    // Checks that the failure is reported once and nothing else is logged, and guards the indexing
    // below.
    ASSERT_EQ(world.LogLines().size(), 1u);
    EXPECT_EQ(world.LogLines()[0].level, LogLevel::Error);
    EXPECT_EQ(world.LogLines()[0].message, "ColorRandomizer: no _material is set, so no colour was changed");
    EXPECT_EQ(world.LogLines()[0].context, "Lamp (ColorRandomizer)");
}

// A parent turned 30 degrees with a child turned 20 more: the child leans 50 degrees in the world.
struct Leaning {
    // The tree is finished, flags included, before the world adopts it. An object is enabled
    // during adoption, so flags set afterwards would come too late for AtEnable.
    explicit Leaning(Phase phases) {
        auto parentObject = Object::Make("Tower top");
        parentObject->GetTransform().SetLocalRotation(Quaternion::FromZ(30.0f));
        auto childObject = Object::Make("Banner");
        childObject->GetTransform().SetLocalRotation(Quaternion::FromZ(20.0f));
        childObject->AddComponent<TransformAlwaysStayUp>().config.executionPhases = phases;
        // Ownership moves to the parent and the returned reference gives the address the tests
        // keep using.
        child = &parentObject->AddChild(std::move(childObject));
        // Taken before the unique_ptr is moved away. The move hands over ownership but leaves the
        // object where it is, so the pointer stays good.
        parent = parentObject.get();
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(parentObject));
        world.GetEngine().Adopt(std::move(roots));  // wakes and enables, as a scene load does
    }
    /// The child's lean in the world, in degrees.
    [[nodiscard]] float Lean() const { return child->GetTransform().ZAngle(); }
    /// Tilts the child 20 degrees against its parent again.
    void Tilt() const { child->GetTransform().SetLocalRotation(Quaternion::FromZ(20.0f)); }

    // Owns the adopted tree, so parent and child may be used only while this member lives.
    engine::testing::World world;
    Object* parent = nullptr;
    Object* child = nullptr;
};

TEST(TransformAlwaysStayUp, SetsItsObjectUprightInTheWorldExactlyAtTheMomentsItNames) {
    struct Case {
        const char* name;
        Phase phases;
        float enabled;       // once woken and enabled, before any frame
        float firstFrame;    // tilted again, then the first frame (Start, Update)
        float parentTurned;  // the parent turned to 60 degrees, one more frame
        float enabledAgain;  // switched off, tilted again, switched on
    };
    // The flags are joined as bits and cast back to the enum; 1 and 2 together are the AtStart and
    // AtEnable of the case that uses it.
    const auto both = static_cast<Phase>(1u | 2u);
    // The upright child gets a local turn that cancels its parent's. For AtStart the first frame
    // leaves it at -30 under a parent at 30, which is 0 in the world. With the parent at 60 and no
    // further correction it shows 60 - 30 = 30, and tilted again 60 + 20 = 80. For AtUpdate the
    // frame after the parent's turn corrects it back to 0, but the last column is 80, because no
    // frame follows the switching on.
    const Case cases[] = {
        {"None", Phase::None, 50, 50, 80, 80},
        {"AtStart", Phase::AtStart, 50, 0, 30, 80},
        {"AtEnable", Phase::AtEnable, 0, 50, 80, 0},
        {"AtStart and AtEnable: upright twice before the first frame", both, 0, 0, 30, 0},
        {"AtUpdate", Phase::AtUpdate, 50, 0, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leaning scene(c.phases);
        EXPECT_NEAR(scene.Lean(), c.enabled, 1e-3f);
        // Undoes whatever enabling did, so the next value shows the effect of the first frame
        // alone. AtEnable therefore goes back to 30 + 20 = 50.
        scene.Tilt();
        scene.world.Step();
        EXPECT_NEAR(scene.Lean(), c.firstFrame, 1e-3f);
        scene.parent->GetTransform().SetLocalRotation(Quaternion::FromZ(60.0f));
        scene.world.Step();
        EXPECT_NEAR(scene.Lean(), c.parentTurned, 1e-3f);
        auto* stayUp = scene.child->GetComponent<TransformAlwaysStayUp>();
        // Switched off before the tilt and checked without a step in between, so only the enabling
        // itself can bring the child upright.
        stayUp->SetEnabled(false);
        scene.Tilt();
        stayUp->SetEnabled(true);
        EXPECT_NEAR(scene.Lean(), c.enabledAgain, 1e-3f);
    }
}

// Turns its object a little every frame, as a spinning decoration does.
class Spinner final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
    void Update() override {
        // Twelve frames add up to 12 * 17 = 204 degrees, so the angle is never a full turn and the
        // wheel is visibly rotated in each tested frame.
        angle += 17.0f;
        GetTransform().SetLocalRotation(Quaternion::FromZ(angle));
    }
    float angle = 0.0f;
};

// The rider has to be corrected after the wheel has turned in the same frame. In the other order
// it would be upright for a moment and then be carried along by the wheel's 17 degrees.
TEST(TransformAlwaysStayUp, AChildOfASpinningParentShowsNoTurnInAnyFrame) {
    engine::testing::World world;
    Object& wheel = world.Create("Wheel");
    wheel.AddComponent<Spinner>();
    Object& rider = world.GetEngine().CreateObject("Rider", &wheel.GetTransform());
    rider.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    rider.AddComponent<TransformAlwaysStayUp>().config.executionPhases = Phase::AtUpdate;
    for (int frame = 0; frame < 12; ++frame) {
        world.Step();
        ASSERT_NE(wheel.GetTransform().ZAngle(), 0.0f);
        const Quaternion seen = rider.GetTransform().Rotation();
        // For a turn about z the quaternion's z is the sine of half the angle: a lag of 17 degrees
        // would give about 0.148 here, far above the tolerance. Its w may be 1 or -1, as both
        // signs stand for the same rotation, hence the absolute value.
        EXPECT_NEAR(seen.z, 0.0f, 1e-6f) << "frame " << frame;
        EXPECT_NEAR(std::abs(seen.w), 1.0f, 1e-6f) << "frame " << frame;
    }
}

// State a kept object carries from one scene to the next.
class Tally final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
    int count = 0;
};

TEST(KeepAcrossScenesScript, ItsObjectOutlivesTheNextSceneLoadWithItsState) {
    engine::testing::World world;
    engine::testing::CodeScenes scenes;
    // Scenes are built by callbacks and later loaded by index, in the order they are added:
    // "first" is 0 and "second" is 1.
    scenes.Add("first", [] {
        std::vector<std::unique_ptr<Object>> roots;
        auto keeper = Object::Make("Keeper");
        keeper->AddComponent<VeskHelper::KeepAcrossScenesScript>();
        keeper->AddComponent<Tally>();
        // Gives the kept object something below it, so the test can tell whether its children come
        // along.
        keeper->AddChild(Object::Make("Keeper child"));
        roots.push_back(std::move(keeper));
        roots.push_back(Object::Make("Scenery"));
        return roots;
    });
    scenes.Add("second", [] {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(Object::Make("Other scenery"));
        return roots;
    });
    world.GetEngine().SetSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();
    Object* keeper = world.GetEngine().KeptScene().Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Differs from the initial 0, so a Keeper that was rebuilt by the scene's callback could not
    // pass for the kept one.
    keeper->GetComponent<Tally>()->count = 7;
    // A Ref can be asked after its object is gone, which a raw pointer could not. Scenery is
    // expected to be destroyed by the next load.
    const engine::Ref<Object> scenery(world.GetEngine().ActiveScene().Find("Scenery"));

    world.GetEngine().LoadScene(1);
    world.Step();
    world.Step();
    EXPECT_FALSE(scenery) << "the rest of the first scene went";
    EXPECT_NE(world.GetEngine().ActiveScene().Find("Other scenery"), nullptr);
    // Must hold before the next line uses the raw pointer obtained ahead of the load.
    ASSERT_NE(world.GetEngine().KeptScene().Find("Keeper"), nullptr);
    EXPECT_EQ(keeper->GetComponent<Tally>()->count, 7);
    EXPECT_NE(world.GetEngine().KeptScene().Find("Keeper/Keeper child"), nullptr);
    EXPECT_EQ(world.Problems(), "");
}

TEST(KeepAcrossScenesScript, OnAChildItKeepsTheWholeTreeOfItsRootAndSaysSo) {
    engine::testing::World world;
    Object& root = world.Create("Camp");
    Object& child = world.GetEngine().CreateObject("Fire", &root.GetTransform());
    // The checks follow without a step, so the component has to act as soon as it is added to an
    // object in a running world.
    child.AddComponent<VeskHelper::KeepAcrossScenesScript>();
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "DontDestroyOnLoad: Fire is not a root; its root is kept"));
    // Comparing addresses shows that the same child moved along with its root, not a copy of it.
    EXPECT_EQ(world.GetEngine().KeptScene().Find("Camp/Fire"), &child);
}

// The three utilities as a designer sets them in content: the names of their fields, the flag names of
// the moments, and a button wired to ChangeColor.
TEST(SceneUtilitiesContent, LoadByTheirEditorNamesAndWork) {
    auto files = std::make_shared<engine::MemoryContent>();
    // The order of this list gives the scene indices used below: the camp is 0 and the road is 1.
    files->Add("build.json", R"({"scenes": ["scenes/camp", "scenes/road"]})");
    // The colour has no fourth number. The later comparison with kBlue expects the alpha to be
    // filled in as 1.
    files->Add("assets/materials/banner.json", R"({"type": "Material", "color": [0, 0, 1]})");
    files->Add("scenes/camp.json", R"({"objects": [
      {"name": "Banner", "transform": {"rotation": 40},
       "components": [{"type": "MeshRenderer", "material": {"asset": "materials/banner"}},
                      {"type": "ColorRandomizer", "_material": {"asset": "materials/banner"},
                       "_defaultColor": [0, 1, 0, 1]},
                      {"type": "TransformAlwaysStayUp", "config": {"executionPhases": ["AtStart", "AtUpdate"]}},
                      {"type": "KeepAcrossScenesScript"},
                      {"type": "Button", "onClick": [{"object": "Banner", "component": "ColorRandomizer",
                                                      "method": "ChangeColor"}]}]}
    ]})");
    files->Add("scenes/road.json", R"({"objects": [{"name": "Road"}]})");
    engine::ContentLoader loader(files);
    engine::testing::World world;
    // LoadBuildList returns an optional error, so an empty result means success.
    ASSERT_FALSE(loader.LoadBuildList());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();

    Object* banner = world.GetEngine().KeptScene().Find("Banner");
    ASSERT_NE(banner, nullptr) << "kept from the moment it woke";
    // The two names in the content's list must end up as the two bits 1 and 4 joined in one value.
    EXPECT_EQ(banner->GetComponent<TransformAlwaysStayUp>()->config.executionPhases,
              static_cast<Phase>(1u | 4u));
    EXPECT_NEAR(banner->GetTransform().ZAngle(), 0.0f, 1e-4f);
    // Read through the renderer, while the click changes the randomizer's _material. Both name the
    // same asset, so the loader must give them one shared instance; with two copies the colour
    // here would stay blue. The check before the click shows that loading alone changes nothing.
    const auto& material = banner->GetComponent<engine::MeshRenderer>()->material;
    EXPECT_EQ(material->color, kBlue);
    banner->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(material->color, (Color{0, 1, 0, 1}));

    world.GetEngine().LoadScene(1);
    world.Step();
    // The same address as before the load, so the object was kept and not built a second time.
    EXPECT_EQ(world.GetEngine().KeptScene().Find("Banner"), banner);
    EXPECT_NE(world.GetEngine().ActiveScene().Find("Road"), nullptr);
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
