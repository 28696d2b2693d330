#pragma once

#include "VeskEngine/Events/Events.h"
#include "battle/units/BaseUnit.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

/// Runs an event list when the unit on its own object dies.
class OnUnitDeathEventEmitter final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_liDeathEvents", _liDeathEvents);
        v.Method("OnExecuteDeathEvents", &OnUnitDeathEventEmitter::OnExecuteDeathEvents);
    }

    /// Finds the unit on its object and listens for its OnDeathAction.
    void Awake() override;

    /// Runs `_liDeathEvents` with its own transform as emitter.
    void OnExecuteDeathEvents();

    // Editor fields.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _liDeathEvents;

    /// The unit on the same object, found at set-up.
    engine::Ref<BaseUnit> _unit;
};

}  // namespace battle
