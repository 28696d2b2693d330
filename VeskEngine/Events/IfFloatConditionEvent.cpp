#include "VeskEngine/Events/IfFloatConditionEvent.h"

#include "VeskEngine/Events/ConditionalRun.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

// Also registered as its own kind, so that the nested branches of _elseIFEvents load from content.
GW_REGISTER_POLYMORPHIC(IfFloatConditionEvent, IFloatEvent, IfFloatConditionEvent);

void IfFloatConditionEvent::Execute(engine::Transform* emitter, float value) {
    detail::RunTypedBranch<IfFloatConditionEvent, IFloatEvent>("IfFloatConditionEvent", *this, emitter, value,
                                                               "a float event");
}

}  // namespace VeskEngine::Events
