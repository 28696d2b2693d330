/*
 * Switches one referenced component on or off. A missing target is logged and Execute returns
 * normally, so the entries after it in the list still run.
 */
#include "VeskEngine/Events/EnableComponentEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(EnableComponentEvent, IEvent);

void EnableComponentEvent::Execute(engine::Transform* emitter) {
    if (!_component) {
        engine::Log::Error("EnableComponentEvent: _component is not set, so nothing is switched", emitter);
        return;
    }
    _component->SetEnabled(_enable);
}

}  // namespace VeskEngine::Events
