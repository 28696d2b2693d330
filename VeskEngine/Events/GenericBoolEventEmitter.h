#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace VeskEngine::Events {

/// The base of the components that run one list of bool events at a moment of their object's life;
/// subclasses only decide when and with which value. A list with an empty slot anywhere is refused
/// whole: one error "Event is null for <object name>" and no entry runs.
class GenericBoolEventEmitter : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_events", _events);
    }

    /// Editor field: the list this emitter runs; never absent (empty until content fills it).
    EventList<IBoolEvent> _events;

protected:
    /// Runs `_events` with the own transform as emitter and `val`.
    void Emit(bool val);
    /// Runs `_events` with `customTransform` as emitter (may be absent) and `val`.
    void Emit(engine::Transform* customTransform, bool val);
    /// Runs the given list with the own transform as emitter and `val`, by the same whole-list rule.
    void Emit(const EventList<IBoolEvent>& events, bool val);

private:
    void ExecuteEvents(engine::Transform* emitter, const EventList<IBoolEvent>& events, bool val);
};

}  // namespace VeskEngine::Events
