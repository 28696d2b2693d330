#include "VeskEngine/Events/Utility.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {
namespace {

// Walks the list in place. The slots seen at the start are remembered only to notice a list that its own
// entries change: then the run fails at the next slot, as the designer's list can no longer be trusted.
template <class Kind, class Call>
void Run(engine::Transform* emitter, const EventList<Kind>* events, Call&& call) {
    if (events == nullptr) return;
    std::vector<const Kind*> seen;
    seen.reserve(events->size());
    for (const auto& slot : *events) seen.push_back(slot.get());
    auto changed = [&](std::size_t upTo) {
        if (events->size() != seen.size()) return true;
        for (std::size_t k = 0; k < upTo; ++k)
            if ((*events)[k].get() != seen[k]) return true;
        return false;
    };
    for (std::size_t i = 0; i <= seen.size(); ++i) {
        // The check also runs once after the last slot, so a change made by the last entry is noticed too.
        if (changed(std::min(seen.size(), i + 1)))
            throw std::logic_error("Utility.Emit: the event list was changed while it ran");
        if (i == seen.size()) break;
        Kind* entry = (*events)[i].get();
        if (entry == nullptr) {
            engine::Log::Error("Event is null for " + engine::Log::ContextText(emitter), emitter);
            continue;
        }
        call(*entry);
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
