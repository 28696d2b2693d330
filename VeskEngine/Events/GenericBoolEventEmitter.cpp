/*
 * Runs a list of bool events on behalf of a component. The Emit forms differ in which transform
 * and which list they choose; all pass through ExecuteEvents into the shared whole-list run.
 */
#include "VeskEngine/Events/GenericBoolEventEmitter.h"

#include "VeskEngine/Events/EmitterRun.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

void GenericBoolEventEmitter::Emit(bool val) {
    ExecuteEvents(&GetTransform(), _events, val);
}

void GenericBoolEventEmitter::Emit(engine::Transform* customTransform, bool val) {
    ExecuteEvents(customTransform, _events, val);
}

void GenericBoolEventEmitter::Emit(const EventList<IBoolEvent>& events, bool val) {
    ExecuteEvents(&GetTransform(), events, val);
}

void GenericBoolEventEmitter::ExecuteEvents(engine::Transform* emitter, const EventList<IBoolEvent>& events,
                                            bool val) {
    // The owner is this component even when a custom transform is the emitter, so a refusal names
    // this component's object.
    detail::RunWholeList(*this, events, [emitter, val](IBoolEvent& e) { e.Execute(emitter, val); });
}

}  // namespace VeskEngine::Events
