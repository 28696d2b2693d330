#include "VeskEngine/Events/Utility.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {
namespace {

// How deep runs may nest (a list whose entries run lists, and so on). Designers can build lists that
// start themselves again, for ever; past this depth the innermost run fails like any failing entry, so
// the whole chain ends with an error instead of the game running out of stack.
constexpr int kMaxNesting = 64;
int g_nesting = 0;

class NestingGuard {
public:
    NestingGuard() {
        if (g_nesting >= kMaxNesting)
            throw std::runtime_error("Utility.Emit: event lists nest deeper than " +
                                     std::to_string(kMaxNesting) +
                                     " runs (a list that keeps starting itself?)");
        ++g_nesting;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard() { --g_nesting; }
};

// Walks the list in place. The list's change count at the start is remembered only to notice a list that
// its own entries change (a slot added, removed or replaced anywhere): the run then fails before the next
// slot, as the designer's list can no longer be trusted.
template <class Kind, class Call>
void Run(engine::Transform* emitter, const EventList<Kind>* events, Call&& call) {
    if (events == nullptr) return;
    NestingGuard nesting;
    const std::uint64_t changes = events->Changes();
    const std::size_t size = events->size();
    for (std::size_t i = 0; i < size; ++i) {
        Kind* entry = (*events)[i].get();
        if (entry == nullptr) {
            engine::Log::Error("Event is null for " + engine::Log::ContextText(emitter), emitter);
        } else {
            call(*entry);
        }
        // Checked after every slot, the last one included, so a change is caught before anything else runs.
        if (events->Changes() != changes)
            throw std::logic_error("Utility.Emit: the event list was changed while it ran");
    }
}

}  // namespace

void Utility::Emit(engine::Transform* emitter, const EventList<IEvent>* events) {
    Run(emitter, events, [emitter](IEvent& e) { e.Execute(emitter); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IBoolEvent>* events, bool boolean) {
    Run(emitter, events, [emitter, boolean](IBoolEvent& e) { e.Execute(emitter, boolean); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IFloatEvent>* events, float val) {
    Run(emitter, events, [emitter, val](IFloatEvent& e) { e.Execute(emitter, val); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IIntegerEvent>* events, int val) {
    Run(emitter, events, [emitter, val](IIntegerEvent& e) { e.Execute(emitter, val); });
}

}  // namespace VeskEngine::Events
