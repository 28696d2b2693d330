/*
 * Runs an engine through scene loads and object copying and checks what its components saw. The
 * fixture registers two one-object scenes in a build list, loads index 0 and steps one frame, so
 * each scene test starts from a "map" scene that has already run, with an empty journal. LoadScene
 * only files a request that the end of the next Step carries out, so the tests ask, step, and then
 * look at the journal, the active scene or the captured log. The last test copies a template tree
 * through a registered copy function.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/CodeScenes.h"
#include "tests/engine/core/Journal.h"

namespace engine::testing {
namespace {

std::vector<std::unique_ptr<Object>> OneRecorder(const std::string& name) {
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(Object::Make(name));
    roots.back()->AddComponent<Recorder>();
    return roots;
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // The order of the Add calls fixes the build indices: "map" is 0 and "level" is 1. The
        // tests load by these numbers.
        scenes.Add("map", [] { return OneRecorder("map object"); });
        scenes.Add("level", [] { return OneRecorder("level object"); });
        engine.SetSceneSource(&scenes);
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
        // This frame lets the first scene settle, and the clear after it drops whatever the load
        // and that frame recorded. A test's journal then holds nothing but its own frames.
        engine.Step(0.1);
        Journal().clear();
    }

    // Declared before the engine because the engine is given a pointer to it: members are
    // destroyed in reverse order, so the list outlives its user.
    CodeScenes scenes;
    Engine engine;
};

TEST_F(Scenes, LoadReplacesTheSceneAfterTheFrameAndTheOldGoesBeforeTheNewWakes) {
    engine.LoadScene(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "map") << "nothing changes until the frame ends";
    engine.Step(0.1);
    EXPECT_EQ(Journal(), (Lines{"map object.Update", "map object.LateUpdate", "map object.OnDisable",
                                "map object.OnDestroy", "level object.Awake", "level object.OnEnable"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "level");
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
}

TEST_F(Scenes, KeptObjectsSurviveAndReloadByNameRebuildsTheScene) {
    Object& kept = engine.CreateObject("service");
    engine.DontDestroyOnLoad(kept);
    Ref<Object> keptRef(&kept);
    // A Ref tests false once its object is destroyed, so it can be asked after the reload, where a
    // plain pointer would dangle.
    Ref<Object> sceneObject(engine.ActiveScene().Roots()[0].get());
    engine.LoadScene("map");
    engine.Step(0.1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(sceneObject) << "a reload makes new objects";
    // The kept object is not counted among the scene's roots, so the one root is the rebuilt map
    // object.
    EXPECT_EQ(engine.ActiveScene().Roots().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(Scenes, ObjectsMadeDuringTeardownGoWithTheOldScene) {
    struct Spawner : Component {
        // Runs while the old scene is being taken down. Were the new object to land in the next
        // scene, the root count below would be two.
        void OnDestroy() override { Engine::Get().CreateObject("made during teardown"); }
    };
    engine.ActiveScene().Roots()[0]->AddComponent<Spawner>();
    engine.LoadScene(1);
    engine.Step(0.1);
    ASSERT_EQ(engine.ActiveScene().Roots().size(), 1u);
    EXPECT_EQ(engine.ActiveScene().Roots()[0]->Name(), "level object");
}

TEST_F(Scenes, AFailedLoadKeepsTheCurrentSceneAndSaysWhy) {
    // Takes index 2, after the two scenes from SetUp, which is why the message for index 7 speaks
    // of 3 scenes.
    scenes.Add("broken", nullptr);
    Log::BeginCapture();
    engine.LoadScene(2);
    engine.Step(0.1);
    engine.LoadScene(7);
    engine.Step(0.1);
    // No Step follows, yet a third message is expected: an unknown name is reported by the call
    // itself.
    engine.LoadScene("nowhere");
    Log::EndCapture();
    EXPECT_EQ(engine.ActiveScene().Name(), "map");
    ASSERT_EQ(Log::Captured().size(), 3u);
    EXPECT_EQ(Log::Captured()[0].message, "LoadScene: scene broken has no builder");
    EXPECT_EQ(Log::Captured()[1].message, "LoadScene: build index 7 is outside the build list (3 scenes)");
    EXPECT_EQ(Log::Captured()[2].message, "LoadScene: no scene named \"nowhere\" in the build list");
}

// A component whose fields are copied by hand-written registration, as the content module does for every
// class.
struct Linked : Component {
    Ref<Object> target;
    int value = 0;
    bool awakeSawValue = false;
    // The flag stays false if Awake runs before the copy function has set value to 42, so it
    // records the order of the two.
    void Awake() override { awakeSawValue = value == 42; }
};

TEST(Instantiate, CopiesTheTreeRemapsInnerReferencesAndWakesInsideTheCall) {
    TypeRegistry::Instance().Register(
        TypeRegistry::Entry{"Linked", typeid(Linked), [] { return std::make_unique<Linked>(); },
                            [](const Component& from, Component& to, const CopyContext& context) {
                                const auto& f = static_cast<const Linked&>(from);
                                auto& t = static_cast<Linked&>(to);
                                t.value = f.value;
                                // Remap answers with the counterpart inside the copy, or null when
                                // the target lies outside the copied tree. The muzzle becomes the
                                // copy's own child, while "outside" gives null and the original
                                // reference is kept.
                                Object* inner = context.Remap(f.target.Get());
                                t.target = inner != nullptr ? Ref<Object>(inner) : f.target;
                            }});
    Engine engine;
    Object& outside = engine.CreateObject("outside");
    // The template is made without the engine and owned by this pointer, so it belongs to no
    // scene.
    auto templ = Object::Make("enemy");
    templ->GetTransform().SetLocalPosition({5, 0, 0});
    Object& muzzle = templ->AddChild(Object::Make("muzzle"));
    auto& toMuzzle = templ->AddComponent<Linked>();
    toMuzzle.target = &muzzle;
    toMuzzle.value = 42;
    auto& toOutside = muzzle.AddComponent<Linked>();
    toOutside.target = &outside;

    Object& copy = engine.Instantiate(*templ);
    auto* copied = copy.GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->awakeSawValue) << "fields are in place before Awake";
    EXPECT_EQ(copied->target.Get(), &copy.Child(0)) << "reference into the template points into the copy";
    EXPECT_EQ(copy.Child(0).GetComponent<Linked>()->target.Get(), &outside)
        << "outside references are shared";
    EXPECT_EQ(copy.GetTransform().Position(), (Vector3{5, 0, 0})) << "a root copy keeps the world position";
    EXPECT_FALSE(toMuzzle.IsAwake()) << "the template itself never wakes";

    Object& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({1, 1, 0});
    Object& child = engine.Instantiate(*templ, &parent.GetTransform());
    // The template's local (5, 0, 0) added to the parent's (1, 1, 0) gives (6, 1, 0).
    EXPECT_EQ(child.GetTransform().Position(), (Vector3{6, 1, 0}))
        << "under a parent it keeps its local placement";
}

}  // namespace
}  // namespace engine::testing
