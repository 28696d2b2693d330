#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// A chance of its own: holds when `_executionProb` (a percentage) beats a fresh draw from 0 to 99, so
/// 0 or less never holds, anything above 99 always does, and 50.5 holds 51 times in 100.
class RandomExecutionCondition final : public ICondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("_executionProb", _executionProb);
    }

    float _executionProb = 0.0f;

    /// Draws from the engine's random source each time it is asked; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
