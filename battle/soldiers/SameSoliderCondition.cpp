/*
 * Chooses between two lists of plain events by putting the stationed soldier type to a row of
 * conditions. Execute walks the conditions and hands exactly one of the lists to RunDirectly,
 * which drops the soldier type and passes on the emitter alone.
 */
#include "battle/soldiers/SameSoliderCondition.h"

#include <cstddef>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(SameSoliderCondition, ISoldierEvent);

namespace {

void RunDirectly(engine::Transform* emitter,
                 const VeskEngine::Events::EventList<VeskEngine::Events::IEvent>& events) {
    // Called entry by entry, not through Utility.Emit; by index, as an entry may run lists of its own.
    for (std::size_t i = 0; i < events.size(); ++i) {
        VeskEngine::Events::IEvent* entry = events[i].get();
        if (entry == nullptr)
            engine::Log::Error("Event is null for " + engine::Log::ContextText(emitter), emitter);
        else
            entry->Execute(emitter);
    }
}

}  // namespace

void SameSoliderCondition::Execute(engine::Transform* emitter,
                                   const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    for (std::size_t i = 0; i < _ifConditions.size(); ++i) {
        ISoldierCondition* condition = _ifConditions[i].get();
        // Starts as false, so an empty slot takes the same path as a condition that fails.
        bool holds = false;
        if (condition == nullptr)
            engine::Log::Error("Condition is null for " + engine::Log::ContextText(emitter), emitter);
        else
            holds = condition->Execute(emitter, soldierTypeObject);
        // The first failure settles the outcome: with answers true, false, true, the third
        // condition is never asked and the else-events run.
        if (!holds) {
            RunDirectly(emitter, _elseEvents);
            return;
        }
    }
    RunDirectly(emitter, _thenEvents);
}

}  // namespace battle
