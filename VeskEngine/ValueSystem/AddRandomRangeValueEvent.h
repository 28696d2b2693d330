#pragma once

#include <cstdint>

#include "VeskEngine/ValueSystem/ValueEvent.h"

namespace VeskValueSystem {

class GenericValues;

/// The base of events that add a random amount from a range to a whole-number or float value.
class AddRandomRangeValueEvent : public ValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        ValueEvent::Reflect(v);
        v("_intMinValue", _intMinValue);
        v("_intMaxValue", _intMaxValue);
        v("_floatMinValue", _floatMinValue);
        v("_floatMaxValue", _floatMaxValue);
    }

    std::int32_t _intMinValue = 0;
    std::int32_t _intMaxValue = 0;
    float _floatMinValue = 0.0f;
    float _floatMaxValue = 0.0f;

    /// Adds a whole number drawn from the int range, or a float drawn from the float range, both ends
    /// included, to a value of that kind, announced; any other kind, or no `Index`, is left alone. A
    /// minimum above its maximum draws between the two all the same.
    void AddValue(GenericValues& values);
};

}  // namespace VeskValueSystem
