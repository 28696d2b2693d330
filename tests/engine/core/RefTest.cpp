/*
 * Shows what a Ref reports once its target is gone: by direct destruction, inside OnDestroy
 * callbacks, across a scene load and after the engine itself has ended. In each case it must test
 * as absent, without anyone having reset it. Components defined here write what they see into
 * string lists, which the tests compare.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/testing/CodeScenes.h"
#include "tests/engine/core/Journal.h"

namespace engine::testing {
namespace {

TEST(Ref, TestsAbsentOnceTheTargetIsGoneAndThrowsOnUse) {
    Engine engine;
    Object& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    Ref<Object> object(&o);
    Ref<Recorder> component(&r);
    // A reference to the derived type converts to one to its base, and both go absent together.
    Ref<Component> base = component;
    Ref<Object> copy = object;
    EXPECT_TRUE(object == copy);
    EXPECT_FALSE(object == nullptr);

    engine.DestroyImmediate(o);
    EXPECT_FALSE(object);
    EXPECT_FALSE(base);
    EXPECT_TRUE(component == nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    // Get returns null for a lost target, while access through the arrow throws.
    EXPECT_THROW((void)component->Name(), MissingReference);
    EXPECT_TRUE(object == Ref<Object>()) << "a destroyed target compares equal to an absent one";
    EXPECT_TRUE(object.Refers(&o)) << "identity survives for removal from lists";
}

// Each watcher holds a reference to the other and reports what it sees in its OnDestroy.
struct Watcher : Component {
    Ref<Object> other;
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override { seen->push_back(Name() + (other ? " sees other" : " sees nothing")); }
};

TEST(Ref, InsideDestructionCallbacksEarlierVictimsAreAlreadyAbsent) {
    Engine engine;
    std::vector<std::string> seen;
    Object& a = engine.CreateObject("a");
    Object& b = engine.CreateObject("b");
    auto& wa = a.AddComponent<Watcher>();
    auto& wb = b.AddComponent<Watcher>();
    wa.other = &b;
    wb.other = &a;
    // OnDestroy writes through this pointer without testing it, so it must be set before either
    // object goes.
    wa.seen = wb.seen = &seen;
    engine.Destroy(a);
    engine.Destroy(b);
    engine.Step(0.1);
    // Victims go in the order they were requested. The first still sees the other, although that
    // one is already marked for destruction.
    EXPECT_EQ(seen, (std::vector<std::string>{"a sees other", "b sees nothing"}));
}

// A scene singleton in the usual style: the first copy registers, a later copy removes its object.
struct Singleton : Component {
    static Ref<Singleton> Instance;
    static std::vector<std::string> events;
    void Awake() override {
        if (Instance) {
            events.push_back(Name() + " found a live instance");
            Engine::Get().Destroy(GetObject());
            // Destroy is deferred, so without this return the surplus copy would go on to take the
            // role.
            return;
        }
        events.push_back(Name() + " took the role");
        Instance = this;
    }
};
Ref<Singleton> Singleton::Instance;
std::vector<std::string> Singleton::events;

TEST(Ref, StaticInstanceIsHandedOverAcrossASceneLoad) {
    // Static state outlasts a test. Instance needs no reset, as it turns absent with its target.
    Singleton::events.clear();
    Engine engine;
    CodeScenes scenes;
    // Each lambda copies the name, because it runs only when its scene loads, after this loop has
    // ended.
    for (const char* name : {"first", "second"})
        scenes.Add(name, [name] {
            std::vector<std::unique_ptr<Object>> roots;
            roots.push_back(Object::Make(std::string("manager of ") + name));
            roots.back()->AddComponent<Singleton>();
            return roots;
        });
    engine.SetSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    engine.Step(0.1);
    engine.LoadScene("second");
    engine.Step(0.1);
    // The second manager finds the role free, so the old scene's objects must be gone before the
    // new ones wake.
    EXPECT_EQ(Singleton::events, (std::vector<std::string>{"manager of first took the role",
                                                           "manager of second took the role"}));
    ASSERT_TRUE(Singleton::Instance);
    EXPECT_EQ(Singleton::Instance->Name(), "manager of second");
}

TEST(Ref, SurvivesTheEngineThatMadeIt) {
    // Declared outside the block so that it outlives the engine and is tested after all its
    // objects are gone.
    Ref<Object> ref;
    {
        Engine engine;
        ref = &engine.CreateObject("o");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine::testing
