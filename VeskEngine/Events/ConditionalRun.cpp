/*
 * Holds the non-template helpers of the conditional walks: the failure they throw, the entry names
 * for its message, and the plain list walk.
 */
#include "VeskEngine/Events/ConditionalRun.h"

#include <typeinfo>

#include "engine/content/ContentRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace VeskEngine::Events::detail {

void FailAtSlot(std::string_view owner, std::string_view list, std::size_t slot, std::string_view problem) {
    throw std::logic_error(std::string(owner) + ": slot " + std::to_string(slot) + " of " +
                           std::string(list) + " " + std::string(problem));
}

std::string EntryName(const EventObject& entry) {
    // Through the reference, typeid gives the entry's actual class, not EventObject.
    const std::type_info& type = typeid(entry);
    if (const engine::ClassInfo* info = engine::ContentRegistry::Instance().Find(std::type_index(type)))
        return info->name;
    // A class the content registry does not know still gets a name.
    return engine::ReadableTypeName(type);
}

void RunPlain(std::string_view owner, std::string_view name, const EventList<IEvent>& events,
              engine::Transform* emitter) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        IEvent* entry = events[i].get();
        // Earlier entries have already run: with slot 2 empty, slots 0 and 1 took effect.
        if (entry == nullptr) FailAtSlot(owner, name, i, "is empty");
        entry->Execute(emitter);
    }
}

}  // namespace VeskEngine::Events::detail
