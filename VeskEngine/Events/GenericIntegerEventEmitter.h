#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace VeskEngine::Events {

/// The base of the components that run one list of integer events at a moment of their object's life;
/// subclasses only decide when and with which number. A list with an empty slot anywhere is refused
/// whole: one error "Event is null for <object name>" and no entry runs.
class GenericIntegerEventEmitter : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_events", _events);
    }

    /// Editor field: the list this emitter runs; never absent (empty until content fills it).
    EventList<IIntegerEvent> _events;

protected:
    /// Runs `_events` with the own transform as emitter and `value`.
    void Emit(int value);
    /// Runs `_events` with `customTransform` as emitter (may be absent) and `value`.
    void Emit(engine::Transform* customTransform, int value);
    /// Runs the given list with the own transform as emitter and `value`, by the same whole-list rule.
    void Emit(const EventList<IIntegerEvent>& events, int value);

private:
    void ExecuteEvents(engine::Transform* emitter, const EventList<IIntegerEvent>& events, int value);
};

}  // namespace VeskEngine::Events
