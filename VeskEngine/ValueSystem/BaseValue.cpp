/*
 * Registers the concrete record kinds under BaseValue and defines its pure virtual destructor,
 * which the destructors of derived records still call.
 */
#include "VeskEngine/ValueSystem/BaseValue.h"

#include "engine/content/Reflect.h"

namespace VeskValueSystem {

BaseValue::~BaseValue() = default;

GW_REGISTER_POLYMORPHIC(IntegerValue, BaseValue);
GW_REGISTER_POLYMORPHIC(FloatValue, BaseValue);
GW_REGISTER_POLYMORPHIC(BooleanValue, BaseValue);
GW_REGISTER_POLYMORPHIC(StringValue, BaseValue);
GW_REGISTER_POLYMORPHIC(EnumValue, BaseValue);
GW_REGISTER_POLYMORPHIC(TimeValue, BaseValue);

}  // namespace VeskValueSystem
