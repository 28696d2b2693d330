#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

class EnemyScript;

/// A barracks whose training depends on enemies having passed a lane point. The barracks derive from it;
/// lane points hold them through it.
class IBaseBuildingStatus : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Closes the barracks while `enemiesPastPoint` holds enemies and opens it again once it is empty.
    virtual void SetStatusBasedOnEnemies(const std::vector<engine::Ref<EnemyScript>>& enemiesPastPoint) = 0;
};

}  // namespace battle
