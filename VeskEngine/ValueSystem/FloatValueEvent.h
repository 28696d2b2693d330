#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/ValueData.h"

namespace VeskValueSystem {

class GenericValues;

/// The base of the events of float lists that set or add the float the list carries.
class FloatValueEvent : public VeskEngine::Events::IFloatEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("Index", Index);
    }

    /// The value to change; handed to the store untested, so an unset one gets the store's message.
    std::shared_ptr<FloatValueData> Index;

    /// Sets `Index` to `value` in `values`, announced.
    void SetFloat(GenericValues& values, float value);
    /// Adds `value` to `Index` in `values`, announced.
    void AddFloat(GenericValues& values, float value);
};

}  // namespace VeskValueSystem
