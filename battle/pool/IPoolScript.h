#pragma once

#include "engine/core/SceneService.h"

namespace battle {

class PoolSoldier;

/// The level's soldier pool as the match controller, the menus and the towers see it (PoolScript
/// implements it and claims `Instance`).
class IPoolScript {
public:
    virtual ~IPoolScript() = default;

    /// Switches fast forward off through the FastForward component on the pool's own object.
    virtual void StopFastForward() = 0;
    /// Closes the soldier chooser popup of the level.
    virtual void CloseChooserPopup() = 0;
    /// Shows the pool's empty soldier type on `slot`, with its active picture (a switched-off tower).
    virtual void ShowDisabledSoldier(PoolSoldier& slot) = 0;

    /// The pool of the running level; absent while none is claimed or once it is destroyed.
    static inline engine::SceneService<IPoolScript> Instance;
};

}  // namespace battle
