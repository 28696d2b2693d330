#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

/// Gives a material its configured colour when a button or an animation event calls ChangeColor. Despite
/// the name nothing is drawn at random: every call sets `_defaultColor`, so repeated calls change
/// nothing more. The material is a shared asset, so everything drawn with it changes.
class ColorRandomizer final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_material", _material);
        v("_defaultColor", _defaultColor);
        v.Method("ChangeColor", &ColorRandomizer::ChangeColor);
    }

    /// Sets the material's colour to the one GetColor gives for its current colour. Without a material it
    /// logs an error naming its object and changes nothing.
    void ChangeColor();

    std::shared_ptr<engine::Material> _material;
    engine::Color _defaultColor{1.0f, 0.0f, 0.0f, 1.0f};  ///< opaque red

private:
    /// The colour to apply: `_defaultColor`, whatever the current colour is.
    [[nodiscard]] engine::Color GetColor(const engine::Color& currentColor) const noexcept;
};
