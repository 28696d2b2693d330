#include "battle/soldiers/IsSoldierCondition.h"

#include "battledata/SoldierTypeObject.h"
#include "engine/content/Reflect.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(IsSoldierCondition, ISoldierCondition);

bool IsSoldierCondition::Execute(engine::Transform* /*emitter*/,
                                 const std::shared_ptr<SoldierTypeObject>& given) {
    // No type given answers false even when none is configured: an absent soldier is no soldier.
    return given != nullptr && given == soldierTypeObject;
}

}  // namespace battle
