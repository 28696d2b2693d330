/*
 * Resolves the controller through AnimatorOfEmitter on every run, then fires the trigger on it; a
 * null result skips the call.
 */
#include "VeskEngine/Events/SetAnimationTriggerEvent.h"

#include "VeskEngine/Events/AnimatorOfEmitter.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(SetAnimationTriggerEvent, IEvent);

void SetAnimationTriggerEvent::Execute(engine::Transform* emitter) {
    if (engine::Animator* controller = AnimatorOfEmitter(animator, emitter))
        controller->SetTrigger(triggerName);
}

}  // namespace VeskEngine::Events
