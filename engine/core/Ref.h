#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"

namespace engine {

/// The liveness record shared by an object or component and every reference to it.
struct LifeHandle {
    bool alive = true;
};

/// Base of everything a `Ref` can point at: scene objects and components.
class Tracked {
public:
    Tracked() : m_life(std::make_shared<LifeHandle>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { m_life->alive = false; }

    /// Whether this has not been destroyed yet.
    [[nodiscard]] bool IsAlive() const noexcept { return m_life->alive; }
    /// The shared liveness record; references keep it after the target is gone.
    [[nodiscard]] const std::shared_ptr<LifeHandle>& Life() const noexcept { return m_life; }

protected:
    void MarkDestroyed() noexcept { m_life->alive = false; }

private:
    std::shared_ptr<LifeHandle> m_life;
};

/// A weak reference to an object or component. It tests absent once its target is destroyed,
/// at any moment; dereferencing an absent reference throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally
    Ref(T* target) {        // NOLINT: references are made from live targets all over the game
        if (target != nullptr) {
            m_life = static_cast<const Tracked*>(target)->Life();
            m_target = target;
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_life(other.LifeRecord()), m_target(other.Unchecked()) {}  // NOLINT

    /// Whether the target exists and has not been destroyed.
    [[nodiscard]] bool IsSet() const noexcept { return m_target != nullptr && m_life->alive; }
    explicit operator bool() const noexcept { return IsSet(); }

    /// The target, or nullptr once it is absent. Do not keep the pointer past the current call.
    [[nodiscard]] T* Get() const noexcept { return IsSet() ? m_target : nullptr; }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    /// A reference of another type to the same target when the target is one, else absent.
    template <class U>
    [[nodiscard]] Ref<U> As() const {
        if (!IsSet()) return {};
        return Ref<U>(dynamic_cast<U*>(m_target));
    }

    /// Two live references are equal when they point at the same target; every absent reference
    /// (unset or destroyed) equals every other absent one and nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        if (!IsSet() || !other.IsSet()) return !IsSet() && !other.IsSet();
        return m_life == other.LifeRecord();
    }
    bool operator==(std::nullptr_t) const noexcept { return !IsSet(); }
    bool operator==(const T* other) const noexcept { return *this == Ref<T>(const_cast<T*>(other)); }

    /// Whether this was made from `target` (alive or not); safe on destroyed targets.
    [[nodiscard]] bool Refers(const void* target) const noexcept { return m_target == target; }

    // Raw access for conversions and containers; not for game code.
    [[nodiscard]] const std::shared_ptr<LifeHandle>& LifeRecord() const noexcept { return m_life; }
    [[nodiscard]] T* Unchecked() const noexcept { return m_target; }

private:
    T* Checked() const {
        if (!IsSet())
            throw MissingReference(std::string("missing reference to a destroyed or unset ") +
                                   (m_target == nullptr ? "target" : "object"));
        return m_target;
    }

    std::shared_ptr<LifeHandle> m_life;
    T* m_target = nullptr;
};

}  // namespace engine
