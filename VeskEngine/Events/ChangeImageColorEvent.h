#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Math.h"

namespace VeskEngine::Events {

/// An event that tints the UI image on the emitter's object with `_color`. Its integer call does the
/// same and does not read the value.
class ChangeImageColorEvent final : public IEvent, public IIntegerEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_color", _color);
    }

    /// Sets the image's colour; when the emitter has no image it logs an error.
    void Execute(engine::Transform* emitter) override;
    void Execute(engine::Transform* emitter, int value) override;

    engine::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace VeskEngine::Events
