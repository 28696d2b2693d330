#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ClassIndex.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Transform;
class Engine;
class Collider;
struct PointerEvent;

/// Behaviour attached to a scene object. The engine calls the hooks in the frame order that
/// engine/README.md gives; every call runs inside the engine's error boundary.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    /// The object this component sits on.
    [[nodiscard]] Object& GetObject() const noexcept { return *m_object; }
    /// The transform of the object this component sits on.
    [[nodiscard]] Transform& GetTransform() const noexcept;
    /// The object's name.
    [[nodiscard]] const std::string& Name() const noexcept;

    /// The component's own enabled flag (independent of the object's activation).
    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled; }
    /// Sets the enabled flag; OnEnable or OnDisable runs at once when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept;

    /// The component's class name as content files spell it.
    [[nodiscard]] std::string_view TypeName() const;

    /// The first component of type T on the same object, or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Hooks. The defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Runs once after the component was loaded from content (the editor's validation step).
    virtual void OnValidate() {}

    /// A trigger contact began with `other` (another object's collider).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// A trigger contact with `other` ended, or one side was destroyed or deactivated.
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // UI pointer handlers (topmost element under the pointer first).
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}

    // World pointer handlers, on 2D colliders under the pointer through the main camera.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}

    /// Whether Start has run.
    [[nodiscard]] bool HasStarted() const noexcept { return m_started; }
    /// Whether Awake has run.
    [[nodiscard]] bool IsAwake() const noexcept { return m_awoken; }
    /// Whether a destruction of this component (or its object) is pending or done.
    [[nodiscard]] bool IsBeingDestroyed() const noexcept { return m_destroyRequested || !IsAlive(); }
    /// The number of the component's exact class (ClassIndex), -1 until it joins an object.
    [[nodiscard]] int ClassId() const noexcept { return m_classId; }

private:
    friend class Object;
    friend class Engine;

    Object* m_object = nullptr;
    std::uint64_t m_sequence = 0;  // creation order: scene order for ties of the execution order
    int m_order = 0;               // execution order of the class
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;  // OnEnable ran last (not OnDisable)
    bool m_destroyRequested = false;
    bool m_registered = false;  // in the engine's update list
    int m_classId = -1;         // ClassIndex number of the exact class, set when it joins an object
    std::uint32_t m_indexSlot = kNotIndexed;  // place in the engine's bucket of its class
    Engine* m_indexedBy = nullptr;            // the engine whose buckets hold it

    static constexpr std::uint32_t kNotIndexed = 0xffffffffu;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}

}  // namespace engine
