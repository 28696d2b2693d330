#include "battle/units/ObstacleGroup.h"

#include "engine/content/Reflect.h"

namespace battle {

void ObstacleGroup::Start() {
    // By index: a member may change the list while it is told.
    for (std::size_t i = 0; i < _obstacleGroupList.size(); ++i)
        if (DisableGroupComponent* member = _obstacleGroupList[i].Get())
            member->AssignPoolToObject(groupPool);
}

void ObstacleGroup::EnableGroup(bool enable) {
    for (std::size_t i = 0; i < _obstacleGroupList.size(); ++i)
        if (DisableGroupComponent* member = _obstacleGroupList[i].Get()) member->DisableInteraction(enable);
}

GW_REGISTER_COMPONENT(ObstacleGroup);

}  // namespace battle
