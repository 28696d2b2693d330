#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Transform;
}

namespace VeskEngine::Events {

/// The common base of every event and condition object, so that one class can implement several kinds
/// and lists of any kind hold and copy them the same way.
class EventObject {
public:
    virtual ~EventObject() = default;
};

/// Event objects: one operation each. The emitter is the transform of the object on whose behalf the
/// list runs; it may be absent (nullptr) and is valid for the call only.
class IEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter) = 0;
};
class IBoolEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, bool value) = 0;
};
class IIntegerEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, int value) = 0;
};
class IFloatEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, float value) = 0;
};

/// Condition objects: true or false for an emitter (and a value).
class ICondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter) = 0;
};
class IIntegerCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* _TransEmitter, int _iValue) = 0;
};
class IFloatCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter, float value) = 0;
};
class IBoolCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter, bool value) = 0;
};

/// A designer's list of event objects of one kind; a slot may be empty (nullptr).
///
/// It reads like a vector and counts every change made through it (a slot added, removed or replaced, and
/// any non-const access to a slot, which could replace it), so that a run of the list can tell that its own
/// entries changed it, even when a new slot happens to reuse the address of one removed.
template <class Kind>
class EventList : public std::vector<std::unique_ptr<Kind>> {
    using Base = std::vector<std::unique_ptr<Kind>>;

public:
    /// The content loader reads and copies it as a list.
    using ContentListTag = void;

    EventList() = default;
    EventList(EventList&& other) noexcept : Base(std::move(other)) {}
    EventList& operator=(EventList&& other) noexcept {
        Touch();
        Base::operator=(std::move(other));
        return *this;
    }
    ~EventList() = default;

    /// Goes up with every change made through the list.
    [[nodiscard]] std::uint64_t Changes() const noexcept { return m_changes; }

    void push_back(std::unique_ptr<Kind> slot) {
        Touch();
        Base::push_back(std::move(slot));
    }
    template <class... A>
    decltype(auto) emplace_back(A&&... args) {
        Touch();
        return Base::emplace_back(std::forward<A>(args)...);
    }
    template <class... A>
    auto insert(A&&... args) {
        Touch();
        return Base::insert(std::forward<A>(args)...);
    }
    template <class... A>
    auto erase(A&&... args) {
        Touch();
        return Base::erase(std::forward<A>(args)...);
    }
    void pop_back() {
        Touch();
        Base::pop_back();
    }
    void clear() noexcept {
        Touch();
        Base::clear();
    }
    void resize(std::size_t size) {
        Touch();
        Base::resize(size);
    }
    template <class Predicate>
    friend std::size_t erase_if(EventList& list, Predicate predicate) {
        list.Touch();
        return std::erase_if(static_cast<Base&>(list), predicate);
    }

    // Non-const access can replace a slot, so it counts as a change; const access does not.
    std::unique_ptr<Kind>& operator[](std::size_t index) {
        Touch();
        return Base::operator[](index);
    }
    const std::unique_ptr<Kind>& operator[](std::size_t index) const { return Base::operator[](index); }
    std::unique_ptr<Kind>& at(std::size_t index) {
        Touch();
        return Base::at(index);
    }
    const std::unique_ptr<Kind>& at(std::size_t index) const { return Base::at(index); }
    std::unique_ptr<Kind>& front() {
        Touch();
        return Base::front();
    }
    const std::unique_ptr<Kind>& front() const { return Base::front(); }
    std::unique_ptr<Kind>& back() {
        Touch();
        return Base::back();
    }
    const std::unique_ptr<Kind>& back() const { return Base::back(); }
    auto begin() {
        Touch();
        return Base::begin();
    }
    auto begin() const { return Base::begin(); }
    auto end() {
        Touch();
        return Base::end();
    }
    auto end() const { return Base::end(); }

private:
    void Touch() noexcept { ++m_changes; }

    std::uint64_t m_changes = 0;
};

}  // namespace VeskEngine::Events

namespace VeskHelper {

/// A component that reports whether its own set-up is complete.
class IValidatable {
public:
    virtual ~IValidatable() = default;
    [[nodiscard]] virtual bool IsValid() const = 0;
};

}  // namespace VeskHelper
