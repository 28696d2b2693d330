#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

/// A member of an obstacle group: something a group can switch off for interaction and tell which
/// soldier pool serves it. Towers and the soldier pool implement it.
///
/// The pool is handed over as the group member it is (the pool is itself a DisableGroupComponent), so
/// that groups do not depend on the pool's own header; `pool.As<PoolScript>()` gives the pool.
class DisableGroupComponent : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Switches the member off for interaction; what `enable` means is the member's own rule.
    virtual void DisableInteraction(bool enable) = 0;
    /// Tells the member which soldier pool serves it; `poolScript` may be absent.
    virtual void AssignPoolToObject(const engine::Ref<DisableGroupComponent>& poolScript) = 0;
};

}  // namespace battle
