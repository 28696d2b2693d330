#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "battle/soldiers/ISoldierEvent.h"

namespace battle {

/// A soldier event that asks soldier conditions about the stationed type and then runs plain events:
/// the then-events when every condition holds (or there are none), else the else-events. The conditions
/// are asked in order and the first that fails decides; the events get the emitter alone.
///
/// An empty condition slot logs "Condition is null for " and the emitter's text form and counts as
/// failing, so a broken list never lets the then-events through; an empty event slot logs "Event is null
/// for " likewise and is skipped.
class SameSoliderCondition final : public ISoldierEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_ifConditions", _ifConditions);
        v("_thenEvents", _thenEvents);
        v("_elseEvents", _elseEvents);
    }

    void Execute(engine::Transform* emitter,
                 const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) override;

    VeskEngine::Events::EventList<ISoldierCondition> _ifConditions;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _thenEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _elseEvents;
};

}  // namespace battle
