#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace VeskEngine::Events {

/// An event that sets a material's colour. Despite its name nothing is random: the colour it sets is
/// always `_defaultColor`, whatever the material showed before. The material is shared, so everything
/// drawn with it changes.
class MaterialColorRandomizeEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_material", _material);
        v("_defaultColor", _defaultColor);
    }

    /// ChangeColor().
    void Execute(engine::Transform* emitter) override;
    /// Sets the material's colour to GetColor of its current one; without a material it logs an error.
    void ChangeColor(engine::Transform* emitter = nullptr);
    /// The colour to follow `current`: always `_defaultColor`.
    [[nodiscard]] engine::Color GetColor(engine::Color current) const noexcept;

    std::shared_ptr<engine::Material> _material;
    engine::Color _defaultColor{1.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace VeskEngine::Events
