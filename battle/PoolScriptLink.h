#pragma once

#include "engine/core/Component.h"

namespace battle {

/// The level's soldier pool as the match controller and the menus see it (PoolScript implements it and
/// registers itself): it switches fast forward off and closes the soldier chooser popup.
class IPoolScript {
public:
    virtual ~IPoolScript() = default;

    /// Switches fast forward off through the FastForward component on the pool's own object.
    virtual void StopFastForward() = 0;
    /// Closes the soldier chooser popup of the level.
    virtual void CloseChooserPopup() = 0;

    /// The pool of the running level, or nullptr while none is registered or it was destroyed.
    /// Do not keep the pointer past the current call.
    [[nodiscard]] static IPoolScript* Current() noexcept;
    /// Makes `pool` (a component implementing this interface) the current one; it stops being current
    /// once that component is destroyed.
    template <class T>
    static void SetCurrent(T& pool) noexcept {
        SetCurrent(static_cast<engine::Component&>(pool), static_cast<IPoolScript&>(pool));
    }
    /// The same, with the component and its interface given apart.
    static void SetCurrent(engine::Component& owner, IPoolScript& pool) noexcept;
};

}  // namespace battle
