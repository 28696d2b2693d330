#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ClassIndex.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Engine;

/// A scene object: a name, tag, layer, active flag, a transform and components.
/// An object owns its components and its children; a scene owns its root objects.
class Object final : public Tracked {
public:
    /// A free-standing object (for templates and objects being built); it joins a scene when adopted.
    [[nodiscard]] static std::unique_ptr<Object> Make(std::string name);
    ~Object() override;

    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const noexcept { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    /// Exact comparison of the tag.
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return m_tag == tag; }
    [[nodiscard]] int Layer() const noexcept { return m_layer; }
    void SetLayer(int layer) noexcept { m_layer = layer; }

    /// The object's own active flag.
    [[nodiscard]] bool ActiveSelf() const noexcept { return m_activeSelf; }
    /// Active itself and every parent active.
    [[nodiscard]] bool ActiveInHierarchy() const noexcept;
    /// Sets the active flag. OnEnable/OnDisable of the subtree's components run at once; deactivation
    /// stops the subtree's routines and ends its trigger contacts. First activation runs Awake.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() const noexcept;
    /// The scene the object lives in; nullptr for templates and objects not yet adopted.
    [[nodiscard]] Scene* GetScene() const noexcept;
    /// Whether Destroy was requested for this object or a parent, or it is gone.
    [[nodiscard]] bool IsBeingDestroyed() const noexcept;

    /// The first component of type T (derived types match), or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : m_components)
            if (IsA<T>(*c) && !IsRemoved(*c)) return ClassIndex::Cast<T>(c.get());
        return nullptr;
    }
    /// Every component of type T on this object, in order.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents<T>(out);
        return out;
    }
    /// The first T on this object or its nearest ancestor that has one.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// The first T on this object or its descendants, depth first in child order.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first in child order.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        AppendComponents<T>(out);
        for (const auto& child : m_children) child->CollectInChildren<T>(out, includeInactive);
    }
    /// Appends the components of type T on this object, in order.
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (IsA<T>(*c) && !IsRemoved(*c)) out.push_back(ClassIndex::Cast<T>(c.get()));
    }

    /// Adds a component; on a live, active object its Awake and OnEnable run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    /// All components, the transform first. Removed ones are still listed until the end of the frame.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept {
        return m_components;
    }

    [[nodiscard]] Object* Parent() const noexcept { return m_parent; }
    [[nodiscard]] std::size_t ChildCount() const noexcept { return m_children.size(); }
    [[nodiscard]] Object& Child(std::size_t index) const { return *m_children.at(index); }
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Children() const noexcept { return m_children; }
    /// Index among the parent's children (or the scene's roots).
    [[nodiscard]] std::size_t SiblingIndex() const noexcept;
    /// The topmost ancestor (this when it has no parent).
    [[nodiscard]] Object& Root() noexcept;

    /// Appends this object and its descendants whose own flags are active, skipping inactive branches.
    void CollectActiveSubtree(std::vector<Object*>& out);
    /// Appends this object and all its descendants, depth first.
    void CollectSubtree(std::vector<Object*>& out);
    /// Adds a child while a tree is being built (templates, loading). It does not wake anything.
    Object& AddChild(std::unique_ptr<Object> child);

    /// Whether the object lives in a scene that the engine runs (not a template).
    [[nodiscard]] bool IsLive() const noexcept;

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;

    explicit Object(std::string name);
    static bool IsRemoved(const Component& c) noexcept;
    // Spelled with a deduced C so that Component need only be complete where a lookup is used.
    template <class T, class C>
    static bool IsA(const C& c) {
        return ClassIndex::Matches(ClassIndex::QueryOf<T>(), c, c.ClassId());
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
    Scene* m_scene = nullptr;  // set on roots; children ask their root
    Object* m_parent = nullptr;
    std::uint64_t m_hierarchyOrder = 0;  // place in its scene's depth-first order (Scene::EnsureOrdered)
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<Object>> m_children;
};

}  // namespace engine
