#pragma once

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace engine {

/// The current instance of a scene service: a manager component ("the current pool", "the spawner"), or
/// an interface that one component of the running scene implements ("the enemy registry"). Every service
/// holds its one as `static inline engine::SceneService<T> Instance;` and claims it when it wakes.
///
/// It tests absent once the component that claimed it is destroyed, at any moment, like a Ref; it is
/// never cleared by hand, so a newer claim simply replaces an older one.
template <class T>
class SceneService {
public:
    /// Makes `service` (a component that is, or implements, T) the current instance.
    template <class U>
    requires std::derived_from<U, Component> && std::derived_from<U, T>
    void Set(U& service) noexcept {
        m_owner = Ref<Component>(static_cast<Component*>(&service));
        m_target = static_cast<T*>(&service);
    }

    /// Makes `service` current unless another live instance holds the place. Returns whether `service` is
    /// current now; a second copy that gets false removes itself as its class says.
    template <class U>
    requires std::derived_from<U, Component> && std::derived_from<U, T>
    [[nodiscard]] bool Claim(U& service) noexcept {
        if (IsSet() && !Is(service)) return false;
        Set(service);
        return true;
    }

    /// Whether a live instance is current.
    [[nodiscard]] bool IsSet() const noexcept { return m_owner.IsSet(); }
    explicit operator bool() const noexcept { return IsSet(); }

    /// The current instance, or nullptr. Do not keep the pointer past the current call.
    [[nodiscard]] T* Get() const noexcept { return IsSet() ? m_target : nullptr; }
    /// The current instance; throws MissingReference when there is none.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    /// Whether `candidate` is the current instance (false once it is destroyed).
    template <class U>
    [[nodiscard]] bool Is(const U& candidate) const noexcept {
        return IsSet() && static_cast<const void*>(m_owner.Unchecked()) ==
                              static_cast<const void*>(static_cast<const Component*>(&candidate));
    }

    /// Whether `other` is the current instance; nullptr equals an absent one.
    bool operator==(const T* other) const noexcept { return Get() == other; }

private:
    T* Checked() const {
        if (!IsSet()) throw MissingReference("no current instance of this scene service");
        return m_target;
    }

    Ref<Component> m_owner;  // the component that claimed the place; it guards the pointer below
    T* m_target = nullptr;
};

}  // namespace engine
