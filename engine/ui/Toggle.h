#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// An on/off UI switch. A change of its value runs the scene-wired calls first (methods wired without a
/// fixed argument receive the new value), then the listeners added at run time, each over a snapshot.
/// A click (a pointer click, or Click()) flips it when it is interactable, active and enabled.
class Toggle final : public Component, public PointerHandler {
public:
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("isOn", m_isOn);
        v("onValueChanged", onValueChanged);
        v.Method("SetIsOn", &Toggle::SetIsOn);
        v.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    }

    bool interactable = true;
    /// Calls wired in the scene; they get the new value. "Remove all listeners" leaves them.
    PersistentCallList onValueChanged{ArgumentKind::Bool};

    /// Whether the toggle is on.
    [[nodiscard]] bool IsOn() const noexcept { return m_isOn; }
    /// Sets the value; notifies (scene-wired calls, then run-time listeners) only when it changed.
    /// Works whatever the interactable flag (it is the game setting it, not the player).
    void SetIsOn(bool on);
    /// Sets the value without notifying anyone (to show a state the game already knows about).
    void SetIsOnWithoutNotify(bool on) noexcept { m_isOn = on; }

    /// Adds a run-time listener of the new value; returns a token to remove it by.
    Signal<bool>::Token AddListener(Signal<bool>::Function listener) {
        return m_listeners.Subscribe(std::move(listener));
    }
    /// Adds a member function of a scene object or component as listener, bound to its life.
    template <class C, class M>
    Signal<bool>::Token AddListener(C* object, M method) {
        return m_listeners.Subscribe(object, method);
    }
    /// Removes the listener with this token.
    void RemoveListener(Signal<bool>::Token token) { m_listeners.Unsubscribe(token); }
    /// Removes every copy of this member function listener.
    template <class C, class M>
    void RemoveListener(C* object, M method) {
        m_listeners.Unsubscribe(object, method);
    }
    /// Removes every listener added at run time; the scene-wired calls stay.
    void RemoveAllListeners() noexcept { m_listeners.Clear(); }
    /// How many run-time listeners are subscribed.
    [[nodiscard]] std::size_t ListenerCount() const noexcept { return m_listeners.Count(); }

    /// A press on the toggle: flips the value (notifying) when it is interactable, active and enabled.
    void Click();
    /// A pointer click: Click().
    void OnPointerClick(const PointerEvent& event) override;
    /// Clicks only: presses and drags bubble on to the parents.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }

private:
    bool m_isOn = true;
    Signal<bool> m_listeners;
};

}  // namespace engine
