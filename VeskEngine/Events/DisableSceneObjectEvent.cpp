/*
 * Deactivates the object _sceneObject refers to, not the emitter's own; the emitter is just passed
 * along with the error logged when that reference is empty.
 */
#include "VeskEngine/Events/DisableSceneObjectEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(DisableSceneObjectEvent, IEvent);

void DisableSceneObjectEvent::Execute(engine::Transform* emitter) {
    if (!_sceneObject) {
        engine::Log::Error("DisableSceneObjectEvent: _sceneObject is not set, so nothing is deactivated",
                           emitter);
        return;
    }
    _sceneObject->SetActive(false);
}

}  // namespace VeskEngine::Events
