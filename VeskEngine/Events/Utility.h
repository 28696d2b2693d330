#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// The list runner every subsystem uses to run a designer's event list.
class Utility {
public:
    Utility() = delete;

    /// Runs each entry of `events` in order with `emitter`. An absent list does nothing; an empty slot
    /// logs "Event is null for " and the emitter's text form and is skipped. A failure inside an entry
    /// ends the run and passes on to the caller; a list changed by its own entries fails before its next
    /// slot; runs nested deeper than 64 fail the same way (a list that keeps starting itself).
    static void Emit(engine::Transform* emitter, const EventList<IEvent>* events);
    static void Emit(engine::Transform* emitter, const EventList<IBoolEvent>* events, bool boolean);
    static void Emit(engine::Transform* emitter, const EventList<IFloatEvent>* events, float val);
    static void Emit(engine::Transform* emitter, const EventList<IIntegerEvent>* events, int val);

    /// The same, for callers that hold their list by value.
    static void Emit(engine::Transform* emitter, const EventList<IEvent>& events) { Emit(emitter, &events); }
    static void Emit(engine::Transform* emitter, const EventList<IBoolEvent>& events, bool boolean) {
        Emit(emitter, &events, boolean);
    }
    static void Emit(engine::Transform* emitter, const EventList<IFloatEvent>& events, float val) {
        Emit(emitter, &events, val);
    }
    static void Emit(engine::Transform* emitter, const EventList<IIntegerEvent>& events, int val) {
        Emit(emitter, &events, val);
    }
};

}  // namespace VeskEngine::Events
