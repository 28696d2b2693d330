/*
 * Copies a template into the scene, then overrides its placement; the emitter serves just for the
 * error message.
 */
#include "VeskEngine/Events/CreateSceneObjectEvent.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(CreateSceneObjectEvent, IEvent);

void CreateSceneObjectEvent::Execute(engine::Transform* emitter) {
    const engine::Object* original = _template.Get();
    if (original == nullptr) {
        engine::Log::Error("no template assigned to instanciate on " +
                               (emitter != nullptr ? emitter->Name() : std::string()),
                           emitter);
        return;
    }
    engine::Transform* parent = _parentTransform.Get();
    engine::Object& copy = engine::Instantiate(*original, parent);
    // Without a parent this step is skipped, so the copy keeps the template's stored position.
    if (parent != nullptr) copy.GetTransform().SetPosition(parent->Position());
    // Set after the copy is made, so it replaces the template's rotation.
    copy.GetTransform().SetRotation(engine::Quaternion::Identity());
}

}  // namespace VeskEngine::Events
