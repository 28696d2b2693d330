/*
 * Swaps the sprite of a renderer, with both typed calls handing over to the plain one.
 */
#include "VeskEngine/Events/ChangeImageEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(ChangeImageEvent, IEvent, IIntegerEvent, IFloatEvent);

void ChangeImageEvent::Execute(engine::Transform* emitter) {
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    // The emitter's own renderer is looked up just when the chosen reference is empty or its
    // target is gone.
    if (renderer == nullptr && emitter != nullptr) renderer = emitter->GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) {
        engine::Log::Error(
            "ChangeImageEvent: no _spriteRenderer is set and the emitter has no SpriteRenderer, "
            "so no sprite is changed",
            emitter);
        return;
    }
    // There is no test of _sprite, so an empty one replaces the current sprite too.
    renderer->sprite = _sprite;
}

void ChangeImageEvent::Execute(engine::Transform* emitter, int /*value*/) {
    Execute(emitter);
}

void ChangeImageEvent::Execute(engine::Transform* emitter, float /*value*/) {
    Execute(emitter);
}

}  // namespace VeskEngine::Events
