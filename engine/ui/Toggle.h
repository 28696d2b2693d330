#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeListeners.h"

namespace engine {

/// An on/off UI switch. A change of its value runs the scene-wired calls first (methods wired without a
/// fixed argument receive the new value), then the listeners added at run time, each over a snapshot.
/// A click (a pointer click, or Click()) flips it when it is interactable, active and enabled.
class Toggle final : public Component, public PointerHandler, public RuntimeListeners<bool> {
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
};

}  // namespace engine
