#include "VeskEngine/Events/IfIntegerConditionEvent.h"

#include "VeskEngine/Events/ConditionalRun.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

// Also registered as its own kind, so that the nested branches of _elseIFEvents load from content.
GW_REGISTER_POLYMORPHIC(IfIntegerConditionEvent, IIntegerEvent, IfIntegerConditionEvent);

void IfIntegerConditionEvent::Execute(engine::Transform* emitter, int value) {
    detail::RunTypedBranch<IfIntegerConditionEvent, IIntegerEvent>("IfIntegerConditionEvent", *this, emitter,
                                                                   value, "an integer event");
}

}  // namespace VeskEngine::Events
