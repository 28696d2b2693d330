#pragma once

#include <cstdint>

#include "VeskEngine/ValueSystem/ValueEvent.h"

namespace VeskValueSystem {

class GenericValues;

/// The base of the events that add a configured amount to a whole-number or float value.
class AddValueEvent : public ValueEvent {
public:
    template <class V>
    void Reflect(V& v) {
        ValueEvent::Reflect(v);
        v("IntValue", IntValue);
        v("FloatValue", FloatValue);
    }

    std::int32_t IntValue = 0;
    float FloatValue = 0.0f;

    /// Adds IntValue to a whole-number `Index` or FloatValue to a float one, announced; any other kind,
    /// or no `Index`, is left alone without an announcement.
    void AddValue(GenericValues& values);
};

}  // namespace VeskValueSystem
