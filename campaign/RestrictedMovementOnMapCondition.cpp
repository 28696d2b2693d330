/*
 * Answers a yes-or-no question for condition lists by going from the running map controller to its
 * panel and reading one flag there; a missing controller or panel gives false.
 */
#include "campaign/RestrictedMovementOnMapCondition.h"

#include "campaign/LevelSelectionLogic.h"
#include "campaign/LevelSelectionScreen.h"
#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_POLYMORPHIC(RestrictedMovementOnMapCondition, VeskEngine::Events::ICondition);

bool RestrictedMovementOnMapCondition::Execute(engine::Transform* /*emitter*/) {
    const LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get();
    if (logic == nullptr) return false;
    const campaign::LevelSelectionScreen* panel = logic->LevelSelectionScreen.Get();
    return panel != nullptr && panel->IsRestrictingMovementOnMap;
}

}  // namespace campaign
