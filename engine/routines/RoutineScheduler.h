#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routines/Routine.h"

namespace engine {

/// The engine service that runs timed routines. Due routines resume in FramePhase::Routines, in the order
/// they were started. A routine stops (its coroutine frame is destroyed, running the destructors of its
/// locals) when its owner's object is deactivated or destroyed or the owner component is removed. Game code
/// reaches it through StartRoutine, StopRoutine and StopAllRoutines.
class RoutineScheduler final : public EngineSystem {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` as a routine of `owner` and runs its first step now; see engine::StartRoutine.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops the routine of `handle`; a routine in the middle of its step is torn down when the step ends.
    void Stop(const RoutineHandle& handle);
    /// Stops every routine that belongs to `owner`, in start order.
    void StopAll(const Component& owner);

    /// How many routines are running (started, neither finished nor stopped).
    [[nodiscard]] std::size_t RunningCount() const noexcept;
    /// How many routines of `owner` are running.
    [[nodiscard]] std::size_t RunningCount(const Component& owner) const noexcept;

    /// Resumes the due routines in the routines phase.
    void OnPhase(FramePhase phase) override;
    /// Stops the routines of components on `object`.
    void OnObjectDeactivated(Object& object) override;
    /// Stops the routines of components on `object`.
    void OnObjectDestroyed(Object& object) override;
    /// Stops the routines of `component`.
    void OnComponentDestroyed(Component& component) override;

private:
    void RunStep(detail::RoutineTask& task, Routine::Handle from);
    void AfterStep(detail::RoutineTask& task);
    void End(detail::RoutineTask& task);
    void StopTask(detail::RoutineTask& task);
    void StopOnObject(const Object& object);
    [[nodiscard]] bool IsDue(detail::RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> m_tasks;  // in start order
    int m_stepDepth = 0;                                        // steps running on the stack
    std::uint64_t m_endings = 0;                                // routines ended so far
    bool m_closing = false;                                     // the engine is tearing the service down
};

}  // namespace engine
