/*
 * Answers each kind question with a dynamic cast on Index through IsKind. The kind classes are
 * final and none derives from another, so at most one test is true for a given Index.
 */
#include "VeskEngine/ValueSystem/ValueEvent.h"

namespace VeskValueSystem {
bool ValueEvent::IsInt() const noexcept {
    return IsKind<IntegerValueData>(Index);
}
bool ValueEvent::IsFloat() const noexcept {
    return IsKind<FloatValueData>(Index);
}
bool ValueEvent::IsString() const noexcept {
    return IsKind<StringValueData>(Index);
}
bool ValueEvent::IsBoolean() const noexcept {
    return IsKind<BooleanValueData>(Index);
}
bool ValueEvent::IsEnumValue() const noexcept {
    return IsKind<EnumValueData>(Index);
}
bool ValueEvent::IsTime() const noexcept {
    return IsKind<TimeValueData>(Index);
}

}  // namespace VeskValueSystem
