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
/// signal is raised, so subscribing or unsubscribing during a raise takes effect from the next raise.
/// A listener bound to an owner is skipped and dropped once the owner is destroyed.
template <class... Args>
class Signal {
public:
    using Token = std::uint64_t;
    using Function = std::function<void(Args...)>;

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
        std::erase_if(m_slots, [token](const std::shared_ptr<Slot>& s) { return s->token == token; });
    }

    /// Removes every subscription of this object and member function.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Unsubscribe(C* object, M method) {
        const auto id = MemberIdentity(object, method);
        std::erase_if(m_slots,
                      [&id](const std::shared_ptr<Slot>& s) { return !id.empty() && s->identity == id; });
    }

    /// Calls every listener of the snapshot with these arguments.
    void Raise(Args... args) {
        if (m_slots.empty()) return;
        const std::vector<std::shared_ptr<Slot>> snapshot = m_slots;
        bool sawDead = false;
        for (const auto& slot : snapshot) {
            if (slot->owner && !slot->owner->alive) {
                sawDead = true;
                continue;
            }
            slot->fn(args...);
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    /// Removes every listener.
    void Clear() noexcept { m_slots.clear(); }
    /// How many listeners whose owners are alive are subscribed.
    [[nodiscard]] std::size_t Count() const noexcept {
        std::size_t n = 0;
        for (const auto& s : m_slots) n += (!s->owner || s->owner->alive) ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool Empty() const noexcept { return Count() == 0; }

private:
    struct Slot {
        Token token = 0;
        Function fn;
        std::shared_ptr<LifeHandle> owner;
        std::vector<unsigned char> identity;
    };

    Token Add(Function fn, std::shared_ptr<LifeHandle> owner, std::vector<unsigned char> identity) {
        auto slot = std::make_shared<Slot>();
        slot->token = ++m_nextToken;
        slot->fn = std::move(fn);
        slot->owner = std::move(owner);
        slot->identity = std::move(identity);
        m_slots.push_back(std::move(slot));
        return m_nextToken;
    }

    void DropDead() {
        std::erase_if(m_slots, [](const std::shared_ptr<Slot>& s) { return s->owner && !s->owner->alive; });
    }

    std::vector<std::shared_ptr<Slot>> m_slots;
    Token m_nextToken = 0;
};

}  // namespace engine
