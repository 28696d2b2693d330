/*
 * Forwards to the store with notification on; Index goes through unchecked because the store logs
 * a null one itself.
 */
#include "VeskEngine/ValueSystem/FloatValueEvent.h"

#include "VeskEngine/ValueSystem/GenericValues.h"

namespace VeskValueSystem {

void FloatValueEvent::SetFloat(GenericValues& values, float value) {
    values.SetValue(Index, StoredValue(value), true);
}

void FloatValueEvent::AddFloat(GenericValues& values, float value) {
    values.AddValue(Index, StoredValue(value), true);
}

}  // namespace VeskValueSystem
