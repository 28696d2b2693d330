#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Starts the level's waves (for a spawner set to wait for an outside start, as tutorials do).
class OnSpawnStartEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Asks the spawner to begin; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
