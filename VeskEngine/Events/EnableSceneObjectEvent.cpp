/*
 * Both Execute forms reduce their input to one active flag and pass it to Set, which checks the
 * target and switches it.
 */
#include "VeskEngine/Events/EnableSceneObjectEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(EnableSceneObjectEvent, IEvent, IBoolEvent);

void EnableSceneObjectEvent::Execute(engine::Transform* emitter) {
    Set(emitter, !_invert);
}

// With _invert false, a value of true deactivates the object and false activates it; with _invert
// true the object follows the value.
void EnableSceneObjectEvent::Execute(engine::Transform* emitter, bool value) {
    Set(emitter, value == _invert);
}

void EnableSceneObjectEvent::Set(engine::Transform* emitter, bool active) {
    if (!_sceneObject) {
        engine::Log::Error("EnableSceneObjectEvent: _sceneObject is not set, so nothing is switched",
                           emitter);
        return;
    }
    _sceneObject->SetActive(active);
}

}  // namespace VeskEngine::Events
