/*
 * Runs a list of integer events on behalf of a component, either its own list or one a subclass
 * hands in, through the shared whole-list run.
 */
#include "VeskEngine/Events/GenericIntegerEventEmitter.h"

#include "VeskEngine/Events/EmitterRun.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

void GenericIntegerEventEmitter::Emit(int value) {
    ExecuteEvents(&GetTransform(), _events, value);
}

void GenericIntegerEventEmitter::Emit(engine::Transform* customTransform, int value) {
    ExecuteEvents(customTransform, _events, value);
}

void GenericIntegerEventEmitter::Emit(const EventList<IIntegerEvent>& events, int value) {
    ExecuteEvents(&GetTransform(), events, value);
}

void GenericIntegerEventEmitter::ExecuteEvents(engine::Transform* emitter,
                                               const EventList<IIntegerEvent>& events, int value) {
    // Transform and number are captured by copy, so each entry receives the same pair whatever the
    // entries before it did.
    detail::RunWholeList(*this, events, [emitter, value](IIntegerEvent& e) { e.Execute(emitter, value); });
}

}  // namespace VeskEngine::Events
