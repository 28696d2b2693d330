#pragma once

#include "battledata/SoldierType.h"
#include "engine/core/Component.h"

namespace battle {

/// The picture of one soldier type in a pool slot, on an empty figure or on a tower.
class PoolSoldier : public engine::Component {
public:
    /// The soldier kinds (Untrained, Disabled, Unknown, Crossbow, ..., Bowman).
    using SoldierType = battle::SoldierType;
};

}  // namespace battle
