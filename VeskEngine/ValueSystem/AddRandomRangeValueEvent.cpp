/*
 * Draws an amount on each call from the range that fits the kind of Index and passes it to the
 * store's AddValue with notification on.
 */
#include "VeskEngine/ValueSystem/AddRandomRangeValueEvent.h"

#include <algorithm>

#include "VeskEngine/ValueSystem/GenericValues.h"
#include "engine/core/Engine.h"

namespace VeskValueSystem {

void AddRandomRangeValueEvent::AddValue(GenericValues& values) {
    if (IsInt()) {
        // Sorting the ends first lets a minimum of 5 and a maximum of 2 draw from 2 to 5.
        const auto [low, high] = std::minmax(_intMinValue, _intMaxValue);
        values.AddValue(Index, StoredValue(std::int32_t{engine::GetRandom().RangeInclusive(low, high)}),
                        true);
    } else if (IsFloat()) {
        const auto [low, high] = std::minmax(_floatMinValue, _floatMaxValue);
        values.AddValue(Index, StoredValue(engine::GetRandom().Range(low, high)), true);
    }
}

}  // namespace VeskValueSystem
