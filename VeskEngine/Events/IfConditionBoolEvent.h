#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// A branch on the boolean a bool list carries: true runs the then list, false the else list. The
/// entries get the emitter alone; the value is not passed on.
class IfConditionBoolEvent final : public IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_thenEvents", _thenEvents);
        v("_elseEvents", _elseEvents);
    }

    EventList<IEvent> _thenEvents;
    EventList<IEvent> _elseEvents;

    /// Runs one of the lists in order; an empty slot fails the run when it is reached.
    void Execute(engine::Transform* emitter, bool value) override;
};

}  // namespace VeskEngine::Events
