/*
 * Destroys the whole object the emitter sits on, not just its transform, and logs an error when
 * there is no emitter.
 */
#include "VeskEngine/Events/DestroySelf.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(DestroySelf, IEvent);

void DestroySelf::Execute(engine::Transform* emitter) {
    if (emitter == nullptr) {
        engine::Log::Error("DestroySelf: no emitter, so nothing is destroyed");
        return;
    }
    engine::Destroy(emitter->GetObject());
}

}  // namespace VeskEngine::Events
