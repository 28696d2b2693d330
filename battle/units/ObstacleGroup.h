#pragma once

#include <vector>

#include "battle/units/DisableGroupComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

/// A switchable group of towers and the soldier pool. At its first frame it tells every member which
/// pool serves it; EnableGroup switches every member's interaction. Figures derive from it and replace
/// its Start, so the members of a figure's own list are never told a pool.
class ObstacleGroup : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_obstacleGroupList", _obstacleGroupList);
        v("groupPool", groupPool);
        v.Method("EnableGroup", &ObstacleGroup::EnableGroup);
    }

    /// Tells every member, in list order, the group's pool; empty slots are skipped.
    void Start() override;

    /// Calls DisableInteraction(enable) on every member in list order; empty slots are skipped.
    void EnableGroup(bool enable);

    // Editor fields.
    std::vector<engine::Ref<DisableGroupComponent>> _obstacleGroupList;
    /// The soldier pool that serves the members (a PoolScript).
    engine::Ref<DisableGroupComponent> groupPool;
};

}  // namespace battle
