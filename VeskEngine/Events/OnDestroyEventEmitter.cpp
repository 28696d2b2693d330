/*
 * Forwards the destroy callback to the inherited list run, passing no value.
 */
#include "VeskEngine/Events/OnDestroyEventEmitter.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void OnDestroyEventEmitter::OnDestroy() {
    Emit();
}

GW_REGISTER_COMPONENT(OnDestroyEventEmitter);

}  // namespace VeskEngine::Events
