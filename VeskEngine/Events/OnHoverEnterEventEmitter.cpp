/*
 * Turns the pointer-enter callback into a run of the inherited list, ignoring the pointer data.
 */
#include "VeskEngine/Events/OnHoverEnterEventEmitter.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void OnHoverEnterEventEmitter::OnPointerEnter(const engine::PointerEvent& /*event*/) {
    Emit();
}

GW_REGISTER_COMPONENT(OnHoverEnterEventEmitter);

}  // namespace VeskEngine::Events
