#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Ends a pause the way the resume button does: time scale 1, not paused, the pause and start panels
/// hidden, the music fading in.
class PauseEndEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Asks the menus to resume; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
