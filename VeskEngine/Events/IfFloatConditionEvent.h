#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// A branch inside a float list on the value it carries. Its then and else lists are plain lists
/// whose entries must also be IFloatEvent: they are called through that kind with the value.
class IfFloatConditionEvent final : public IFloatEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_ifConditions", _ifConditions);
        v("_thenEvents", _thenEvents);
        v("_elseIFEvents", _elseIFEvents);
        v("_elseEvents", _elseEvents);
    }

    EventList<IFloatCondition> _ifConditions;
    EventList<IEvent> _thenEvents;
    /// Further branches that run after the then list, and only when every condition held; each decides
    /// by its own conditions.
    EventList<IfFloatConditionEvent> _elseIFEvents;
    EventList<IEvent> _elseEvents;

    /// Asks the conditions with the emitter and the value, stopping at the first that fails; then runs
    /// the then list and the nested branches, or else only the else list, every entry with the value.
    /// Empty slots of those lists are skipped silently; an entry that is not a float event fails the run when
    /// it is reached, and so does an empty condition slot.
    void Execute(engine::Transform* emitter, float value) override;
};

}  // namespace VeskEngine::Events
