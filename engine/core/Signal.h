#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// The identity of an (object, member function) pair, so that a listener added as that pair can be
/// removed by the same pair.
template <class C, class M>
[[nodiscard]] std::vector<unsigned char> MemberIdentity(C* object, M method) {
    std::vector<unsigned char> id(sizeof(object) + sizeof(method));
    std::memcpy(id.data(), &object, sizeof(object));
    std::memcpy(id.data() + sizeof(object), &method, sizeof(method));
    return id;
}

/// A multicast callback. Listeners run in subscription order over a snapshot taken when the
/// signal is raised, so subscribing or unsubscribing during a raise takes effect from the next raise
/// (a raise started inside a listener takes its own snapshot, which sees the changes made so far).
/// A listener bound to an owner is skipped and dropped once the owner is destroyed.
///
/// A raise allocates nothing: the snapshot is a stamp, not a copy. Every subscription carries the stamp
/// at which it was added and, once unsubscribed during a raise, the stamp at which it was removed; a
/// raise calls the listeners that were there when it began. Removed and dead listeners leave the list
/// when the outermost raise ends.
template <class... Args>
class Signal {
public:
    using Token = std::uint64_t;
    using Function = std::function<void(Args...)>;

    Signal() = default;
    /// A copy has the same listeners (outside any raise of its own).
    Signal(const Signal& other) { CopyFrom(other); }
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            m_slots.clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~Signal() {
        // A listener may destroy the signal it is called from: the raises under way stop at once.
        for (RaiseFrame* f = m_raises; f != nullptr; f = f->outer) f->destroyed = true;
    }

    /// Adds a listener that lives until it is unsubscribed.
    Token Subscribe(Function fn) { return Add(std::move(fn), nullptr, {}); }

    /// Adds a listener that is dropped once `owner` is destroyed.
    Token Subscribe(const Tracked& owner, Function fn) { return Add(std::move(fn), owner.Life(), {}); }

    /// Adds a member function as listener; it can be removed by the same pair, and it is bound to the
    /// object's lifetime when the object is a scene object or component.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> Token Subscribe(C* object, M method) {
        std::shared_ptr<LifeHandle> life;
        if constexpr (std::is_base_of_v<Tracked, C>) life = object->Life();
        return Add([object, method](Args... args) { (object->*method)(args...); }, std::move(life),
                   MemberIdentity(object, method));
    }

    /// Removes the listener with this token.
    void Unsubscribe(Token token) {
        RemoveIf([token](const Slot& s) { return s.token == token; });
    }

    /// Removes every subscription of this object and member function.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Unsubscribe(C* object, M method) {
        const auto id = MemberIdentity(object, method);
        RemoveIf([&id](const Slot& s) { return !id.empty() && s.identity == id; });
    }

    /// Calls every listener of the snapshot with these arguments.
    void Raise(Args... args) {
        if (m_slots.empty()) return;
        RaiseFrame frame{++m_stamp, m_raises};
        m_raises = &frame;
        const RaiseEnd end{*this, frame};  // also when a listener throws
        // Later subscriptions go to the end; nothing leaves the list while a raise is under way.
        const std::size_t count = m_slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *m_slots[i];
            if (slot.added > frame.stamp || slot.removed < frame.stamp) continue;
            if (slot.owner && !slot.owner->alive) {
                m_sawDead = true;
                continue;
            }
            slot.fn(args...);
            if (frame.destroyed) return;
        }
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    /// Removes every listener.
    void Clear() noexcept {
        RemoveIf([](const Slot&) { return true; });
    }
    /// How many listeners whose owners are alive are subscribed.
    [[nodiscard]] std::size_t Count() const noexcept {
        std::size_t n = 0;
        for (const auto& s : m_slots) n += (s->removed == kNever && (!s->owner || s->owner->alive)) ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool Empty() const noexcept { return Count() == 0; }

private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    struct Slot {
        Token token = 0;
        Function fn;
        std::shared_ptr<LifeHandle> owner;
        std::vector<unsigned char> identity;
        std::uint64_t added = 0;         // stamp of the subscription
        std::uint64_t removed = kNever;  // stamp of an unsubscription made during a raise
    };
    struct RaiseFrame {
        std::uint64_t stamp;
        RaiseFrame* outer;
        bool destroyed = false;
    };
    struct RaiseEnd {
        Signal& signal;
        RaiseFrame& frame;
        ~RaiseEnd() {
            if (frame.destroyed) return;
            signal.m_raises = frame.outer;
            if (signal.m_raises == nullptr && (signal.m_sawRemoved || signal.m_sawDead)) signal.Compact();
        }
    };

    Token Add(Function fn, std::shared_ptr<LifeHandle> owner, std::vector<unsigned char> identity) {
        // Slots live on the heap so that a listener running while the list grows stays where it is.
        auto slot = std::make_unique<Slot>();
        slot->token = ++m_nextToken;
        slot->fn = std::move(fn);
        slot->owner = std::move(owner);
        slot->identity = std::move(identity);
        slot->added = ++m_stamp;
        m_slots.push_back(std::move(slot));
        return m_nextToken;
    }

    template <class P>
    void RemoveIf(P matches) {
        if (m_raises == nullptr) {
            std::erase_if(m_slots, [&](const std::unique_ptr<Slot>& s) { return matches(*s); });
            return;
        }
        // A raise is running over the list: the listener is still called by the raises already under
        // way, not by any raise that starts from now on.
        const std::uint64_t now = ++m_stamp;
        for (auto& s : m_slots)
            if (s->removed == kNever && matches(*s)) {
                s->removed = now;
                m_sawRemoved = true;
            }
    }

    void Compact() noexcept {
        std::erase_if(m_slots, [](const std::unique_ptr<Slot>& s) {
            return s->removed != kNever || (s->owner && !s->owner->alive);
        });
        m_sawRemoved = false;
        m_sawDead = false;
    }

    void CopyFrom(const Signal& other) {
        for (const auto& s : other.m_slots) {
            if (s->removed != kNever) continue;
            auto copy = std::make_unique<Slot>(*s);
            copy->added = 0;
            m_slots.push_back(std::move(copy));
        }
        m_nextToken = other.m_nextToken;
    }

    std::vector<std::unique_ptr<Slot>> m_slots;
    Token m_nextToken = 0;
    std::uint64_t m_stamp = 0;
    RaiseFrame* m_raises = nullptr;  // the innermost raise under way
    bool m_sawRemoved = false;
    bool m_sawDead = false;
};

}  // namespace engine
