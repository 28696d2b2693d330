#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// An event that destroys the emitter's scene object at the end of the frame (the rest of the list still
/// runs).
class DestroySelf final : public IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Destroys the emitter's object; without an emitter it logs an error.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
