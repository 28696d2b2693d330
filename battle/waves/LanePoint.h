#pragma once

#include <vector>

#include "battle/waves/IBaseBuildingStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace battle {

class EnemyScript;

/// A point of a lane that can close linked barracks while enemies are past it, and shows an
/// occupied marker meanwhile.
class LanePoint final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_baseBuildings", _baseBuildings);
        v("_lanePointOccupiedTemplate", _lanePointOccupiedTemplate);
    }

    /// Tells every linked barracks, in order, which enemies are past this point.
    void RefreshBaseBuildingStatus();
    /// Forgets `enemyScript`; once no enemy is left past the point the occupied marker goes. Then the
    /// barracks are told.
    void RemoveEnemyFromList(EnemyScript& enemyScript);

    // Run-time state.
    std::vector<engine::Ref<EnemyScript>> _enemiesPastThisPoint;
    /// The occupied marker currently shown, if any.
    engine::Ref<engine::Object> _lanePointOccupiedTemplateObject;

    // Editor fields.
    std::vector<engine::Ref<IBaseBuildingStatus>> _baseBuildings;
    engine::Ref<engine::Object> _lanePointOccupiedTemplate;
};

}  // namespace battle
