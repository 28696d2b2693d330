/*
 * Tints the Image on the emitter's object; the integer call hands over to the plain one, so both
 * share one lookup.
 */
#include "VeskEngine/Events/ChangeImageColorEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(ChangeImageColorEvent, IEvent, IIntegerEvent);

void ChangeImageColorEvent::Execute(engine::Transform* emitter) {
    // A missing emitter and a missing Image both end as null, so one check covers them.
    engine::Image* image = emitter != nullptr ? emitter->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) {
        engine::Log::Error("ChangeImageColorEvent: the emitter has no Image, so no colour is set", emitter);
        return;
    }
    image->color = _color;
}

void ChangeImageColorEvent::Execute(engine::Transform* emitter, int /*value*/) {
    Execute(emitter);
}

}  // namespace VeskEngine::Events
