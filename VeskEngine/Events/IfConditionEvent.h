#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// A branch inside an event list: asks its conditions in order and runs its then list when every one
/// holds (or there are none), else its else list. The nested entries are called directly with the same
/// emitter, not through the list runner.
class IfConditionEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_ifConditions", _ifConditions);
        v("_thenEvents", _thenEvents);
        v("_elseEvents", _elseEvents);
    }

    EventList<ICondition> _ifConditions;
    EventList<IEvent> _thenEvents;
    EventList<IEvent> _elseEvents;

    /// Stops asking at the first condition that fails and runs the else list; the conditions after it
    /// are never asked. An empty slot in any of the lists is a set-up fault: the run fails when it is
    /// reached, as does a failure inside a condition or an entry.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
