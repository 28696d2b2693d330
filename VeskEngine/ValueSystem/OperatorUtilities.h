#pragma once

#include <optional>
#include <string>

#include "engine/content/EnumNames.h"

namespace VeskValueSystem {

/// The comparisons value conditions offer designers. The observed value comes first, the configured one
/// second.
class OperatorUtilities {
public:
    OperatorUtilities() = delete;

    enum class NumberOperator {
        Equal = 0,
        LessEqual = 1,
        GreaterEqual = 2,
        Less = 3,
        Greater = 4,
        Unequal = 5
    };
    enum class StringOperator { Equal = 0, Unequal = 1, Contains = 2 };
    enum class BoolOperator { True = 0, False = 1 };

    /// Compares as 32-bit floats: a NaN on either side makes every operator false but Unequal. An
    /// operator outside the enumeration never holds.
    [[nodiscard]] static bool CheckOperator(NumberOperator op, float value1, float value2) noexcept;
    /// Equal and Unequal compare letter by letter, case-sensitive; two absent texts are equal, an absent
    /// and an empty text are not. Contains never holds. An operator outside the enumeration never holds.
    [[nodiscard]] static bool CheckOperator(StringOperator op, const std::optional<std::string>& value1,
                                            const std::optional<std::string>& value2) noexcept;
    /// True holds for true, False for false; an operator outside the enumeration never holds.
    [[nodiscard]] static bool CheckOperator(BoolOperator op, bool value) noexcept;
};

}  // namespace VeskValueSystem

template <>
struct engine::EnumNames<VeskValueSystem::OperatorUtilities::NumberOperator> {
    using E = VeskValueSystem::OperatorUtilities::NumberOperator;
    static constexpr engine::EnumName<E> values[] = {
        {E::Equal, "Equal"}, {E::LessEqual, "LessEqual"}, {E::GreaterEqual, "GreaterEqual"},
        {E::Less, "Less"},   {E::Greater, "Greater"},     {E::Unequal, "Unequal"}};
};
template <>
struct engine::EnumNames<VeskValueSystem::OperatorUtilities::StringOperator> {
    using E = VeskValueSystem::OperatorUtilities::StringOperator;
    static constexpr engine::EnumName<E> values[] = {
        {E::Equal, "Equal"}, {E::Unequal, "Unequal"}, {E::Contains, "Contains"}};
};
template <>
struct engine::EnumNames<VeskValueSystem::OperatorUtilities::BoolOperator> {
    using E = VeskValueSystem::OperatorUtilities::BoolOperator;
    static constexpr engine::EnumName<E> values[] = {{E::True, "True"}, {E::False, "False"}};
};
