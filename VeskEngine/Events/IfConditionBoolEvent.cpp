/*
 * Picks one of two plain event lists by the incoming bool and runs it with the emitter alone.
 */
#include "VeskEngine/Events/IfConditionBoolEvent.h"

#include "VeskEngine/Events/ConditionalRun.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(IfConditionBoolEvent, IBoolEvent);

void IfConditionBoolEvent::Execute(engine::Transform* emitter, bool value) {
    // Through a const self the lists are passed as const, and const access does not raise their
    // change count.
    const IfConditionBoolEvent& self = *this;
    if (value)
        detail::RunPlain("IfConditionBoolEvent", "_thenEvents", self._thenEvents, emitter);
    else
        detail::RunPlain("IfConditionBoolEvent", "_elseEvents", self._elseEvents, emitter);
}

}  // namespace VeskEngine::Events
