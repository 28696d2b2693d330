#pragma once

#include <cstdint>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/OperatorUtilities.h"

namespace VeskValueSystem {

/// Holds when NumberOp holds for the whole number the list carries against `Value`, both compared as
/// 32-bit floats (so two numbers above 2^24 that differ by one may be equal).
class IntCondition final : public VeskEngine::Events::IIntegerCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("NumberOp", NumberOp);
        v("Value", Value);
    }

    OperatorUtilities::NumberOperator NumberOp = OperatorUtilities::NumberOperator::Equal;
    std::int32_t Value = 0;

    /// The comparison; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* emitter, int value) override;
};

}  // namespace VeskValueSystem
