/*
 * Runs the world of one engine: the phases of a frame, the life-cycle hooks of components, the
 * active and the kept scene, and lookups by class. Whole trees enter through Adopt, Instantiate or
 * a scene switch, which wake their components in execution order; Step then starts and updates
 * them. Destroy requests are queued until the Destroy phase, and what is destroyed moves to a
 * graveyard, because the update and start lists hold raw pointers. PurgeFreed cleans those lists
 * first and frees the memory after. Hooks and system callbacks run through Guarded.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Destruction callbacks may destroy more; this many rounds in one frame means a loop.
constexpr int kMaxDestroyRounds = 64;

}  // namespace

std::uint64_t NextSequence() noexcept {
    // The first number handed out is 1, and the atomic increment keeps numbers unique when threads
    // ask at once.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// Engines nest: the new one becomes current and remembers the one before it, which the destructor
// puts back. They must therefore end in the reverse order of their creation.
Engine::Engine()
    : m_previous(g_current),
      m_active(std::make_unique<Scene>("", -1)),
      m_kept(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Both scenes are live from the start, unlike a scene from the source, which becomes live when
    // SwitchScene installs it.
    m_active->m_live = true;
    m_active->m_engine = this;
    m_kept->m_live = true;
    m_kept->m_engine = this;
    g_current = this;
}

Engine::~Engine() {
    // Tear the world down with its callbacks, while the systems are still registered.
    for (Scene* scene : {m_active.get(), m_kept.get()}) DestroyAllRoots(*scene);
    // Frees the torn-down objects while the services still exist.
    PurgeFreed();
    // The system pointers go before the services, which are then destroyed from the back of their
    // list, so a later one can still use an earlier one.
    m_systems.clear();
    while (!m_services.empty()) m_services.pop_back();
    // Anything still in a bucket (a component freed later by its owner) must not call back into us.
    for (auto& bucket : m_buckets)
        for (Component* c : bucket) {
            c->m_indexedBy = nullptr;
            c->m_indexSlot = Component::kNotIndexed;
        }
    g_current = m_previous;
}

Engine* Engine::Current() noexcept {
    return g_current;
}

Engine& Engine::Get() {
    if (g_current == nullptr) throw MissingReference("no engine is running");
    return *g_current;
}

void Engine::AddSystem(EngineSystem& system) {
    // A second registration of the same system is ignored. The list holds plain pointers, so a
    // system has to stay alive while it is registered.
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end())
        m_systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    if (m_systemsDepth > 0) {
        // A walk over the list is under way: leave a hole it skips, and close it afterwards.
        std::replace(m_systems.begin(), m_systems.end(), &system, static_cast<EngineSystem*>(nullptr));
        m_systemsHoles = true;
        return;
    }
    std::erase(m_systems, &system);
}

// Calls `call` for each system registered when the walk began (one added meanwhile waits for the next
// walk; one removed meanwhile is skipped), without copying the list.
template <class F>
void Engine::ForEachSystem(F&& call) {
    // A callback may start another walk, so the depth is counted. The outermost walk closes the
    // holes, since erasing sooner would shift entries that an outer loop is still indexing.
    ++m_systemsDepth;
    // Entries are read by index up to this count because a callback may add a system and make the
    // vector reallocate.
    const std::size_t count = m_systems.size();
    for (std::size_t i = 0; i < count; ++i)
        if (EngineSystem* system = m_systems[i]) call(*system);
    if (--m_systemsDepth == 0 && m_systemsHoles) {
        std::erase(m_systems, static_cast<EngineSystem*>(nullptr));
        m_systemsHoles = false;
    }
}

void Engine::Notify(FramePhase phase) {
    ForEachSystem(
        [&](EngineSystem& system) { Guarded(nullptr, "frame service", [&] { system.OnPhase(phase); }); });
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Step(double realSeconds) {
    // A negative step counts as zero, so neither clock runs backwards.
    const float real = static_cast<float>(std::max(0.0, realSeconds));
    m_clock.unscaledDeltaTime = real;
    // The cap applies before the scale. With a maximum of 0.1 and a scale of 2, a step of 0.5
    // seconds advances game time by 0.2 and real time by 0.5.
    m_clock.deltaTime = std::min(real, m_clock.maximumDeltaTime) * m_clock.timeScale;
    m_clock.gameTime += m_clock.deltaTime;
    m_clock.realTime += real;
    ++m_clock.frameCount;

    // StepEnd clears the flag in its destructor, so it is also reset when a phase leaves by an
    // exception.
    m_inStep = true;
    struct StepEnd {
        bool& inStep;
        ~StepEnd() { inStep = false; }
    } stepEnd{m_inStep};
    Enter(FramePhase::Input);
    Notify(FramePhase::Input);
    Enter(FramePhase::Start);
    // In Start, Destroy and SceneLoad the engine does its own work first and then notifies the
    // systems. Update and LateUpdate send no notification.
    RunStarts();
    Notify(FramePhase::Start);
    Enter(FramePhase::Contacts);
    Notify(FramePhase::Contacts);
    Enter(FramePhase::Update);
    RunUpdates(false);
    Enter(FramePhase::Routines);
    Notify(FramePhase::Routines);
    // Objects whose delay has run out are merely queued here. They go in the Destroy phase of this
    // same frame, after LateUpdate.
    RunDelayedDestroys();
    Enter(FramePhase::LateUpdate);
    RunUpdates(true);
    Enter(FramePhase::Destroy);
    RunDeferredDestruction();
    Notify(FramePhase::Destroy);
    Enter(FramePhase::SceneLoad);
    // A requested switch waits until here, when the frame's update walks are over and PurgeFreed
    // can free the old scene's memory.
    RunPendingSceneLoad();
    Notify(FramePhase::SceneLoad);
    Enter(FramePhase::Present);
    Notify(FramePhase::Present);
    Enter(FramePhase::EndOfFrame);
    Notify(FramePhase::EndOfFrame);
}

void Engine::MergeNewlyRegistered() {
    // Components that wake are collected apart and join m_registered here, before a walk begins,
    // so a running walk does not see its list shift.
    if (m_newlyRegistered.empty()) return;
    auto less = [](const Component* a, const Component* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    };
    // Sorting just the newcomers and merging them is cheaper than sorting the whole list: orders
    // 0, 0, 5 and a newcomer with 3 give 0, 0, 3, 5. The comparison reads dead components too, so
    // PurgeFreed has to take them out of the lists before their memory goes.
    std::sort(m_newlyRegistered.begin(), m_newlyRegistered.end(), less);
    const auto middle = static_cast<std::ptrdiff_t>(m_registered.size());
    m_registered.insert(m_registered.end(), m_newlyRegistered.begin(), m_newlyRegistered.end());
    m_newlyRegistered.clear();
    std::inplace_merge(m_registered.begin(), m_registered.begin() + middle, m_registered.end(), less);
}

void Engine::RunStarts() {
    if (m_pendingStart.empty()) return;
    auto less = [](const Component* a, const Component* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    };
    // The ones still waiting from earlier frames are in order already; only newcomers need sorting.
    if (m_startSorted < m_pendingStart.size()) {
        // With m_startSorted at 2 and five entries, entries 2 to 4 are sorted on their own and
        // then merged with the first two.
        const auto middle = m_pendingStart.begin() + static_cast<std::ptrdiff_t>(m_startSorted);
        std::sort(middle, m_pendingStart.end(), less);
        std::inplace_merge(m_pendingStart.begin(), middle, m_pendingStart.end(), less);
    }
    // The swap leaves m_pendingStart empty, so components woken by a Start are added there without
    // disturbing the loop below. Both vectors keep their memory from frame to frame.
    m_dueStarts.clear();
    m_dueStarts.swap(m_pendingStart);
    m_startSorted = 0;
    m_waitingStarts.clear();
    for (Component* c : m_dueStarts) {
        // These are dropped instead of kept waiting, since their destruction is pending or done.
        if (!c->IsAlive() || c->m_destroyRequested || c->m_object->IsBeingDestroyed()) continue;
        if (!c->IsActiveAndEnabled()) {
            m_waitingStarts.push_back(c);  // starts once it is enabled and active
            continue;
        }
        // Set before the call, so HasStarted is already true inside Start.
        c->m_started = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    // Those woken by these starts are in m_pendingStart now and start next frame, after the waiting.
    m_pendingStart.insert(m_pendingStart.begin(), m_waitingStarts.begin(), m_waitingStarts.end());
    // The waiting ones were taken in order from a sorted list, so the front part is sorted again
    // and the next run has to sort just what follows it.
    m_startSorted = m_waitingStarts.size();
}

void Engine::RunUpdates(bool late) {
    MergeNewlyRegistered();
    // While the depth is above zero PurgeFreed does nothing. A hook may thus destroy objects at
    // once without leaving dangling pointers in the list being walked.
    ++m_iterationDepth;
    // A component woken during the walk goes to m_newlyRegistered and is not visited before the
    // next walk, where it still has to be started before it is updated.
    const std::size_t count = m_registered.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_registered[i];
        // The flags are read at each entry because an earlier hook in this walk may have destroyed
        // or disabled a later component.
        if (c == nullptr || !c->IsAlive() || !c->m_started || c->m_destroyRequested) continue;
        if (!c->IsActiveAndEnabled()) continue;
        if (late)
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        else
            Guarded(c, "Update", [c] { c->Update(); });
    }
    --m_iterationDepth;
}

void Engine::RunDelayedDestroys() {
    if (m_delayed.empty()) return;
    // Delays are counted in game time: a time scale of 0 holds them, and a scale of 0.5 makes a
    // delay of 2 seconds last 4 real ones.
    const double now = m_clock.gameTime;
    std::vector<DelayedDestroy> due;
    std::erase_if(m_delayed, [&](const DelayedDestroy& d) {
        // The object has already gone some other way, so its entry is dropped.
        if (!d.object) return true;
        if (d.dueGameTime > now) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        if (Object* o = d.object.Get()) Destroy(*o);
}

void Engine::RunDeferredDestruction() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (m_pendingDestroyObjects.empty() && m_pendingDestroyComponents.empty()) break;
        // The lists are swapped out, so requests made by hooks land in the emptied members and are
        // handled in the next round of the same frame. References are kept because one destruction
        // may take along another entry of the same round; that entry then reads as absent and is
        // skipped.
        std::vector<Ref<Object>> objects;
        objects.swap(m_pendingDestroyObjects);
        std::vector<Ref<Component>> components;
        components.swap(m_pendingDestroyComponents);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        for (auto& ref : objects)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    if (!m_pendingDestroyObjects.empty() || !m_pendingDestroyComponents.empty())
        Log::Error(
            "Destroy: destruction callbacks keep destroying more objects; the rest waits for the next frame");
    // Memory is freed after the rounds, when the hooks of this batch have returned.
    PurgeFreed();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Engine::WakeComponent(Component& c) {
    if (c.m_awoken || !c.IsAlive()) return;
    // Set before Awake runs, so a call that leads back here from inside Awake returns at once.
    c.m_awoken = true;
    // Transforms join neither the update list nor the start list, so the engine calls no Start or
    // Update on them. Awake and OnEnable still run.
    if (dynamic_cast<Transform*>(&c) == nullptr) {
        c.m_registered = true;
        m_newlyRegistered.push_back(&c);
        m_pendingStart.push_back(&c);
    }
    Guarded(&c, "Awake", [&c] { c.Awake(); });
    // Checked after Awake because that hook may have disabled or destroyed the component or
    // deactivated its object. It may also have toggled the enabled flag, in which case OnEnable
    // has already run and m_enableCalled is set.
    if (c.IsAlive() && c.m_enabled && !c.m_enableCalled && !c.m_destroyRequested &&
        !c.m_object->IsBeingDestroyed() && c.m_object->ActiveInHierarchy()) {
        // m_enableCalled flips before the hook, here and wherever OnEnable or OnDisable is called.
        // The two hooks therefore alternate, even when one of them changes the enabled flag
        // itself.
        c.m_enableCalled = true;
        Guarded(&c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Engine::WakeInOrder(std::vector<Component*> components) {
    // The order spans all objects in the list: execution orders 5, -10 and 0 wake as -10, 0, 5,
    // and equal orders follow creation. A component destroyed by an earlier Awake can still be
    // read in the loop, as its memory waits in a graveyard.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    });
    for (Component* c : components) {
        // An earlier Awake may have deactivated or destroyed this one's object; it wakes when activated.
        if (!c->IsAlive() || !c->m_object->ActiveInHierarchy()) continue;
        WakeComponent(*c);
    }
}

void Engine::ActivateSubtree(Object& object) {
    // Goes through the objects as CollectActiveSubtree lists them, without sorting by execution
    // order as WakeInOrder does.
    std::vector<Object*> objects;
    object.CollectActiveSubtree(objects);
    // The components are listed up front as references, since a hook may add, destroy or
    // deactivate some of them before their turn.
    std::vector<Ref<Component>> components;
    for (Object* o : objects)
        for (const auto& c : o->Components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr || !c->m_object->ActiveInHierarchy()) continue;
        // The first activation wakes the component, and WakeComponent also enables it. Later
        // activations just repeat OnEnable for one whose OnDisable has run.
        if (!c->m_awoken) {
            WakeComponent(*c);
        } else if (c->m_enabled && !c->m_enableCalled && !c->m_destroyRequested) {
            c->m_enableCalled = true;
            Guarded(c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
}

void Engine::DeactivateSubtree(const std::vector<Object*>& wasActive) {
    std::vector<Ref<Object>> objects(wasActive.begin(), wasActive.end());
    for (auto& ref : objects) {
        Object* o = ref.Get();
        // A hook that ran earlier in this loop may have activated the object again; it then gets
        // no OnDisable.
        if (o == nullptr || o->ActiveInHierarchy()) continue;
        std::vector<Ref<Component>> components;
        for (const auto& c : o->Components()) components.emplace_back(c.get());
        for (auto& cref : components) {
            Component* c = cref.Get();
            // The test is on m_enableCalled, not on the enabled flag, so a component that had no
            // OnEnable gets no OnDisable.
            if (c == nullptr || !c->m_enableCalled) continue;
            c->m_enableCalled = false;
            Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        // OnDisable may have destroyed the object itself, and DestroyNow has then already told the
        // systems.
        if (!ref) continue;
        ForEachSystem(
            [&](EngineSystem& s) { Guarded(nullptr, "deactivation", [&] { s.OnObjectDeactivated(*o); }); });
    }
}

void Engine::ComponentEnabledChanged(Component& c) {
    if (c.m_enabled) {
        // On an inactive object nothing runs yet; ActivateSubtree calls OnEnable once the object
        // becomes active.
        if (!c.m_enableCalled && !c.m_destroyRequested && c.m_object->ActiveInHierarchy()) {
            c.m_enableCalled = true;
            Guarded(&c, "OnEnable", [&c] { c.OnEnable(); });
        }
    } else if (c.m_enableCalled) {
        c.m_enableCalled = false;
        Guarded(&c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Objects

Object& Engine::CreateObject(std::string name, Transform* parent) {
    // The parent or the active scene takes ownership, and the caller gets a reference to the
    // placed object.
    auto object = Object::Make(std::move(name));
    if (parent != nullptr) {
        Object& added = parent->GetObject().AddChild(std::move(object));
        return added;
    }
    return m_active->AddRoot(std::move(object));
}

void Engine::Adopt(std::vector<std::unique_ptr<Object>> roots) {
    // All roots are placed before the first component wakes. An Awake can thus find objects from
    // the other roots, and the execution order holds across the whole batch.
    std::vector<Component*> components;
    for (auto& root : roots) {
        Object& added = m_active->AddRoot(std::move(root));
        std::vector<Object*> objects;
        // Inactive objects add nothing to the list; their components wake when they are activated.
        added.CollectActiveSubtree(objects);
        for (Object* o : objects)
            for (const auto& c : o->Components()) components.push_back(c.get());
    }
    WakeInOrder(std::move(components));
}

namespace {

// Tells a class's copy function which copy stands for an original. The answer is nullptr for
// something outside the cloned tree or for a component that could not be copied.
class TreeMap final : public CopyContext {
public:
    Object* Remap(const Object* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? nullptr : it->second;
    }
    Component* Remap(const Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? nullptr : it->second;
    }

    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    // The components whose fields still have to be copied. Transforms are not listed, because
    // CloneTree copies their values directly.
    std::vector<std::pair<const Component*, Component*>> pairs;
};

// First pass of Instantiate: builds the tree and creates its components without their fields,
// recording in `map` which copy belongs to which original. The result is not in a scene yet, so no
// hook runs here.
std::unique_ptr<Object> CloneTree(const Object& source, TreeMap& map) {
    auto copy = Object::Make(source.Name());
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.objects[&source] = copy.get();
    map.components[&from] = &to;
    const auto& components = source.Components();
    // Starts at 1 because the transform, at index 0, exists on the new object already and was
    // copied above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& original = *components[i];
        if (!original.IsAlive()) continue;
        const auto* entry = TypeRegistry::Instance().Find(typeid(original));
        // An unregistered class, or one without a factory, costs the copy just this component; the
        // rest of the object is still made.
        if (entry == nullptr || !entry->create) {
            Log::Error("Instantiate: " + std::string(original.TypeName()) + " on " + source.Name() +
                       " cannot be copied because its class is not registered");
            continue;
        }
        std::unique_ptr<Component> made = entry->create();
        // The new component is not awake, so this sets the flag alone. SetEnabled does not reach
        // for the object, which the component does not have yet.
        made->SetEnabled(original.IsEnabled());
        Component& added = copy->AddComponent(std::move(made));
        map.components[&original] = &added;
        map.pairs.emplace_back(&original, &added);
    }
    for (const auto& child : source.Children())
        if (child->IsAlive()) copy->AddChild(CloneTree(*child, map));
    return copy;
}

}  // namespace

Object& Engine::Instantiate(const Object& original, Transform* parent) {
    TreeMap map;
    std::unique_ptr<Object> copy = CloneTree(original, map);
    // Fields are copied once the whole tree exists, so a reference to something further on in the
    // tree can already be mapped to its copy.
    for (const auto& pair : map.pairs) {
        const Component* from = pair.first;
        Component* to = pair.second;
        // The entry exists here, since CloneTree records pairs just for classes it found in the
        // registry.
        const auto* entry = TypeRegistry::Instance().Find(typeid(*from));
        if (entry->copy) Guarded(to, "Instantiate", [&] { entry->copy(*from, *to, map); });
    }
    Object* placed = nullptr;
    if (parent != nullptr) {
        placed = &parent->GetObject().AddChild(std::move(copy));
    } else {
        // A copy without a parent becomes a root, so the original's world position and rotation
        // become its local ones, while its scale stays the original's local scale. With unrotated,
        // unscaled parents, an original at x 2 under a parent at x 10 is copied to x 12. Under a
        // given parent the copied local values stay as they are.
        const Transform& from = original.GetTransform();
        const Vector3 position = from.Position();
        const Quaternion rotation = from.Rotation();
        placed = &m_active->AddRoot(std::move(copy));
        placed->GetTransform().SetLocalPosition(position);
        placed->GetTransform().SetLocalRotation(rotation);
    }
    // Waking comes last, so Awake sees the copied fields, the parent and the final position. Under
    // an inactive parent nothing wakes until activation.
    if (placed->IsLive() && placed->ActiveInHierarchy()) {
        std::vector<Object*> objects;
        placed->CollectActiveSubtree(objects);
        std::vector<Component*> components;
        for (Object* o : objects)
            for (const auto& c : o->Components()) components.push_back(c.get());
        WakeInOrder(std::move(components));
    }
    return *placed;
}

// Marks and queues the object without running hooks; RunDeferredDestruction does the work. The
// mark makes a repeated request do nothing.
void Engine::Destroy(Object& object) {
    if (!object.IsAlive() || object.m_destroyRequested) return;
    object.m_destroyRequested = true;
    m_pendingDestroyObjects.emplace_back(&object);
}

void Engine::Destroy(Object& object, float seconds) {
    // Written as a negation so that NaN, like zero and negative delays, takes the path without a
    // delay.
    if (!(seconds > 0.0f)) {
        Destroy(object);
        return;
    }
    // The object is not marked, so it goes on as usual until its time and may still be destroyed
    // sooner.
    m_delayed.push_back(
        DelayedDestroy{Ref<Object>(&object), m_clock.gameTime + static_cast<double>(seconds)});
}

void Engine::Destroy(Component& component) {
    if (!component.IsAlive() || component.m_destroyRequested) return;
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("Destroy: a transform cannot be removed from its object", &component);
        return;
    }
    component.m_destroyRequested = true;
    m_pendingDestroyComponents.emplace_back(&component);
}

void Engine::DestroyImmediate(Object& object) {
    DestroyNow(object);
    // Memory goes at the end of the frame, so callers up the stack stay valid.
}

void Engine::DontDestroyOnLoad(Object& object) {
    Object& root = object.Root();
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad: " + object.Name() + " is not a root; its root is kept");
    Scene* scene = root.GetScene();
    // An object outside a scene has nothing to move from, and one that is already kept stays where
    // it is.
    if (scene == nullptr || scene == m_kept.get()) return;
    // Ownership passes from one scene to the other. SwitchScene tears down the active scene alone,
    // so the root survives it.
    m_kept->AddRoot(scene->ReleaseRoot(root));
}

// Works in passes over the whole subtree, so while OnDisable and OnDestroy run, the objects around
// them still exist and can be reached. References go absent in the last pass, after the final
// OnDestroy.
void Engine::DestroyNow(Object& object, bool detach) {
    if (!object.IsAlive()) return;
    object.m_destroyRequested = true;
    std::vector<Object*> subtree;
    object.CollectSubtree(subtree);
    // Marking the whole subtree first makes Destroy ignore requests that the hooks below make for
    // these objects.
    for (Object* o : subtree) o->m_destroyRequested = true;

    // 1. OnDisable for what was enabled, 2. services let go, 3. OnDestroy, 4. references go absent.
    for (Object* o : subtree)
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            // Read by index on each turn, because a hook may add a component and make the vector
            // reallocate.
            Component* c = o->m_components[i].get();
            if (!c->m_enableCalled) continue;
            c->m_enableCalled = false;
            Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
    for (Object* o : subtree)
        ForEachSystem(
            [&](EngineSystem& s) { Guarded(nullptr, "destruction", [&] { s.OnObjectDestroyed(*o); }); });
    for (Object* o : subtree)
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            // A component that was not woken gets no OnDestroy, and neither does one that a hook
            // has destroyed in the meantime.
            if (c->m_awoken && c->IsAlive()) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    for (Object* o : subtree) {
        for (auto& c : o->m_components) {
            // Leaves its bucket before it is marked dead, so Find does not come across it.
            UnindexComponent(*c);
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }

    if (!detach) {
        m_needsPurge = true;
        return;  // the caller sweeps dead roots out of their scene in one pass
    }
    // The owning pointer moves to the graveyard instead of being freed, as the update lists and
    // callers up the stack may still hold raw pointers into the subtree.
    std::unique_ptr<Object> owned;
    if (Object* parent = object.m_parent) {
        auto& siblings = parent->m_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (Scene* scene = object.m_scene) {
        owned = scene->ReleaseRoot(object);
    }
    if (owned) m_graveyard.push_back(std::move(owned));
    m_needsPurge = true;
}

void Engine::DestroyAllRoots(Scene& scene) {
    for (int round = 0; round < kMaxDestroyRounds && !scene.m_roots.empty(); ++round) {
        // Hooks may add or remove roots, so the round works on its own list of references. Roots
        // created meanwhile are taken in the next round, up to the limit.
        std::vector<Ref<Object>> roots;
        for (const auto& r : scene.m_roots) roots.emplace_back(r.get());
        for (auto& ref : roots)
            if (Object* o = ref.Get()) DestroyNow(*o, false);
        // One sweep instead of one search per root keeps a large teardown linear.
        auto& list = scene.m_roots;
        // Living roots, such as those made by hooks in this round, move to the front in their old
        // order. The dead ones behind them go to the graveyard.
        auto keep =
            std::stable_partition(list.begin(), list.end(), [](const auto& r) { return r->IsAlive(); });
        for (auto it = keep; it != list.end(); ++it) {
            (*it)->m_scene = nullptr;
            m_graveyard.push_back(std::move(*it));
        }
        list.erase(keep, list.end());
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    component.m_destroyRequested = true;
    if (component.m_enableCalled) {
        component.m_enableCalled = false;
        Guarded(&component, "OnDisable", [&] { component.OnDisable(); });
    }
    // The systems let go before OnDestroy runs, in the same order as in DestroyNow.
    ForEachSystem([&](EngineSystem& s) {
        Guarded(nullptr, "destruction", [&] { s.OnComponentDestroyed(component); });
    });
    if (component.m_awoken) Guarded(&component, "OnDestroy", [&] { component.OnDestroy(); });
    UnindexComponent(component);
    component.MarkDestroyed();
    auto& list = component.m_object->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // Parked instead of freed, since m_registered and the start lists may hold its address
        // until PurgeFreed.
        m_componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
    m_needsPurge = true;
}

void Engine::PurgeFreed() {
    // During an update walk the lists must not shift and nothing may be freed. m_needsPurge stays
    // set, so a later call catches up.
    if (!m_needsPurge || m_iterationDepth > 0) return;
    auto dead = [](const Component* c) { return c == nullptr || !c->IsAlive(); };
    std::erase_if(m_registered, dead);
    std::erase_if(m_newlyRegistered, dead);
    // m_startSorted counts the sorted entries at the front, so the dead ones among them are
    // subtracted before they are erased: 5 sorted entries with 2 dead leave 3. Counting after the
    // erase would find none.
    m_startSorted -= static_cast<std::size_t>(std::count_if(
        m_pendingStart.begin(), m_pendingStart.begin() + static_cast<std::ptrdiff_t>(m_startSorted), dead));
    std::erase_if(m_pendingStart, dead);
    // Memory goes last, when the lists above no longer point into it.
    m_graveyard.clear();
    m_componentGraveyard.clear();
    m_needsPurge = false;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::LoadScene(int buildIndex) {
    // Just remembers the index; the switch happens in the SceneLoad phase. A later request in the
    // same frame replaces this one.
    m_pendingLoad = buildIndex;
}

void Engine::LoadScene(const std::string& name) {
    if (m_source != nullptr)
        for (int i = 0; i < m_source->SceneCount(); ++i)
            if (m_source->SceneName(i) == name) {
                m_pendingLoad = i;
                return;
            }
    // An unknown name leaves an earlier pending request in place.
    Log::Error("LoadScene: no scene named \"" + name + "\" in the build list");
}

void Engine::RunPendingSceneLoad() {
    if (!m_pendingLoad) return;
    const int index = *m_pendingLoad;
    // Cleared before the switch, so a load requested by a hook during it is kept for the next
    // frame.
    m_pendingLoad.reset();
    std::string error;
    if (!SwitchScene(index, error)) Log::Error("LoadScene: " + error);
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
    // Switches during the call instead of waiting for the SceneLoad phase, and hands the error to
    // the caller instead of logging it.
    return SwitchScene(buildIndex, error);
}

bool Engine::SwitchScene(int buildIndex, std::string& error) {
    if (m_source == nullptr) {
        error = "no scene source is set";
        return false;
    }
    if (buildIndex < 0 || buildIndex >= m_source->SceneCount()) {
        error = "build index " + std::to_string(buildIndex) + " is outside the build list (" +
                std::to_string(m_source->SceneCount()) + " scenes)";
        return false;
    }
    // The new scene is built apart while the old one is untouched, so a failed build leaves the
    // current scene running.
    auto next = std::make_unique<Scene>(m_source->SceneName(buildIndex), buildIndex);
    if (!m_source->BuildScene(buildIndex, *next, error)) return false;

    // The old scene goes completely (objects made during its teardown too) before anything new wakes.
    DestroyAllRoots(*m_active);
    // Also carries out requests that were queued before the switch or by teardown hooks, including
    // those for kept objects.
    RunDeferredDestruction();

    m_active = std::move(next);
    m_active->m_live = true;
    m_active->m_engine = this;
    m_active->InvalidateOrder();
    // The whole scene is indexed before the first Awake, so a lookup made there also finds
    // components that have not woken yet or sit on inactive objects.
    for (const auto& root : m_active->m_roots) IndexSubtree(*root);
    std::vector<Component*> components;
    for (const auto& root : m_active->m_roots) {
        std::vector<Object*> objects;
        root->CollectActiveSubtree(objects);
        for (Object* o : objects)
            for (const auto& c : o->Components()) components.push_back(c.get());
    }
    // One list for all roots, so the execution order holds across the scene.
    WakeInOrder(std::move(components));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lookups by type

void Engine::IndexComponent(Component& c) {
    // A component that is already held is skipped, so IndexSubtree can pass over the same objects
    // again without adding duplicates.
    if (c.m_indexedBy != nullptr || !c.IsAlive() || c.m_classId < 0) return;
    const auto cls = static_cast<std::size_t>(c.m_classId);
    if (cls >= m_buckets.size()) m_buckets.resize(cls + 1);
    std::vector<Component*>& bucket = m_buckets[cls];
    // The slot is the component's index in its bucket, which lets UnindexComponent remove it
    // without a search.
    c.m_indexSlot = static_cast<std::uint32_t>(bucket.size());
    c.m_indexedBy = this;
    bucket.push_back(&c);
}

void Engine::UnindexComponent(Component& c) noexcept {
    if (c.m_indexedBy != this) return;
    std::vector<Component*>& bucket = m_buckets[static_cast<std::size_t>(c.m_classId)];
    // The last entry fills the gap, so removal takes constant time: taking slot 1 from A, B, C, D
    // leaves A, D, C, and D gets slot 1. If the component is itself the last, it is written over
    // itself and popped, which is why its own slot is reset afterwards. Buckets keep no order, so
    // Find sorts its results.
    Component* last = bucket.back();
    bucket[c.m_indexSlot] = last;
    last->m_indexSlot = c.m_indexSlot;
    bucket.pop_back();
    c.m_indexSlot = Component::kNotIndexed;
    c.m_indexedBy = nullptr;
}

void Engine::IndexSubtree(Object& object) {
    for (const auto& c : object.m_components) IndexComponent(*c);
    for (const auto& child : object.m_children) IndexSubtree(*child);
}

void Engine::HierarchyChanged(Object& moved) {
    // Both scenes are invalidated because a move can cross from one to the other, as in
    // DontDestroyOnLoad.
    m_active->InvalidateOrder();
    m_kept->InvalidateOrder();
    if (moved.IsLive()) IndexSubtree(moved);
}

std::uint64_t Engine::SceneOrderOf(const Object& object) const {
    // Place 3 in the active scene gives 3, and the same place in the kept scene gives 2^62 + 3, so
    // kept objects come after active ones. An object in neither scene gets the largest value and
    // comes last.
    constexpr std::uint64_t kKept = std::uint64_t{1} << 62;
    const Scene* scene = object.GetScene();
    if (scene != m_active.get() && scene != m_kept.get()) return ~std::uint64_t{0};
    scene->EnsureOrdered();
    return (scene == m_kept.get() ? kKept : 0) + object.m_hierarchyOrder;
}

const std::vector<Component*>& Engine::Find(int query, bool includeInactive) const {
    // The result lives in a member that the next Find overwrites, so a caller that runs hooks
    // while reading it needs its own copy.
    m_found.clear();
    m_foundOut.clear();
    for (std::size_t cls = 0; cls < m_buckets.size(); ++cls) {
        const std::vector<Component*>& bucket = m_buckets[cls];
        if (bucket.empty()) continue;
        // One cast per (type asked, class) for the whole run; after that a table read.
        if (!ClassIndex::Matches(query, *bucket.front(), static_cast<int>(cls))) continue;
        // A bucket holds one exact class, so the answer for its first component serves them all.
        for (Component* c : bucket) {
            // One walk to the root answers both "is it active in the hierarchy" and "in which scene".
            const Object* o = c->m_object;
            bool active = o->m_activeSelf;
            while (o->m_parent != nullptr) {
                o = o->m_parent;
                active = active && o->m_activeSelf;
            }
            if (!active && !includeInactive) continue;
            const Scene* scene = o->m_scene;
            const int rank = scene == m_active.get() ? 0 : scene == m_kept.get() ? 1 : -1;
            if (rank < 0) continue;  // taken out of its scene, not (yet) in another
            m_found.push_back({c, rank});
        }
    }
    // A single result needs no sorting, so the scenes' order is not brought up to date for it.
    if (m_found.size() > 1) {
        m_active->EnsureOrdered();
        m_kept->EnsureOrdered();
        // Scene, then depth-first place of the object, then the component's place on it (creation order).
        std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
            // An object at place 7 of the active scene comes before one at place 2 of the kept
            // scene.
            if (a.scene != b.scene) return a.scene < b.scene;
            const std::uint64_t oa = a.component->m_object->m_hierarchyOrder;
            const std::uint64_t ob = b.component->m_object->m_hierarchyOrder;
            if (oa != ob) return oa < ob;
            return a.component->m_sequence < b.component->m_sequence;
        });
    }
    for (const Found& f : m_found) m_foundOut.push_back(f.component);
    return m_foundOut;
}

}  // namespace engine
