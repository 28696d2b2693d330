/*
 * Subscribes to a toggle at start and forwards each state it reports to the inherited bool list.
 */
#include "VeskEngine/Events/ToggleEventEmitter.h"

#include "engine/content/Reflect.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

void ToggleEventEmitter::Start() {
    if (!m_uiToggle) {
        engine::Log::Error("ToggleEventEmitter: no m_uiToggle (the toggle) is set, so its list never runs",
                           this);
        return;
    }
    // Binds to the toggle held now; assigning another to m_uiToggle later does not move the
    // subscription.
    m_uiToggle->AddListener(this, &ToggleEventEmitter::OnToggleValueChanged);
}

void ToggleEventEmitter::OnToggleValueChanged(bool isOn) {
    engine::Guarded(this, "ToggleEventEmitter/OnToggleValueChanged", [this, isOn] { Emit(isOn); });
}

GW_REGISTER_COMPONENT(ToggleEventEmitter);
