#include "VeskEngine/Events/EnableSceneObjectListEvent.h"

#include <cstddef>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(EnableSceneObjectListEvent, IEvent);

void EnableSceneObjectListEvent::Execute(engine::Transform* emitter) {
    // By index: switching an object runs its OnEnable and OnDisable, which may reach back into this list.
    for (std::size_t i = 0; i < _sceneObjectList.size(); ++i) {
        const EnableSceneObject row = _sceneObjectList[i];
        engine::Object* object = row.SceneObject.Get();
        if (object == nullptr) {
            engine::Log::Error("EnableSceneObjectListEvent: row " + std::to_string(i) +
                                   " of _sceneObjectList has no SceneObject, so it is skipped",
                               emitter);
            continue;
        }
        object->SetActive(row.Enable);
    }
}

}  // namespace VeskEngine::Events
