/*
 * Chooses the configured amount by the kind of Index and leaves adding, announcing and saving to
 * the store.
 */
#include "VeskEngine/ValueSystem/AddValueEvent.h"

#include "VeskEngine/ValueSystem/GenericValues.h"

namespace VeskValueSystem {

void AddValueEvent::AddValue(GenericValues& values) {
    if (IsInt())
        values.AddValue(Index, StoredValue(IntValue), true);
    else if (IsFloat())
        values.AddValue(Index, StoredValue(FloatValue), true);
}

}  // namespace VeskValueSystem
