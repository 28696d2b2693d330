/*
 * Runs the scene-wired calls of _event without passing them the emitter.
 */
#include "VeskEngine/Events/CustomEvent.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(CustomEvent, IEvent);

void CustomEvent::Execute(engine::Transform* /*emitter*/) {
    _event.Invoke();
}

}  // namespace VeskEngine::Events
