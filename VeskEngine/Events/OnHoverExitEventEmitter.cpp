/*
 * Runs the inherited list from the pointer-exit callback, the one kind HandledPointerEvents asks
 * for.
 */
#include "VeskEngine/Events/OnHoverExitEventEmitter.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void OnHoverExitEventEmitter::OnPointerExit(const engine::PointerEvent& /*event*/) {
    Emit();
}

GW_REGISTER_COMPONENT(OnHoverExitEventEmitter);

}  // namespace VeskEngine::Events
