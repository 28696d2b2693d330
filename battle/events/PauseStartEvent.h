#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Stops time and marks the game paused, with no panel and the music left playing, so a tutorial can
/// explain over a still field.
class PauseStartEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// The time scale becomes 0 and the menus' paused flag true; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
