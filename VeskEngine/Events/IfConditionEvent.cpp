/*
 * Chooses between two plain event lists: AllHold judges the conditions, then RunPlain gets the
 * chosen list and the same emitter.
 */
#include "VeskEngine/Events/IfConditionEvent.h"

#include <utility>

#include "VeskEngine/Events/ConditionalRun.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(IfConditionEvent, IEvent);

void IfConditionEvent::Execute(engine::Transform* emitter) {
    // Const access to the three lists keeps their change counts still.
    const IfConditionEvent& self = *this;
    if (detail::AllHold("IfConditionEvent", self._ifConditions, emitter))
        detail::RunPlain("IfConditionEvent", "_thenEvents", self._thenEvents, emitter);
    else
        detail::RunPlain("IfConditionEvent", "_elseEvents", self._elseEvents, emitter);
}

}  // namespace VeskEngine::Events
