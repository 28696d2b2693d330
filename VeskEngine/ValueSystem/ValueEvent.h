#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/ValueData.h"

namespace VeskValueSystem {

/// The base of the events that change one value from a list: it names the value (`Index`) and tells
/// which kind it is. What running the event does is left to the classes built on it.
class ValueEvent : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("Index", Index);
    }

    /// The value to change; may be unset.
    std::shared_ptr<ValueData> Index;

    /// Kind tests on `Index`, each false while it is unset; the editor shows the matching field.
    [[nodiscard]] bool IsInt() const noexcept;
    [[nodiscard]] bool IsFloat() const noexcept;
    [[nodiscard]] bool IsString() const noexcept;
    [[nodiscard]] bool IsBoolean() const noexcept;
    [[nodiscard]] bool IsEnumValue() const noexcept;
    [[nodiscard]] bool IsTime() const noexcept;
};

}  // namespace VeskValueSystem
