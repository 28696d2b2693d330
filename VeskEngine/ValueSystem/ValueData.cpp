/*
 * Registers the value definition base and its six concrete kinds as assets.
 */
#include "VeskEngine/ValueSystem/ValueData.h"

#include "engine/content/Reflect.h"

namespace VeskValueSystem {

// Pure virtual in the class, yet it needs a body because every derived destructor calls it.
ValueData::~ValueData() = default;

GW_REGISTER_ASSET(ValueData);
GW_REGISTER_ASSET(IntegerValueData);
GW_REGISTER_ASSET(FloatValueData);
GW_REGISTER_ASSET(BooleanValueData);
GW_REGISTER_ASSET(StringValueData);
GW_REGISTER_ASSET(EnumValueData);
GW_REGISTER_ASSET(TimeValueData);

}  // namespace VeskValueSystem
