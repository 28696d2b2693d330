#pragma once

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/OperatorUtilities.h"

namespace VeskValueSystem {

/// Holds when NumberOp holds for the float the list carries against `Value`.
class FloatCondition final : public VeskEngine::Events::IFloatCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("NumberOp", NumberOp);
        v("Value", Value);
    }

    OperatorUtilities::NumberOperator NumberOp = OperatorUtilities::NumberOperator::Equal;
    float Value = 0.0f;

    /// The comparison; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* emitter, float value) override;
};

}  // namespace VeskValueSystem
