/*
 * Spawns a copy of a template at the emitter, then adjusts its parent, position and scale in that
 * order.
 */
#include "VeskEngine/Events/CreateSceneObjectScript.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(CreateSceneObjectScript, IEvent);

void CreateSceneObjectScript::Execute(engine::Transform* emitter) {
    const engine::Object* original = m_goToInstanciate.Get();
    if (original == nullptr) {
        engine::Log::Error(
            "CreateSceneObjectScript: no template is set (m_goToInstanciate), so nothing is created",
            emitter);
        return;
    }
    if (emitter == nullptr) {
        engine::Log::Error("CreateSceneObjectScript: no emitter to create " + original->Name() + " at");
        return;
    }
    engine::Transform& copy = engine::Instantiate(*original, emitter).GetTransform();
    if (m_noParent) copy.SetParent(nullptr, true);
    // Follows the detach, so the place is the same with or without a parent: an emitter at (2, 0,
    // 0) and offset (0, 1, 0) give (2, 1, 0).
    copy.SetPosition(emitter->Position() + m_v3Offset);
    // A copy that stays a child is still scaled by the emitter.
    if (m_scaleToOne) copy.SetLocalScale(engine::Vector3::One());
}

}  // namespace VeskEngine::Events
