#include "VeskEngine/ValueSystem/ValueEvent.h"

namespace VeskValueSystem {
namespace {

template <class D>
[[nodiscard]] bool Is(const std::shared_ptr<ValueData>& index) noexcept {
    return dynamic_cast<const D*>(index.get()) != nullptr;
}

}  // namespace

bool ValueEvent::IsInt() const noexcept {
    return Is<IntegerValueData>(Index);
}
bool ValueEvent::IsFloat() const noexcept {
    return Is<FloatValueData>(Index);
}
bool ValueEvent::IsString() const noexcept {
    return Is<StringValueData>(Index);
}
bool ValueEvent::IsBoolean() const noexcept {
    return Is<BooleanValueData>(Index);
}
bool ValueEvent::IsEnumValue() const noexcept {
    return Is<EnumValueData>(Index);
}
bool ValueEvent::IsTime() const noexcept {
    return Is<TimeValueData>(Index);
}

}  // namespace VeskValueSystem
