#include "VeskEngine/ValueSystem/OperatorUtilities.h"

namespace VeskValueSystem {

bool OperatorUtilities::CheckOperator(NumberOperator op, float value1, float value2) noexcept {
    // Each operator is its own comparison, never the negation of another, so that a NaN fails them all;
    // only Unequal, "not equal", holds for it.
    switch (op) {
        case NumberOperator::Equal:
            return value1 == value2;
        case NumberOperator::LessEqual:
            return value1 <= value2;
        case NumberOperator::GreaterEqual:
            return value1 >= value2;
        case NumberOperator::Less:
            return value1 < value2;
        case NumberOperator::Greater:
            return value1 > value2;
        case NumberOperator::Unequal:
            return !(value1 == value2);
    }
    return false;
}

bool OperatorUtilities::CheckOperator(StringOperator op, const std::optional<std::string>& value1,
                                      const std::optional<std::string>& value2) noexcept {
    switch (op) {
        case StringOperator::Equal:
            return value1 == value2;
        case StringOperator::Unequal:
            return value1 != value2;
        case StringOperator::Contains:
            // Offered to designers but never given a meaning; content that picks it gets a condition that
            // fails, as it always has.
            return false;
    }
    return false;
}

bool OperatorUtilities::CheckOperator(BoolOperator op, bool value) noexcept {
    switch (op) {
        case BoolOperator::True:
            return value;
        case BoolOperator::False:
            return !value;
    }
    return false;
}

}  // namespace VeskValueSystem
