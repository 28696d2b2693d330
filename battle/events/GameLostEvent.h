#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Loses the match: fast forward off and the lost panel. No rule of the battle loses on its own, so a
/// level that can be lost carries this event in one of its lists (a gate's destruction, say).
class GameLostEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Asks the match controller for the loss; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
