/*
 * Both Execute overloads end in one SetBool call: the plain one supplies _enable, while a bool
 * list supplies its own value and _enable is then ignored.
 */
#include "VeskEngine/Events/SetAnimationBoolEvent.h"

#include "VeskEngine/Events/AnimatorOfEmitter.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(SetAnimationBoolEvent, IEvent, IBoolEvent);

void SetAnimationBoolEvent::Execute(engine::Transform* emitter) {
    Execute(emitter, _enable);
}

void SetAnimationBoolEvent::Execute(engine::Transform* emitter, bool value) {
    if (engine::Animator* controller = AnimatorOfEmitter(animator, emitter))
        controller->SetBool(boolName, value);
}

}  // namespace VeskEngine::Events
