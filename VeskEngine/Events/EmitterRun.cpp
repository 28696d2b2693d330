/*
 * Out-of-line half of the shared list run: a nesting count common to all emitter kinds, the log
 * entry for a refused list and the exception for a changed one.
 */
#include "VeskEngine/Events/EmitterRun.h"

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace VeskEngine::Events::detail {
namespace {

// As deep as the list runner lets lists nest.
constexpr int kMaxNesting = 64;
int g_nesting = 0;

}  // namespace

void LogRefusedRun(const engine::Component& owner) {
    engine::Log::Error("Event is null for " + owner.Name(), &owner);
}

EmitterNesting::EmitterNesting() {
    // Tested before the increment because a constructor that throws gets no destructor call: a
    // refused run leaves the count as it was. With 63 runs under way another may start; with 64
    // the next one throws.
    if (g_nesting >= kMaxNesting)
        throw std::runtime_error("event emitters nest deeper than " + std::to_string(kMaxNesting) +
                                 " runs (an emitter whose list keeps starting it again?)");
    ++g_nesting;
}

EmitterNesting::~EmitterNesting() {
    --g_nesting;
}

void FailChangedList() {
    throw std::logic_error("event emitter: the event list was changed while it ran");
}

}  // namespace VeskEngine::Events::detail
