#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// Scene-wired UI pointer handlers: each list runs when its event reaches this object (a hold-to-remove
/// button's pointer-down and pointer-up wired to its owner's methods). Only the events with calls count
/// as handled, so an empty list lets that event bubble on to a parent.
class PointerTrigger final : public Component, public PointerHandler {
public:
    template <class V>
    void Reflect(V& v) {
        v("onPointerDown", onPointerDown);
        v("onPointerUp", onPointerUp);
        v("onPointerClick", onPointerClick);
        v("onPointerEnter", onPointerEnter);
        v("onPointerExit", onPointerExit);
    }

    PersistentCallList onPointerDown;
    PersistentCallList onPointerUp;
    PersistentCallList onPointerClick;
    PersistentCallList onPointerEnter;
    PersistentCallList onPointerExit;

    /// Runs the lists of the event that reached this object.
    void OnPointerDown(const PointerEvent& /*event*/) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEvent& /*event*/) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEvent& /*event*/) override { onPointerClick.Invoke(); }
    void OnPointerEnter(const PointerEvent& /*event*/) override { onPointerEnter.Invoke(); }
    void OnPointerExit(const PointerEvent& /*event*/) override { onPointerExit.Invoke(); }
    /// The events whose lists have calls.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override;
};

}  // namespace engine
