#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeListeners.h"

namespace engine {

/// A UI button. Its click runs the scene-wired calls first, then the listeners added at run time,
/// each over a snapshot, so listeners may add or remove listeners while a click is dispatched.
class Button final : public Component, public PointerHandler, public RuntimeListeners<> {
public:
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }

    bool interactable = true;
    /// Calls wired in the scene; "remove all listeners" leaves them.
    PersistentCallList onClick;

    /// A press on the button: dispatches the click when it is interactable, active and enabled.
    void Click();
    /// A pointer click: Click().
    void OnPointerClick(const PointerEvent& event) override;
    /// Clicks only: presses and drags bubble on to the parents.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }
};

}  // namespace engine
