#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "battle/soldiers/ISoldierEvent.h"

namespace battle {

/// The runner of soldier event lists.
class PerilUtility {
public:
    PerilUtility() = delete;

    /// Runs each entry of `events` in order with `emitter` and `soldierTypeObject`. An absent list does
    /// nothing; an empty slot logs "Event is null for " and the emitter's text form and is skipped. A
    /// failure inside an entry ends the run and passes on to the caller, and so does a list changed by its
    /// own entries (before its next slot) or runs nested deeper than 64.
    static void Emit(engine::Transform* emitter, const VeskEngine::Events::EventList<ISoldierEvent>* events,
                     const std::shared_ptr<SoldierTypeObject>& soldierTypeObject);
    /// The same, for callers that hold their list by value.
    static void Emit(engine::Transform* emitter, const VeskEngine::Events::EventList<ISoldierEvent>& events,
                     const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
        Emit(emitter, &events, soldierTypeObject);
    }
};

}  // namespace battle
