#include "battle/soldiers/PerilUtility.h"

#include "VeskEngine/Events/Utility.h"

namespace battle {

void PerilUtility::Emit(engine::Transform* emitter,
                        const VeskEngine::Events::EventList<ISoldierEvent>* events,
                        const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    // Soldier events run plain events, which may station soldiers that run soldier events again: both
    // kinds of run count towards one nesting depth.
    VeskEngine::Events::Utility::Run("PerilUtility.Emit", emitter, events, [&](ISoldierEvent& entry) {
        entry.Execute(emitter, soldierTypeObject);
    });
}

}  // namespace battle
