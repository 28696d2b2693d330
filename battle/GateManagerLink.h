#pragma once

#include "engine/core/Component.h"

namespace battle {

/// The level's gate manager as the gates see it (GateManager implements it and registers itself).
class IGateManager {
public:
    virtual ~IGateManager() = default;

    /// Announces the unchanged points total once more, so every power and buy button re-checks.
    virtual void InvokeEvents() = 0;

    /// The gate manager of the running level, or nullptr while none is registered or it was destroyed.
    /// Do not keep the pointer past the current call.
    [[nodiscard]] static IGateManager* Current() noexcept;
    /// Makes `manager` (a component implementing this interface) the current one; it stops being
    /// current once that component is destroyed.
    template <class T>
    static void SetCurrent(T& manager) noexcept {
        SetCurrent(static_cast<engine::Component&>(manager), static_cast<IGateManager&>(manager));
    }
    /// The same, with the component and its interface given apart.
    static void SetCurrent(engine::Component& owner, IGateManager& manager) noexcept;
};

}  // namespace battle
