#include "battle/soldiers/PerilUtility.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {
namespace {

// Soldier events run plain events, which may station soldiers that run soldier events again: past this
// depth the innermost run fails, so a list that keeps starting itself ends with an error instead of the
// game running out of stack.
constexpr int kMaxNesting = 64;
int g_nesting = 0;

class NestingGuard {
public:
    NestingGuard() {
        if (g_nesting >= kMaxNesting)
            throw std::runtime_error("PerilUtility.Emit: soldier event lists nest deeper than " +
                                     std::to_string(kMaxNesting) +
                                     " runs (a list that keeps starting itself?)");
        ++g_nesting;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard() { --g_nesting; }
};

}  // namespace

void PerilUtility::Emit(engine::Transform* emitter,
                        const VeskEngine::Events::EventList<ISoldierEvent>* events,
                        const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    if (events == nullptr) return;
    NestingGuard nesting;
    // Walked in place; a list its own entries change can no longer be trusted and fails before the next slot.
    const std::uint64_t changes = events->Changes();
    const std::size_t size = events->size();
    for (std::size_t i = 0; i < size; ++i) {
        ISoldierEvent* entry = (*events)[i].get();
        if (entry == nullptr)
            engine::Log::Error("Event is null for " + engine::Log::ContextText(emitter), emitter);
        else
            entry->Execute(emitter, soldierTypeObject);
        if (events->Changes() != changes)
            throw std::logic_error("PerilUtility.Emit: the soldier event list was changed while it ran");
    }
}

}  // namespace battle
