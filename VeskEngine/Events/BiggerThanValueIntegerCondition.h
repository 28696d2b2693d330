#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// A percent chance given by the value the list carries: it holds when the value beats a fresh draw
/// from 0 to 99, so 0 or less never holds and 100 or more always does. Whatever its name suggests, the
/// field `value` plays no part in the answer; levels rely on the chance as it is.
class BiggerThanValueIntegerCondition final : public IIntegerCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("value", value);
    }

    /// Kept for the content that sets it; the answer does not depend on it.
    int value = 0;

    /// Draws a whole number from 0 to 99 from the engine's random source, each time it is asked, and
    /// answers whether `_iValue` is greater.
    [[nodiscard]] bool Execute(engine::Transform* _TransEmitter, int _iValue) override;
};

}  // namespace VeskEngine::Events
