#pragma once

#include "VeskEngine/Events/GenericEventEmitter.h"
#include "engine/ui/PointerHandler.h"

namespace VeskEngine::Events {

/// Runs its list when the pointer leaves the UI element on its object (and its children), with its own
/// transform as emitter. The object must take pointer input: a button, toggle, slider or dropdown on it,
/// or its RectTransform marked raycastTarget.
class OnHoverExitEventEmitter final : public GenericEventEmitter, public engine::PointerHandler {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
    }

    /// Runs the list; the pointer data is not read.
    void OnPointerExit(const engine::PointerEvent& event) override;
    [[nodiscard]] engine::PointerEventKind HandledPointerEvents() const noexcept override {
        return engine::PointerEventKind::Exit;
    }
};

}  // namespace VeskEngine::Events
