/*
 * Funnels four kinds of event list through the shared Run template, each Emit supplying only a
 * lambda that passes its own arguments to an entry. The helpers here count nested runs and raise
 * the errors Run needs. Failures travel as exceptions, so callers that must survive one have to
 * catch it.
 */
#include "VeskEngine/Events/Utility.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {
namespace detail {
namespace {

constexpr int kMaxNesting = 64;
// Runs now in progress, shared by every kind of list; a plain int without locking, so runs must
// stay on one thread.
int g_nesting = 0;

}  // namespace

RunNesting::RunNesting(std::string_view runner) {
    // Checked before counting: the destructor does not run when a constructor throws, so an
    // earlier increment would never be undone. With 64 runs open, the 65th throws.
    if (g_nesting >= kMaxNesting)
        throw std::runtime_error(std::string(runner) + ": event lists nest deeper than " +
                                 std::to_string(kMaxNesting) + " runs (a list that keeps starting itself?)");
    ++g_nesting;
}

RunNesting::~RunNesting() {
    // Also reached when an entry throws, which keeps the count balanced.
    --g_nesting;
}

void LogEmptySlot(engine::Transform* emitter) {
    engine::Log::Error("Event is null for " + engine::Log::ContextText(emitter), emitter);
}

void FailChangedList(std::string_view runner) {
    throw std::logic_error(std::string(runner) + ": the event list was changed while it ran");
}

}  // namespace detail

void Utility::Emit(engine::Transform* emitter, const EventList<IEvent>* events) {
    Run("Utility.Emit", emitter, events, [emitter](IEvent& e) { e.Execute(emitter); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IBoolEvent>* events, bool boolean) {
    Run("Utility.Emit", emitter, events, [emitter, boolean](IBoolEvent& e) { e.Execute(emitter, boolean); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IFloatEvent>* events, float val) {
    Run("Utility.Emit", emitter, events, [emitter, val](IFloatEvent& e) { e.Execute(emitter, val); });
}

void Utility::Emit(engine::Transform* emitter, const EventList<IIntegerEvent>* events, int val) {
    Run("Utility.Emit", emitter, events, [emitter, val](IIntegerEvent& e) { e.Execute(emitter, val); });
}

}  // namespace VeskEngine::Events
