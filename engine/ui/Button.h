#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// A UI button. Its click runs the scene-wired calls first, then the listeners added at run time,
/// each over a snapshot, so listeners may add or remove listeners while a click is dispatched.
class Button final : public Component, public PointerHandler {
public:
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }

    bool interactable = true;
    /// Calls wired in the scene; "remove all listeners" leaves them.
    PersistentCallList onClick;

    /// Adds a run-time listener; returns a token to remove it by.
    Signal<>::Token AddListener(Signal<>::Function listener) {
        return m_listeners.Subscribe(std::move(listener));
    }
    /// Adds a member function of a scene object or component as listener, bound to its life.
    template <class C, class M>
    Signal<>::Token AddListener(C* object, M method) {
        return m_listeners.Subscribe(object, method);
    }
    void RemoveListener(Signal<>::Token token) { m_listeners.Unsubscribe(token); }
    /// Removes every copy of this member function listener.
    template <class C, class M>
    void RemoveListener(C* object, M method) {
        m_listeners.Unsubscribe(object, method);
    }
    /// Removes every listener added at run time.
    void RemoveAllListeners() noexcept { m_listeners.Clear(); }
    /// How many run-time listeners are subscribed.
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return m_listeners.Count(); }

    /// A press on the button: dispatches the click when it is interactable, active and enabled.
    void Click();
    /// A pointer click: Click().
    void OnPointerClick(const PointerEvent& event) override;
    /// Clicks only: presses and drags bubble on to the parents.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }

private:
    Signal<> m_listeners;
};

}  // namespace engine
