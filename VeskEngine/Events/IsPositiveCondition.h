#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// Holds for a value of 0 or more: zero counts as positive.
class IsPositiveCondition final : public IIntegerCondition {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Whether `_iValue` is at least 0; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* _TransEmitter, int _iValue) override;
};

}  // namespace VeskEngine::Events
