#pragma once

#include "engine/core/Component.h"

namespace battle {

/// Removes its object a fixed time after it starts (an impact effect, a passing decoration).
class DestroyAfterSeconds final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("secondsUntilDestroy", secondsUntilDestroy);
    }

    /// Asks for its object to be destroyed `secondsUntilDestroy` seconds of game time from now; the timer
    /// belongs to the engine, so disabling the component does not stop it.
    void Start() override;

    float secondsUntilDestroy = 5.0f;
};

}  // namespace battle
