#pragma once

// The walks the conditional events share. Only their own .cpp files include this.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "VeskEngine/Events/Events.h"

namespace engine {
class Transform;
}

namespace VeskEngine::Events::detail {

/// The failure of a conditional event that meets a slot it cannot call: it ends the run of every
/// enclosing list, as any failing entry does, and says which list and slot were at fault.
[[noreturn]] void FailAtSlot(std::string_view owner, std::string_view list, std::size_t slot,
                             std::string_view problem);

/// Whether every condition holds, asking them in order and stopping at the first that fails. An empty
/// condition slot fails the run.
template <class Condition, class... Value>
[[nodiscard]] bool AllHold(std::string_view owner, const EventList<Condition>& conditions,
                           engine::Transform* emitter, Value... value) {
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        Condition* condition = conditions[i].get();
        if (condition == nullptr) FailAtSlot(owner, "_ifConditions", i, "is empty");
        if (!condition->Execute(emitter, value...)) return false;
    }
    return true;
}

/// The name content gives the entry's class ("ChangeImageEvent"), for messages.
[[nodiscard]] std::string EntryName(const EventObject& entry);

/// Calls every entry of a plain list with the emitter; an empty slot fails the run.
void RunPlain(std::string_view owner, std::string_view name, const EventList<IEvent>& events,
              engine::Transform* emitter);

/// Calls every entry of a then or else list through the typed kind `Typed` with the value. Empty slots
/// are skipped without a word; an entry that is not a `Typed` fails the run when it is reached.
template <class Typed, class Value>
void RunTyped(std::string_view owner, std::string_view name, const EventList<IEvent>& events,
              engine::Transform* emitter, Value value, std::string_view kind) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        IEvent* entry = events[i].get();
        if (entry == nullptr) continue;
        auto* typed = dynamic_cast<Typed*>(entry);
        if (typed == nullptr)
            FailAtSlot(owner, name, i,
                       "holds a " + EntryName(*entry) + ", which is not " + std::string(kind));
        typed->Execute(emitter, value);
    }
}

/// The walk of the float and integer conditional events: conditions, then the then list and the nested
/// conditional events when all hold, else the else list.
template <class Owner, class Typed, class Value>
void RunTypedBranch(std::string_view ownerName, Owner& owner, engine::Transform* emitter, Value value,
                    std::string_view kind) {
    const Owner& self = owner;
    if (!AllHold(ownerName, self._ifConditions, emitter, value)) {
        RunTyped<Typed>(ownerName, "_elseEvents", self._elseEvents, emitter, value, kind);
        return;
    }
    RunTyped<Typed>(ownerName, "_thenEvents", self._thenEvents, emitter, value, kind);
    // Not an "else if": the nested events run after the then list, and only when every condition held.
    for (std::size_t i = 0; i < self._elseIFEvents.size(); ++i)
        if (Owner* nested = self._elseIFEvents[i].get()) nested->Execute(emitter, value);
}

}  // namespace VeskEngine::Events::detail
