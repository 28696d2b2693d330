#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Points hints at the villager time bar and the buy controls: their markers pulse, through the pool.
class OnHighlightBuyAndTime final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Asks the pool to pulse the time bar and buy markers; the emitter is not read.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace battle
