/*
 * Runs an event list after a delay. Execute finds a component on the emitter's object to carry the
 * wait and starts a routine there; the routine waits in game or real time, then checks that the
 * event still exists before it emits the list. The pending wait holds the event weakly and the
 * emitter through a Ref, so neither has to outlive it.
 */
#include "VeskEngine/Events/ExecuteEventsAfterSecEvent.h"

#include <memory>
#include <utility>

#include "VeskEngine/Events/Utility.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

GW_REGISTER_POLYMORPHIC(ExecuteEventsAfterSecEvent, VeskEngine::Events::IEvent);

namespace {

// The component a delayed run waits on: the first one on the object after its transform that is not
// being removed.
engine::Component* RoutineHost(const engine::Object& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<const engine::Transform*>(component.get()) != nullptr) continue;
        // A host on its way out would take the wait with it, so the search moves on to the next
        // component.
        if (component->IsBeingDestroyed()) continue;
        return component.get();
    }
    return nullptr;
}

}  // namespace

ExecuteEventsAfterSecEvent::~ExecuteEventsAfterSecEvent() = default;

void ExecuteEventsAfterSecEvent::Execute(engine::Transform* emitter) {
    if (emitter == nullptr) {
        engine::Log::Error(
            "ExecuteEventsAfterSecEvent: no emitter to wait on, so the delayed events never run");
        return;
    }
    engine::Component* host = RoutineHost(emitter->GetObject());
    if (host == nullptr) {
        engine::Log::Error("ExecuteEventsAfterSecEvent: " + emitter->Name() +
                               " has no component besides its transform to wait on, so the delayed events "
                               "never run",
                           emitter);
        return;
    }
    // The wait gets m_self as a weak pointer rather than this, so that it can tell later whether
    // the event is gone.
    engine::StartRoutine(*host, DoExecuteEventsAfterSeconds(m_self, engine::Ref<engine::Transform>(emitter)));
}

// Not a coroutine itself: it runs straight through to its return, which fixes the delay at the
// call. Raising m_fSecToExecute from 3 to 5 during a wait leaves that wait at 3 seconds.
engine::Routine ExecuteEventsAfterSecEvent::DoExecuteEventsAfterSeconds(
    std::weak_ptr<ExecuteEventsAfterSecEvent*> self, engine::Ref<engine::Transform> emitter) {
    // The settings are read when the call is made; only the list is read when the wait is over.
    const ExecuteEventsAfterSecEvent& settings = **self.lock();
    if (settings.m_bUseRealTime)
        return settings.RunAfter(engine::WaitRealSeconds(settings.m_fSecToExecute), std::move(self),
                                 std::move(emitter));
    return settings.RunAfter(engine::WaitGameSeconds(settings.m_fSecToExecute), std::move(self),
                             std::move(emitter));
}

template <class Wait>
engine::Routine ExecuteEventsAfterSecEvent::RunAfter(Wait wait,
                                                     std::weak_ptr<ExecuteEventsAfterSecEvent*> self,
                                                     engine::Ref<engine::Transform> emitter) const {
    // The parameters are taken by value and so live in the coroutine's frame, where they outlast
    // the call that started the wait.
    co_await wait;
    const std::shared_ptr<ExecuteEventsAfterSecEvent*> alive = self.lock();
    // m_self is the lasting owner of the pointer cell, so the lock fails once the event has been
    // destroyed.
    if (!alive) co_return;
    VeskEngine::Events::Utility::Emit(emitter.Get(), &(*alive)->_events);
}
