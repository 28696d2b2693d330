#pragma once

#include "engine/core/SceneService.h"

namespace battle {

/// The level's gate manager as the gates see it (GateManager implements it and claims `Instance`).
class IGateManager {
public:
    virtual ~IGateManager() = default;

    /// Announces the unchanged points total once more, so every power and buy button re-checks.
    virtual void InvokeEvents() = 0;

    /// The gate manager of the running level; absent while none is claimed or once it is destroyed.
    static inline engine::SceneService<IGateManager> Instance;
};

}  // namespace battle
