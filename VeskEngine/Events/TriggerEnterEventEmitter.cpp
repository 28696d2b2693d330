#include "VeskEngine/Events/TriggerEnterEventEmitter.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"

namespace VeskEngine::Events {

void TriggerEnterEventEmitter::OnTriggerEnter(engine::Collider& other) {
    // The engine tells every component of the object; a disabled emitter lets the contact pass.
    if (!IsEnabled()) return;
    Emit(&other.GetTransform());
}

GW_REGISTER_COMPONENT(TriggerEnterEventEmitter);

}  // namespace VeskEngine::Events
