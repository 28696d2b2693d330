#pragma once

#include "VeskEngine/Events/GenericBoolEventEmitter.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

/// Runs its list with the new state at every change of a UI toggle, with its own transform as emitter.
class ToggleEventEmitter final : public VeskEngine::Events::GenericBoolEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericBoolEventEmitter::Reflect(v);
        v("m_uiToggle", m_uiToggle);
    }

    /// Editor field, required: the toggle whose changes run the list.
    engine::Ref<engine::Toggle> m_uiToggle;

    /// Listens to the toggle's changes; without a toggle it says so and never runs.
    void Start() override;

    /// Runs the list with the toggle's new state. A failing entry ends this list only: the toggle's other
    /// listeners still hear the change.
    void OnToggleValueChanged(bool isOn);
};
