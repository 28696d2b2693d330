#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace VeskEngine::Events {

/// An event that gives a sprite renderer (`_spriteRenderer`, else the one on the emitter's object) the
/// sprite `_sprite`. Its integer and float calls do the same and do not read the value.
class ChangeImageEvent final : public IEvent, public IIntegerEvent, public IFloatEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_sprite", _sprite);
        v("_spriteRenderer", _spriteRenderer);
    }

    /// Sets the sprite; with no renderer to set it on it logs an error.
    void Execute(engine::Transform* emitter) override;
    void Execute(engine::Transform* emitter, int value) override;
    void Execute(engine::Transform* emitter, float value) override;

    std::shared_ptr<engine::Sprite> _sprite;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;  ///< may be empty: the emitter's own renderer
};

}  // namespace VeskEngine::Events
