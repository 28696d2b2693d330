/*
 * Writes one fixed colour into a material on request; GetColor receives the current colour but its
 * result does not depend on it.
 */
#include "VeskEngine/Helper/ColorRandomizer.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

GW_REGISTER_COMPONENT(ColorRandomizer);

void ColorRandomizer::ChangeColor() {
    if (!_material) {
        engine::Log::Error("ColorRandomizer: no _material is set, so no colour was changed", this);
        return;
    }
    // Assigns the whole colour, so the alpha is replaced too.
    _material->color = GetColor(_material->color);
}

engine::Color ColorRandomizer::GetColor(const engine::Color& /*currentColor*/) const noexcept {
    return _defaultColor;
}
