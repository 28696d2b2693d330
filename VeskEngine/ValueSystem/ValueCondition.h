#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/OperatorUtilities.h"
#include "VeskEngine/ValueSystem/ValueData.h"

namespace VeskValueSystem {

class GenericValues;

/// A condition on a stored value: compares what a value store holds for `Index` with the configured
/// value of its kind.
class ValueCondition final : public VeskEngine::Events::ICondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_bUseGlobalSettings", m_bUseGlobalSettings);
        v("Index", Index);
        v("NumberOp", NumberOp);
        v("StringOp", StringOp);
        v("IntValue", IntValue);
        v("FloatValue", FloatValue);
        v("StringValue", StringValue);
        v("BoolValue", BoolValue);
        v("EnumValue", EnumValue);
    }

    /// Ask the global store rather than the store on the emitter's object.
    bool m_bUseGlobalSettings = false;
    std::shared_ptr<ValueData> Index;
    OperatorUtilities::NumberOperator NumberOp = OperatorUtilities::NumberOperator::Equal;
    OperatorUtilities::StringOperator StringOp = OperatorUtilities::StringOperator::Equal;
    std::int32_t IntValue = 0;
    float FloatValue = 0.0f;
    std::optional<std::string> StringValue;
    bool BoolValue = false;
    /// Offered with the names of an enum `Index`; an enum value is not compared with it (it holds).
    std::optional<std::string> EnumValue;

    /// CheckValue on the global store, or on the value store of the emitter's object. With no such
    /// store it logs an error naming the emitter and does not hold.
    [[nodiscard]] bool Execute(engine::Transform* emitter) override;

    /// Whether the value of `Index` in `values` passes: a whole number or float by NumberOp against
    /// IntValue or FloatValue (a key without value counts as 0), a text by StringOp against StringValue
    /// (a key without value is no text), a boolean when it equals BoolValue (false without value). No
    /// `Index`, a time value and an enum value always pass.
    [[nodiscard]] bool CheckValue(GenericValues& values);

    /// Editor tests on the kind of `Index`, each false while it is unset.
    [[nodiscard]] bool IsNumber() const noexcept { return IsInt() || IsFloat(); }
    [[nodiscard]] bool IsInt() const noexcept;
    [[nodiscard]] bool IsFloat() const noexcept;
    [[nodiscard]] bool IsEnum() const noexcept;
    [[nodiscard]] bool IsString() const noexcept;
    [[nodiscard]] bool IsBoolean() const noexcept;
    /// The names of an enum `Index`; empty for any other kind.
    [[nodiscard]] std::vector<std::optional<std::string>> EnumDropdown() const;
};

}  // namespace VeskValueSystem
