#pragma once

#include <cstddef>
#include <utility>

#include "engine/core/Signal.h"

namespace engine {

/// The listeners a UI control gets at run time, kept apart from its scene-wired calls, so that
/// "remove all listeners" leaves the wired calls in place. Raised over a snapshot.
template <class... Args>
class RuntimeListeners {
public:
    using Token = typename Signal<Args...>::Token;

    /// Adds a run-time listener; returns a token to remove it by.
    Token AddListener(typename Signal<Args...>::Function listener) {
        return m_listeners.Subscribe(std::move(listener));
    }
    /// Adds a member function of a scene object or component as listener, bound to its life.
    template <class C, class M>
    Token AddListener(C* object, M method) {
        return m_listeners.Subscribe(object, method);
    }
    /// Removes the listener with this token.
    void RemoveListener(Token token) { m_listeners.Unsubscribe(token); }
    /// Removes every copy of this member function listener.
    template <class C, class M>
    void RemoveListener(C* object, M method) {
        m_listeners.Unsubscribe(object, method);
    }
    /// Removes every listener added at run time; the scene-wired calls stay.
    void RemoveAllListeners() noexcept { m_listeners.Clear(); }
    /// How many run-time listeners are subscribed.
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return m_listeners.Count(); }

protected:
    Signal<Args...> m_listeners;
};

}  // namespace engine
