#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace VeskEngine::Events {

/// The base of the components that run one list of plain events at a moment of their object's life;
/// subclasses only decide when. A list with an empty slot anywhere is refused whole: one error
/// "Event is null for <object name>" and no entry runs.
class GenericEventEmitter : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_events", _events);
    }

    /// Editor field: the list this emitter runs; never absent (empty until content fills it).
    EventList<IEvent> _events;

protected:
    /// Runs `_events` with this component's own transform as emitter.
    void Emit();
    /// Runs `_events` with `customTransform` as emitter (may be absent).
    void Emit(engine::Transform* customTransform);

private:
    void ExecuteEvents(engine::Transform* emitter, const EventList<IEvent>& events);
};

}  // namespace VeskEngine::Events
