#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

namespace detail {

/// One list run under way. Runs nest (a list whose entries run lists, and so on), across every kind of
/// list; designers can build lists that start themselves again, for ever, so past 64 nested runs the
/// innermost one fails like any failing entry, and the whole chain ends with an error instead of the game
/// running out of stack. `runner` names the runner in that error.
class RunNesting {
public:
    explicit RunNesting(std::string_view runner);
    ~RunNesting();
    RunNesting(const RunNesting&) = delete;
    RunNesting& operator=(const RunNesting&) = delete;
};

/// Logs "Event is null for " and the emitter's text form.
void LogEmptySlot(engine::Transform* emitter);
/// Fails the run of a list that its own entries changed.
[[noreturn]] void FailChangedList(std::string_view runner);

}  // namespace detail

/// The list runner every subsystem uses to run a designer's event list.
class Utility {
public:
    Utility() = delete;

    /// Runs each entry of `events` in order with `emitter`. An absent list does nothing; an empty slot
    /// logs "Event is null for " and the emitter's text form and is skipped. A failure inside an entry
    /// ends the run and passes on to the caller; a list changed by its own entries fails before its next
    /// slot; runs nested deeper than 64 fail the same way (a list that keeps starting itself).
    static void Emit(engine::Transform* emitter, const EventList<IEvent>* events);
    static void Emit(engine::Transform* emitter, const EventList<IBoolEvent>* events, bool boolean);
    static void Emit(engine::Transform* emitter, const EventList<IFloatEvent>* events, float val);
    static void Emit(engine::Transform* emitter, const EventList<IIntegerEvent>* events, int val);

    /// The same, for callers that hold their list by value.
    static void Emit(engine::Transform* emitter, const EventList<IEvent>& events) { Emit(emitter, &events); }
    static void Emit(engine::Transform* emitter, const EventList<IBoolEvent>& events, bool boolean) {
        Emit(emitter, &events, boolean);
    }
    static void Emit(engine::Transform* emitter, const EventList<IFloatEvent>& events, float val) {
        Emit(emitter, &events, val);
    }
    static void Emit(engine::Transform* emitter, const EventList<IIntegerEvent>& events, int val) {
        Emit(emitter, &events, val);
    }

    /// The run every kind of list shares: `call(entry)` for each entry in order, as Emit describes.
    /// `runner` names the caller in its failures. The list is walked in place; its change count at the
    /// start is remembered only to notice a list that its own entries change (a slot added, removed or
    /// replaced anywhere): the run then fails before the next slot, as the list can no longer be trusted.
    template <class Kind, class Call>
    static void Run(std::string_view runner, engine::Transform* emitter, const EventList<Kind>* events,
                    Call&& call) {
        if (events == nullptr) return;
        detail::RunNesting nesting(runner);
        const std::uint64_t changes = events->Changes();
        const std::size_t size = events->size();
        for (std::size_t i = 0; i < size; ++i) {
            if (Kind* entry = (*events)[i].get())
                call(*entry);
            else
                detail::LogEmptySlot(emitter);
            // Checked after every slot, the last one included, so a change is caught before anything
            // else runs.
            if (events->Changes() != changes) detail::FailChangedList(runner);
        }
    }
};

}  // namespace VeskEngine::Events
