/*
 * Writes a fixed colour into a shared material; Execute and direct callers both go through
 * ChangeColor, which logs and returns when there is no material.
 */
#include "VeskEngine/Events/MaterialColorRandomizeEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(MaterialColorRandomizeEvent, IEvent);

void MaterialColorRandomizeEvent::Execute(engine::Transform* emitter) {
    ChangeColor(emitter);
}

void MaterialColorRandomizeEvent::ChangeColor(engine::Transform* emitter) {
    if (!_material) {
        engine::Log::Error("MaterialColorRandomizeEvent: _material is not set, so no colour is set", emitter);
        return;
    }
    // GetColor ignores the colour passed in, so with the default setting the material ends at (1,
    // 0, 0, 1).
    _material->color = GetColor(_material->color);
}

engine::Color MaterialColorRandomizeEvent::GetColor(engine::Color /*current*/) const noexcept {
    return _defaultColor;
}

}  // namespace VeskEngine::Events
