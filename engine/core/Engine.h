#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ClassIndex.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Transform;

/// The phases of one frame, in the order Engine::Step runs them.
enum class FramePhase {
    Input,
    Start,
    Contacts,
    Update,
    Routines,
    LateUpdate,
    Destroy,
    SceneLoad,
    Present,
    EndOfFrame
};

/// A service that runs at fixed phases of the frame (routines, physics, input, backends, preferences)
/// and is told when objects stop being active or are destroyed.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Called once per frame at each phase in which the system has work.
    virtual void OnPhase(FramePhase /*phase*/) {}
    /// An object left the active hierarchy (called for each object of the deactivated subtree).
    virtual void OnObjectDeactivated(Object& /*object*/) {}
    /// An object is being destroyed; its references are still set during this call.
    virtual void OnObjectDestroyed(Object& /*object*/) {}
    /// A single component is being destroyed; its references are still set during this call.
    virtual void OnComponentDestroyed(Component& /*component*/) {}
};

/// Supplies scenes by build index: the content loader, or a test's own builder.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    [[nodiscard]] virtual int SceneCount() const = 0;
    [[nodiscard]] virtual std::string SceneName(int buildIndex) const = 0;
    /// Builds the scene's root objects into `scene` without waking them. On failure it returns false,
    /// puts a message in `error` and leaves `scene` empty.
    virtual bool BuildScene(int buildIndex, Scene& scene, std::string& error) = 0;
};

/// The scene model and the frame loop. One engine runs at a time; game code reaches it through
/// Engine::Get() or the free functions below.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or nullptr.
    [[nodiscard]] static Engine* Current() noexcept;
    /// The running engine; throws MissingReference when there is none.
    [[nodiscard]] static Engine& Get();

    /// Runs one frame of `realSeconds` of real time, in the order of FramePhase.
    void Step(double realSeconds);

    [[nodiscard]] Clock& GetClock() noexcept { return m_clock; }
    /// Whether Step is running this phase now (its engine-side work or its services).
    [[nodiscard]] bool InPhase(FramePhase phase) const noexcept { return m_inStep && m_phase == phase; }
    [[nodiscard]] Random& GetRandom() noexcept { return m_random; }

    /// Registers a frame service; it must outlive the engine or be removed first. Systems run in
    /// the order they were added.
    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    /// The engine's own instance of a frame service, made and registered on first use; it lives as long
    /// as the engine and is torn down after every object.
    template <class T>
    T& GetService() {
        for (const auto& owned : m_services)
            if (auto* t = dynamic_cast<T*>(owned.get())) return *t;
        auto made = std::make_unique<T>();
        T& ref = *made;
        m_services.push_back(std::move(made));
        AddSystem(ref);
        return ref;
    }
    /// The service of type T if it was made, else nullptr.
    template <class T>
    [[nodiscard]] T* FindService() const noexcept {
        for (const auto& owned : m_services)
            if (auto* t = dynamic_cast<T*>(owned.get())) return t;
        return nullptr;
    }

    // Scenes.
    void SetSceneSource(SceneSource* source) noexcept { m_source = source; }
    [[nodiscard]] SceneSource* GetSceneSource() const noexcept { return m_source; }
    [[nodiscard]] Scene& ActiveScene() noexcept { return *m_active; }
    /// The scene of objects kept across scene loads.
    [[nodiscard]] Scene& KeptScene() noexcept { return *m_kept; }
    /// Asks for scene `buildIndex` to replace the active one after this frame.
    void LoadScene(int buildIndex);
    /// Asks for the scene of this name to replace the active one after this frame.
    void LoadScene(const std::string& name);
    /// Replaces the active scene now, for start-up and tests only (never from inside a hook: the caller
    /// would be freed under its own call). Returns false with `error` set on failure, leaving the
    /// active scene as it was.
    bool LoadSceneNow(int buildIndex, std::string& error);
    /// Whether a scene load is waiting for the end of the frame.
    [[nodiscard]] bool IsSceneLoadPending() const noexcept { return m_pendingLoad.has_value(); }

    // Objects.
    /// A new empty object at the root of the active scene, or under `parent`.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    /// Puts built objects into the active scene as roots and wakes them all (Awake in execution order)
    /// before returning; Start follows before their first update.
    void Adopt(std::vector<std::unique_ptr<Object>> roots);
    /// Copies `original` and its subtree. Under `parent` it keeps the original's local placement;
    /// at the root it keeps the original's world position and rotation. The copy's Awake and OnEnable
    /// run inside the call; references into the copied tree are remapped, others shared.
    Object& Instantiate(const Object& original, Transform* parent = nullptr);
    /// Destroys `object` and its subtree at the end of this frame. Twice is harmless.
    void Destroy(Object& object);
    /// Destroys `object` after `seconds` of game time; the timer belongs to the engine.
    void Destroy(Object& object, float seconds);
    /// Removes one component at the end of this frame; the object stays. It gets no further Start or
    /// Update; OnDisable and OnDestroy run when it goes.
    void Destroy(Component& component);
    /// Destroys `object` now. Only for the few places that need it.
    void DestroyImmediate(Object& object);
    /// Keeps a root object (or the root of `object`) across scene loads.
    void DontDestroyOnLoad(Object& object);

    /// Every T (derived classes match) in the active scene and then the kept scene, each in scene order
    /// (depth first, an object's components in their order). Without `includeInactive` only components of
    /// objects active in the hierarchy; with it also those of inactive objects, woken or not. Components
    /// whose removal is pending are still found until it happens. The cost follows what is found, not the
    /// size of the world: components are kept in buckets by exact class.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType<T>(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), so that a caller asking every frame can keep its buffer.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        const std::vector<Component*>& found = Find(ClassIndex::QueryOf<T>(), includeInactive);
        out.reserve(found.size());
        for (Component* c : found) out.push_back(ClassIndex::Cast<T>(c));
    }
    /// The first T that FindObjectsOfType would list, or nullptr. Valid for the current call only.
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<Component*>& found = Find(ClassIndex::QueryOf<T>(), includeInactive);
        return found.empty() ? nullptr : ClassIndex::Cast<T>(found.front());
    }

    /// A key that sorts objects of the running scenes in the order FindObjectsOfType lists them (the
    /// active scene, then the kept one, each depth first); objects outside them sort last.
    [[nodiscard]] std::uint64_t SceneOrderOf(const Object& object) const;

    // Called by Object, Component, Scene and Transform; not for game code.
    void WakeComponent(Component& component);
    void ActivateSubtree(Object& object);
    void DeactivateSubtree(const std::vector<Object*>& wasActive);
    void ComponentEnabledChanged(Component& component);
    /// Puts a component of a live scene into the bucket of its class (once).
    void IndexComponent(Component& component);
    /// Takes a component out of its bucket.
    void UnindexComponent(Component& component) noexcept;
    /// Indexes every component of `object` and its descendants.
    void IndexSubtree(Object& object);
    /// An object moved in the hierarchy (new parent or sibling place): scene order is renumbered before
    /// the next ordered lookup, and a subtree that came into a live scene is indexed.
    void HierarchyChanged(Object& moved);

private:
    struct DelayedDestroy {
        Ref<Object> object;
        double dueGameTime = 0.0;
    };

    void RunStarts();
    void RunUpdates(bool late);
    void RunDeferredDestruction();
    void RunPendingSceneLoad();
    void RunDelayedDestroys();
    void DestroyNow(Object& object, bool detach = true);
    void DestroyAllRoots(Scene& scene);
    void DestroyComponentNow(Component& component);
    void MergeNewlyRegistered();
    void PurgeFreed();
    void WakeInOrder(std::vector<Component*> components);
    bool SwitchScene(int buildIndex, std::string& error);
    void Notify(FramePhase phase);
    void Enter(FramePhase phase) noexcept { m_phase = phase; }
    template <class F>
    void ForEachSystem(F&& call);
    [[nodiscard]] const std::vector<Component*>& Find(int query, bool includeInactive) const;

    Clock m_clock;
    Random m_random;
    FramePhase m_phase = FramePhase::Input;
    bool m_inStep = false;
    Engine* m_previous = nullptr;
    SceneSource* m_source = nullptr;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_kept;
    std::vector<EngineSystem*> m_systems;  // a removed one is nulled while a phase walks the list
    int m_systemsDepth = 0;
    bool m_systemsHoles = false;
    std::vector<std::unique_ptr<EngineSystem>> m_services;

    // Live components by ClassIndex number; each knows its slot, so adding and removing are O(1).
    std::vector<std::vector<Component*>> m_buckets;
    struct Found {
        Component* component;
        int scene;  // 0 the active scene, 1 the kept one
    };
    mutable std::vector<Found> m_found;          // scratch of Find
    mutable std::vector<Component*> m_foundOut;  // what Find returns; valid until the next Find

    std::vector<Component*> m_registered;       // awoken components by (order, sequence)
    std::vector<Component*> m_newlyRegistered;  // woken since the last merge
    std::vector<Component*> m_pendingStart;     // awoken, not started
    std::size_t m_startSorted = 0;              // how many of m_pendingStart are in order (those waiting)
    std::vector<Component*> m_dueStarts;        // scratch of RunStarts, kept for its capacity
    std::vector<Component*> m_waitingStarts;    // scratch of RunStarts, kept for its capacity
    std::vector<Ref<Object>> m_pendingDestroyObjects;
    std::vector<Ref<Component>> m_pendingDestroyComponents;
    std::vector<DelayedDestroy> m_delayed;
    std::vector<std::unique_ptr<Object>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    bool m_needsPurge = false;
    std::optional<int> m_pendingLoad;
    int m_iterationDepth = 0;
};

/// Shorthands for game code, on the running engine.
inline void Destroy(Object& object) {
    Engine::Get().Destroy(object);
}
inline void Destroy(Object& object, float seconds) {
    Engine::Get().Destroy(object, seconds);
}
inline void Destroy(Component& component) {
    Engine::Get().Destroy(component);
}
inline Object& Instantiate(const Object& original, Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline Random& GetRandom() {
    return Engine::Get().GetRandom();
}

/// Sequence numbers in creation order, shared by objects and components.
[[nodiscard]] std::uint64_t NextSequence() noexcept;

}  // namespace engine
