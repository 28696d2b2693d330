#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

/// An event that runs its own list a while after it was called, in game time (which stands still while the
/// game is paused) or in real time. The wait is a routine of the first component after the transform on
/// the emitter's object: deactivating or destroying that object before the wait is over means the list
/// never runs. Each call waits on its own, so several delayed runs may wait at once.
class ExecuteEventsAfterSecEvent final : public VeskEngine::Events::IEvent {
public:
    ExecuteEventsAfterSecEvent() = default;
    ExecuteEventsAfterSecEvent(const ExecuteEventsAfterSecEvent&) = delete;
    ExecuteEventsAfterSecEvent& operator=(const ExecuteEventsAfterSecEvent&) = delete;
    ~ExecuteEventsAfterSecEvent() override;

    template <class V>
    void Reflect(V& v) {
        v("m_bUseRealTime", m_bUseRealTime);
        v("m_fSecToExecute", m_fSecToExecute);
        v("_events", _events);
    }

    /// Starts a delayed run of `_events` for `emitter`. Without an emitter, or on an object with no
    /// component to wait on, it logs an error and nothing runs.
    void Execute(engine::Transform* emitter) override;

    bool m_bUseRealTime = false;
    float m_fSecToExecute = 3.0f;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _events;

private:
    static engine::Routine DoExecuteEventsAfterSeconds(std::weak_ptr<ExecuteEventsAfterSecEvent*> self,
                                                       engine::Ref<engine::Transform> emitter);
    /// Waits `wait`, then runs the list when the event is still there. A member only because the fuzz
    /// build's compiler (clang 14 with its sanitizers) cannot lay out the frame of a routine that is not
    /// one; the body never uses `this`, which may be gone by the end of the wait.
    template <class Wait>
    engine::Routine RunAfter(Wait wait, std::weak_ptr<ExecuteEventsAfterSecEvent*> self,
                             engine::Ref<engine::Transform> emitter) const;

    // The waits hold this weakly: the list that owns the event may go (its scene object destroyed) while a
    // wait on another host goes on, and then there is nothing left to run.
    std::shared_ptr<ExecuteEventsAfterSecEvent*> m_self = std::make_shared<ExecuteEventsAfterSecEvent*>(this);
};
