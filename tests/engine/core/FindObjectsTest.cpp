// Lookups by type across the running scenes: what FindObjectsOfType lists, and in which order, after each
// kind of change a game makes to its world (components added and removed, objects destroyed, moved under
// another parent or to another sibling place, kept across loads, scenes loaded, copies made, trees built
// aside and adopted).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/CodeScenes.h"

namespace engine::testing {
namespace {

using Names = std::vector<std::string>;

/// A component a designer would look up by type; `label` tells apart two on one object.
class Marker : public Component {
public:
    std::string label;
};
/// A subclass: a lookup of Marker finds it too.
class Beacon final : public Marker {};

// SetUp calls this before every test of the fixture, so the registry is handed the same two names
// repeatedly within one run.
void RegisterMarkers() {
    // One copier serves both types: Beacon adds no field of its own, so casting to Marker reaches
    // all there is to copy. A label that was not carried over would make a copy list as "Prefab"
    // instead of "Prefab:body".
    auto copyLabel = [](const Component& from, Component& to, const CopyContext&) {
        static_cast<Marker&>(to).label = static_cast<const Marker&>(from).label;
    };
    TypeRegistry::Instance().Register(
        {"FindTest.Marker", typeid(Marker), [] { return std::make_unique<Marker>(); }, copyLabel});
    TypeRegistry::Instance().Register(
        {"FindTest.Beacon", typeid(Beacon), [] { return std::make_unique<Beacon>(); }, copyLabel});
}

// Returns the new component so that a test can destroy exactly that one later, even when its
// object has several.
template <class T = Marker>
T& Mark(Object& o, std::string label = {}) {
    auto& m = o.AddComponent<T>();
    m.label = std::move(label);
    return m;
}

// "<object>" or "<object>:<label>" for every Marker found, in the order found.
template <class T>
Names Listed(const std::vector<T*>& found) {
    Names out;
    // Two unlabelled markers on one object give the same text twice, so a test that needs to tell
    // them apart must pass a label.
    for (const T* m : found) out.push_back(m->label.empty() ? m->Name() : m->Name() + ":" + m->label);
    return out;
}

// The object belongs to no scene yet. The caller owns it until it is handed over as a root, as a
// child or through Adopt.
std::unique_ptr<Object> Built(const std::string& name, bool active = true) {
    auto o = Object::Make(name);
    Mark(*o);
    o->SetActive(active);
    return o;
}

// The level as it loads: Gate, an inactive Reserve (never woken) with a Scout, and Lane with Raider
// (a Beacon) and Archer.
std::vector<std::unique_ptr<Object>> Level() {
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(Built("Gate"));
    roots.push_back(Built("Reserve", false));
    // Scout's own flag stays on; it counts as inactive only because of its parent. Activating
    // Reserve alone is therefore enough to list both.
    roots.back()->AddChild(Built("Scout"));
    roots.push_back(Object::Make("Lane"));
    auto raider = Object::Make("Raider");
    Mark<Beacon>(*raider);
    roots.back()->AddChild(std::move(raider));
    roots.back()->AddChild(Built("Archer"));
    return roots;
}

// Roads has no Marker, so it never shows in the lists and serves only as a parent to move things
// under.
std::vector<std::unique_ptr<Object>> Map() {
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(Built("Castle"));
    roots.push_back(Object::Make("Roads"));
    roots.back()->AddChild(Built("Milestone"));
    return roots;
}

class FindObjects : public ::testing::Test {
protected:
    // Scenes are numbered in the order they are added: 0 is "level" and 1 is "map". The tests load
    // by these numbers, so the two Add calls must keep their order.
    void SetUp() override {
        RegisterMarkers();
        scenes.Add("level", Level);
        scenes.Add("map", Map);
        engine.SetSceneSource(&scenes);
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
        // One frame runs first, so that the tests change a world that is already running and not
        // one that has just been loaded.
        engine.Step(0.1);
    }

    // Searches the active scene before the kept one, so a path present in both gives the active
    // object. Paths follow the current hierarchy: after Gate moves under Archer it is found as
    // "Lane/Archer/Gate". A path that matches nothing throws, which ends the test there instead of
    // passing on a null.
    Object& Find(std::string_view path) {
        Object* o = engine.ActiveScene().Find(path);
        if (o == nullptr) o = engine.KeptScene().Find(path);
        if (o == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    Names Active() const { return Listed(engine.FindObjectsOfType<Marker>()); }
    Names All() const { return Listed(engine.FindObjectsOfType<Marker>(true)); }

    // Declared before the engine and so destroyed after it: the engine holds a pointer to this
    // source for its whole life.
    CodeScenes scenes;
    Engine engine;
};

TEST_F(FindObjects, TheLoadedSceneInSceneOrderWithInactiveObjectsOnlyWhenAskedFor) {
    EXPECT_EQ(Active(), (Names{"Gate", "Raider", "Archer"}));
    EXPECT_EQ(All(), (Names{"Gate", "Reserve", "Scout", "Raider", "Archer"}))
        << "the reserve was never woken, yet it is part of the scene";
    EXPECT_EQ(Listed(engine.FindObjectsOfType<Beacon>(true)), Names{"Raider"}) << "only the subclass";
    EXPECT_EQ(engine.FindObjectOfType<Beacon>(), Find("Lane/Raider").GetComponent<Beacon>());
    // Six, one more than the markers, because Lane has a transform but no Marker.
    EXPECT_EQ(engine.FindObjectsOfType<Transform>(true).size(), 6u) << "every object has its transform";

    // Templates and trees being built are no part of any scene.
    auto aside = Built("Aside");
    EXPECT_EQ(All(), (Names{"Gate", "Reserve", "Scout", "Raider", "Archer"}));
}

// The steps share one world, each starting from what the one before left behind. They cannot be
// reordered or removed singly without changing the lists that follow.
TEST_F(FindObjects, AddedAndRemovedComponentsAndDestroyedObjects) {
    struct Step {
        const char* what;
        std::function<void()> change;
        Names active;
        Names all;
    };
    // Set by the second step and used by the third. The fourth step's frame removes the component,
    // so the pointer must not be used after that.
    Marker* second = nullptr;
    // The changes are lambdas because their Find calls must run when the step's turn comes; Tower,
    // for one, does not exist while this table is being built.
    const Step steps[] = {
        {"a component on a parent comes before its children",
         [&] { Mark(Find("Lane")); },
         {"Gate", "Lane", "Raider", "Archer"},
         {"Gate", "Reserve", "Scout", "Lane", "Raider", "Archer"}},
        {"two on one object in the order they were added",
         [&] { second = &Mark(Find("Gate"), "second"); },
         {"Gate", "Gate:second", "Lane", "Raider", "Archer"},
         {"Gate", "Gate:second", "Reserve", "Scout", "Lane", "Raider", "Archer"}},
        {"a component whose removal is pending is still there until the frame ends",
         [&] { engine.Destroy(*second); },
         {"Gate", "Gate:second", "Lane", "Raider", "Archer"},
         {"Gate", "Gate:second", "Reserve", "Scout", "Lane", "Raider", "Archer"}},
        {"and gone after it",
         [&] { engine.Step(0.1); },
         {"Gate", "Lane", "Raider", "Archer"},
         {"Gate", "Reserve", "Scout", "Lane", "Raider", "Archer"}},
        {"a destroyed object goes at the end of the frame with its children",
         [&] {
             // Destroy alone leaves the object listed until the frame ends, so the frame is part
             // of this change. The later DestroyImmediate step needs none.
             engine.Destroy(Find("Lane"));
             engine.Step(0.1);
         },
         {"Gate"},
         {"Gate", "Reserve", "Scout"}},
        {"an object made now comes last; a component on an inactive object only with inactive ones",
         [&] {
             // Tower becomes the last root. The spare marker lands on Scout, whose parent is still
             // inactive, so it shows only in the second list and directly after Scout's first
             // marker.
             Mark(engine.CreateObject("Tower"));
             Mark(Find("Reserve/Scout"), "spare");
         },
         {"Gate", "Tower"},
         {"Gate", "Reserve", "Scout", "Scout:spare", "Tower"}},
        {"a child made under an earlier root comes before later roots",
         [&] { Mark(engine.CreateObject("Banner", &Find("Gate").GetTransform())); },
         {"Gate", "Banner", "Tower"},
         {"Gate", "Banner", "Reserve", "Scout", "Scout:spare", "Tower"}},
        {"destroyed at once, gone at once",
         [&] { engine.DestroyImmediate(Find("Gate")); },
         {"Tower"},
         {"Reserve", "Scout", "Scout:spare", "Tower"}},
        {"activation changes what is listed without inactive ones",
         [&] {
             // Reserve's activation brings in Scout with both its markers, while Tower drops out
             // of the first list but keeps its place in the second.
             Find("Reserve").SetActive(true);
             Find("Tower").SetActive(false);
         },
         {"Reserve", "Scout", "Scout:spare"},
         {"Reserve", "Scout", "Scout:spare", "Tower"}},
    };
    for (const Step& step : steps) {
        step.change();
        // Both lookups are compared after each change. These are EXPECT checks, so one wrong list
        // does not hide the results of later steps.
        EXPECT_EQ(Active(), step.active) << step.what;
        EXPECT_EQ(All(), step.all) << step.what;
    }
}

// Follows one world through moves, a load and keeping. Only the full list is compared, since
// position is the subject here and Reserve stays inactive throughout.
TEST_F(FindObjects, ObjectsMovedInTheHierarchyAndKeptAcrossLoads) {
    struct Step {
        const char* what;
        std::function<void()> change;
        Names all;
    };
    // The order is depth first. After the first step the roots are Reserve and Lane, and Gate
    // comes last because it now hangs under Archer, Lane's second child. Moving Archer to place 0
    // then takes Gate along, ahead of Raider.
    const Step steps[] = {
        {"moved under a later parent: listed where its new parent is",
         [&] { Find("Gate").GetTransform().SetParent(&Find("Lane/Archer").GetTransform()); },
         {"Reserve", "Scout", "Raider", "Archer", "Gate"}},
        {"a sibling place changed",
         [&] { Find("Lane/Archer").GetTransform().SetSiblingIndex(0); },
         {"Reserve", "Scout", "Archer", "Gate", "Raider"}},
        {"a root moved to the front",
         [&] { Find("Lane").GetTransform().SetSiblingIndex(0); },
         {"Archer", "Gate", "Raider", "Reserve", "Scout"}},
        {"back to the root: the last root",
         [&] { Find("Lane/Archer/Gate").GetTransform().SetParent(nullptr); },
         {"Archer", "Raider", "Reserve", "Scout", "Gate"}},
        {"kept across loads: after every object of the active scene",
         [&] { engine.DontDestroyOnLoad(Find("Reserve")); },
         {"Archer", "Raider", "Gate", "Reserve", "Scout"}},
        {"a scene load replaces the active scene's objects; the kept ones stay last",
         [&] {
             // Scene 1 is the map. The list is compared after a whole frame, by which time Archer,
             // Raider and Gate are gone and Reserve with its child has survived.
             engine.LoadScene(1);
             engine.Step(0.1);
         },
         {"Castle", "Milestone", "Reserve", "Scout"}},
        {"moved from the kept scene into the active one",
         [&] { Find("Reserve/Scout").GetTransform().SetParent(&Find("Roads").GetTransform()); },
         {"Castle", "Milestone", "Scout", "Reserve"}},
        {"and one that is kept later follows those kept before",
         [&] { engine.DontDestroyOnLoad(Find("Castle")); },
         {"Milestone", "Scout", "Reserve", "Castle"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(All(), step.all) << step.what;
    }
}

TEST_F(FindObjects, CopiesAndTreesBuiltAsideJoinWhenTheyEnterTheScene) {
    // A template held outside any scene, with a child: never listed itself.
    auto prefab = Object::Make("Prefab");
    // Three markers in all: "body" here, then an unlabelled one and the Beacon "light" on the
    // child Flag. Each copy therefore adds three entries to the lists.
    Mark(*prefab, "body");
    prefab->AddChild(Built("Flag"));
    Mark<Beacon>(prefab->Child(0), "light");

    Instantiate(*prefab);
    EXPECT_EQ(All(),
              (Names{"Gate", "Reserve", "Scout", "Raider", "Archer", "Prefab:body", "Flag", "Flag:light"}))
        << "a copy at the root comes last, its own tree in order";
    // This second copy is listed before the first, because it sits under Gate, the first root,
    // while the earlier copy stays the last root.
    Instantiate(*prefab, &Find("Gate").GetTransform());
    EXPECT_EQ(All(), (Names{"Gate", "Prefab:body", "Flag", "Flag:light", "Reserve", "Scout", "Raider",
                            "Archer", "Prefab:body", "Flag", "Flag:light"}))
        << "a copy under a parent sits with that parent";
    // Each copy brings its own Beacon, and Raider falls between the two because Lane stands
    // between Gate and the root copy.
    EXPECT_EQ(Listed(engine.FindObjectsOfType<Beacon>()), (Names{"Flag:light", "Raider", "Flag:light"}));

    // Built aside, then adopted; children added to a live object while it is being filled.
    std::vector<std::unique_ptr<Object>> roots;
    // Wall and its child enter together through Adopt, which takes over the whole vector. Brick is
    // inactive, so it separates the two lists below.
    roots.push_back(Built("Wall"));
    roots.back()->AddChild(Built("Brick", false));
    engine.Adopt(std::move(roots));
    // AddChild on an object already in the scene lists the child at once, after Archer, with no
    // frame in between.
    Find("Lane").AddChild(Built("Straggler"));
    EXPECT_EQ(Active(), (Names{"Gate", "Prefab:body", "Flag", "Flag:light", "Raider", "Archer", "Straggler",
                               "Prefab:body", "Flag", "Flag:light", "Wall"}));
    EXPECT_EQ(All(), (Names{"Gate", "Prefab:body", "Flag", "Flag:light", "Reserve", "Scout", "Raider",
                            "Archer", "Straggler", "Prefab:body", "Flag", "Flag:light", "Wall", "Brick"}));

    // A component added to the template later reaches neither the copies nor the lookups.
    Mark(*prefab, "late");
    // Fourteen is the length of the full list above. A lookup that reached the template, or a copy
    // still tied to it, would raise the number.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 14u);
}

// The same answers as walking every scene object by object, through a long run of mixed changes: every
// lookup (with and without inactive objects) after every change. The walk is the plain reading of "in
// scene order", kept here as the yardstick the indexes must match.
TEST_F(FindObjects, AgreesWithAWalkOfTheScenesThroughManyChanges) {
    // The fixed seed makes every run draw the same changes, so the step number in a failure
    // message leads back to the same state.
    Random random;
    random.Seed(7);
    // Gathered afresh at every step, since the step before may have freed objects. Both scenes are
    // included, so kept objects are changed as well.
    auto everyObject = [&] {
        std::vector<Object*> objects;
        for (Scene* scene : {&engine.ActiveScene(), &engine.KeptScene()})
            for (const auto& root : scene->Roots()) root->CollectSubtree(objects);
        return objects;
    };
    // The active scene comes first and the kept one after it, the order FindObjectsOfType has to
    // reproduce.
    auto walk = [&](bool inactive) {
        std::vector<Marker*> out = engine.ActiveScene().FindAll<Marker>(inactive);
        for (Marker* m : engine.KeptScene().FindAll<Marker>(inactive)) out.push_back(m);
        return out;
    };
    // Numbers the names and labels of new markers, so that two swapped entries do not read the
    // same in the comparison.
    int made = 0;
    for (int step = 0; step < 600; ++step) {
        std::vector<Object*> objects = everyObject();
        // Null when no object is left. Cases 1 to 9 test for that; creating an object and running
        // a frame work in an empty world too. The index relies on Range leaving out its upper
        // bound.
        Object* some =
            objects.empty()
                ? nullptr
                : objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
        Object* other =
            objects.empty()
                ? nullptr
                : objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
        // Eleven equally likely outcomes, 0 to 10, of which only 10 runs a frame. Pending removals
        // thus pile up over about eleven changes on average and are looked up in that state.
        switch (random.Range(0, 11)) {
            case 0:
                Mark(engine.CreateObject("made " + std::to_string(++made)));
                break;
            case 1:
                if (some) Mark(engine.CreateObject("child " + std::to_string(++made), &some->GetTransform()));
                break;
            case 2:
                if (some) Mark(*some, std::to_string(++made));
                break;
            case 3:
                if (some)
                    if (auto* m = some->GetComponent<Marker>()) engine.Destroy(*m);
                break;
            case 4:
                // Only one pick in three is destroyed, about 1 step in 33, because children go
                // with the object and the world would otherwise soon run empty.
                if (some && random.Range(0, 3) == 0) engine.Destroy(*some);
                break;
            case 5:
                // An object must not be moved beneath its own descendant, which would close the
                // tree into a loop. One move in four goes to the root instead.
                if (some && other && !other->GetTransform().IsChildOf(some->GetTransform()))
                    some->GetTransform().SetParent(random.Range(0, 4) == 0 ? nullptr
                                                                           : &other->GetTransform());
                break;
            case 6:
                // Places 0 to 3 are drawn without regard to how many siblings there are, so places
                // past the last one are tried as well.
                if (some) some->GetTransform().SetSiblingIndex(static_cast<std::size_t>(random.Range(0, 4)));
                break;
            case 7:
                if (some) some->SetActive(!some->ActiveSelf());
                break;
            case 8:
                // The whole tree is kept, from its root, which may be in the kept scene already.
                if (some && random.Range(0, 4) == 0) engine.DontDestroyOnLoad(some->Root());
                break;
            case 9:
                // Copies a live object with its subtree, half the time beneath the original
                // itself, so the copied tree must not pick up the copy being made.
                if (some) Instantiate(*some, random.Range(0, 2) == 0 ? nullptr : &some->GetTransform());
                break;
            default:
                if (random.Range(0, 10) == 0) engine.LoadScene(random.Range(0, 2));
                engine.Step(0.1);
                break;
        }
        // ASSERT stops at the first difference, since every later step would start from the same
        // wrong state and only repeat it.
        for (bool inactive : {false, true})
            ASSERT_EQ(Listed(engine.FindObjectsOfType<Marker>(inactive)), Listed(walk(inactive)))
                << "step " << step << (inactive ? " with inactive objects" : "");
    }
}

}  // namespace
}  // namespace engine::testing
