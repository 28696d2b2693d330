/*
 * Runs a component's plain event list. The Emit forms differ only in the transform the entries
 * receive, and both end in the shared whole-list run, with this component as owner.
 */
#include "VeskEngine/Events/GenericEventEmitter.h"

#include "VeskEngine/Events/EmitterRun.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

void GenericEventEmitter::Emit() {
    ExecuteEvents(&GetTransform(), _events);
}

void GenericEventEmitter::Emit(engine::Transform* customTransform) {
    ExecuteEvents(customTransform, _events);
}

void GenericEventEmitter::ExecuteEvents(engine::Transform* emitter, const EventList<IEvent>& events) {
    detail::RunWholeList(*this, events, [emitter](IEvent& e) { e.Execute(emitter); });
}

}  // namespace VeskEngine::Events
