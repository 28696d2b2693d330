/*
 * Makes the Start callback the trigger for running the inherited list.
 */
#include "VeskEngine/Events/OnStartEventEmitter.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void OnStartEventEmitter::Start() {
    Emit();
}

GW_REGISTER_COMPONENT(OnStartEventEmitter);

}  // namespace VeskEngine::Events
