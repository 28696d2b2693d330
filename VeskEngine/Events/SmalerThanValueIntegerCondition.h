#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// Holds for a value at most `tresholdValue`: the threshold itself passes, despite the name.
class SmalerThanValueIntegerCondition final : public IIntegerCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("tresholdValue", tresholdValue);
    }

    int tresholdValue = 0;

    /// Whether `_iValue` <= `tresholdValue`; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* _TransEmitter, int _iValue) override;
};

}  // namespace VeskEngine::Events
