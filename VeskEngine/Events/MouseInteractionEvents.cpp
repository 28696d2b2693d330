/*
 * Turns repeated pointer callbacks into one enter run and one exit run per visit, with _isHovering
 * as the latch between them; presses bypass the latch.
 */
#include "VeskEngine/Events/MouseInteractionEvents.h"

#include "VeskEngine/Events/Utility.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void MouseInteractionEvents::OnMouseOver() {
    if (_isHovering) return;
    // Set before the run, so a failing entry is not retried on the next frame and the exit list
    // still follows.
    _isHovering = true;
    Utility::Emit(&GetTransform(), _enterHoverEvents);
}

void MouseInteractionEvents::OnMouseExit() {
    if (!_isHovering) return;
    _isHovering = false;
    Utility::Emit(&GetTransform(), _exitHoverEvents);
}

void MouseInteractionEvents::OnMouseDown() {
    Utility::Emit(&GetTransform(), _clickedEvents);
}

GW_REGISTER_COMPONENT(MouseInteractionEvents);

}  // namespace VeskEngine::Events
