#pragma once

#include <cstddef>
#include <cstdint>

#include "VeskEngine/Events/Events.h"

namespace engine {
class Component;
}

namespace VeskEngine::Events::detail {

/// Logs the refusal of an emitter's run: "Event is null for " and the emitter component's object name,
/// with the component as the log entry's context.
void LogRefusedRun(const engine::Component& owner);

/// Counts the emitter runs under way on the call stack. An emitter whose list ends up starting the same
/// emitter again (a list that disables and enables its own object, say) would otherwise run until the
/// stack is gone; past the limit the innermost run fails like a failing entry.
class EmitterNesting {
public:
    EmitterNesting();
    EmitterNesting(const EmitterNesting&) = delete;
    EmitterNesting& operator=(const EmitterNesting&) = delete;
    ~EmitterNesting();
};

/// Throws when a list was changed by its own entries while it ran: its slots can no longer be trusted.
void FailChangedList();

/// The run all emitter bases share. A designer's list with any empty slot is refused whole, with one
/// error, before anything runs: an emitter either does all it was set up to do or nothing. Otherwise
/// each entry gets `call` in list order; a failure inside an entry ends the run and passes on.
template <class Kind, class Call>
void RunWholeList(const engine::Component& owner, const EventList<Kind>& events, Call&& call) {
    for (const auto& slot : events) {
        if (slot == nullptr) {
            LogRefusedRun(owner);
            return;
        }
    }
    const EmitterNesting nesting;
    const std::uint64_t changes = events.Changes();
    const std::size_t size = events.size();
    for (std::size_t i = 0; i < size; ++i) {
        call(*events[i]);
        if (events.Changes() != changes) FailChangedList();
    }
}

}  // namespace VeskEngine::Events::detail
