#include "battle/waves/LanePoint.h"

#include "battle/waves/EnemyScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace battle {

void LanePoint::RefreshBaseBuildingStatus() {
    // A barracks may change either list while it is told; work on what the lists were.
    const std::vector<engine::Ref<IBaseBuildingStatus>> buildings = _baseBuildings;
    const std::vector<engine::Ref<EnemyScript>> enemies = _enemiesPastThisPoint;
    for (const auto& building : buildings)
        if (building) building->SetStatusBasedOnEnemies(enemies);
}

void LanePoint::RemoveEnemyFromList(EnemyScript& enemyScript) {
    std::erase_if(_enemiesPastThisPoint,
                  [&enemyScript](const engine::Ref<EnemyScript>& e) { return e.Refers(&enemyScript); });
    if (_enemiesPastThisPoint.empty() && _lanePointOccupiedTemplateObject)
        engine::Destroy(*_lanePointOccupiedTemplateObject);
    RefreshBaseBuildingStatus();
}

GW_REGISTER_COMPONENT(LanePoint);

}  // namespace battle
