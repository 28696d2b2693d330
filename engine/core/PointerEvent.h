#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;

/// What a pointer handler is told: where the pointer is (screen pixels and world), how far it moved
/// since the last event, and which object it is over now.
struct PointerEvent {
    int pointerId = 0;  ///< -1 for the left mouse button, touch finger id otherwise
    Vector2 screenPosition;
    Vector2 delta;
    Vector3 worldPosition;
    Ref<Object> pressed;  ///< the object the press went to
    Ref<Object> hovered;  ///< the object under the pointer now (may be absent)
};

}  // namespace engine
