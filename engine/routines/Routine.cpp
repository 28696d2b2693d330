#include "engine/routines/Routine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {
namespace detail {

/// What a handle sees of its routine; it outlives the routine's record in the scheduler.
struct RoutineState {
    bool running = true;
    RoutineTask* task = nullptr;  // cleared when the scheduler forgets the routine
};

enum class WaitKind { Frame, GameTime, RealTime, Until, Routine };

/// One started routine: the outermost coroutine, the one waiting now, and what it waits for.
struct RoutineTask {
    Ref<Component> owner;
    Routine::Handle root;  // owns the frames (nested routines live inside the awaiting frame)
    Routine::Handle leaf;  // the coroutine suspended at the current wait
    Routine::Handle next;  // the coroutine to run next within the current step
    std::shared_ptr<RoutineState> state;

    WaitKind wait = WaitKind::Frame;
    std::uint64_t waitFrame = 0;  // the frame in which the current wait began
    double deadline = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> target;
    std::exception_ptr waitError;  // thrown by the predicate, rethrown inside the routine

    std::string ownerText;  // the owner's log context, kept for a step that outlives its owner
    bool running = false;   // a step (or its predicate) is on the stack
    bool stopRequested = false;
    bool ended = false;
};

namespace {

RoutineTask& BeginWait(Routine::Handle waiter, WaitKind kind) noexcept {
    RoutineTask& task = *waiter.promise().task;
    task.leaf = waiter;
    task.wait = kind;
    task.waitFrame = Time::FrameCount();
    task.deadline = 0.0;
    return task;
}

void BeginTimedWait(Routine::Handle waiter, WaitKind kind, double now, float seconds) noexcept {
    RoutineTask& task = BeginWait(waiter, kind);
    // NaN and negative waits end next frame, like a wait of zero.
    task.deadline = seconds > 0.0f ? now + static_cast<double>(seconds) : now;
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

bool NestedRoutineAwaiter::await_ready() const noexcept {
    return child.IsEmpty() || child.m_handle.done();
}

void NestedRoutineAwaiter::await_suspend(Routine::Handle waiter) noexcept {
    Routine::promise_type& promise = child.m_handle.promise();
    promise.task = waiter.promise().task;
    promise.parent = waiter;
    promise.task->next = child.m_handle;  // the scheduler's step loop runs it at once
}

void NestedRoutineAwaiter::await_resume() {
    if (child.IsEmpty()) return;
    if (std::exception_ptr error = std::exchange(child.m_handle.promise().exception, nullptr))
        std::rethrow_exception(error);
}

void RoutineHandleAwaiter::await_suspend(Routine::Handle waiter) const noexcept {
    BeginWait(waiter, WaitKind::Routine).target = target;
}

void RoutineFinalAwaiter::await_suspend(Routine::Handle finished) const noexcept {
    Routine::promise_type& promise = finished.promise();
    if (promise.parent && promise.task != nullptr) promise.task->next = promise.parent;
}

}  // namespace detail

using detail::RoutineTask;
using detail::WaitKind;

// ---------------------------------------------------------------------------------------------
// Routine and its waits

Routine::Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

Routine::Handle Routine::Release() noexcept {
    return std::exchange(m_handle, {});
}

void NextFrame::await_suspend(Routine::Handle waiter) const noexcept {
    detail::BeginWait(waiter, WaitKind::Frame);
}

void WaitGameSeconds::await_suspend(Routine::Handle waiter) const noexcept {
    detail::BeginTimedWait(waiter, WaitKind::GameTime, Time::GameTime(), seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle waiter) const noexcept {
    detail::BeginTimedWait(waiter, WaitKind::RealTime, Time::RealTime(), seconds);
}

WaitUntil::WaitUntil(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {
    if (!m_predicate) throw std::invalid_argument("WaitUntil: the predicate is empty");
}

void WaitUntil::await_suspend(Routine::Handle waiter) noexcept {
    m_waiter = waiter;
    detail::BeginWait(waiter, WaitKind::Until).predicate = std::move(m_predicate);
}

void WaitUntil::await_resume() const {
    RoutineTask& task = *m_waiter.promise().task;
    task.predicate = nullptr;
    if (std::exception_ptr error = std::exchange(task.waitError, nullptr)) std::rethrow_exception(error);
}

bool RoutineHandle::IsRunning() const noexcept {
    return m_state != nullptr && m_state->running;
}

// ---------------------------------------------------------------------------------------------
// Scheduler

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    m_closing = true;
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
        if (!m_tasks[i]->ended) End(*m_tasks[i]);
    for (const auto& task : m_tasks) task->state->task = nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (routine.IsEmpty()) {
        Log::Error(
            "StartRoutine: the routine is empty (moved away or started already), so nothing was started",
            owner.IsAlive() ? &owner : nullptr);
        return {};
    }
    if (!owner.IsAlive()) {
        Log::Error("StartRoutine: its component was destroyed, so the routine was not started");
        return {};
    }
    const Object& object = owner.GetObject();
    if (!object.IsLive()) {
        Log::Error(
            "StartRoutine: " + object.Name() + " is not in a running scene, so the routine was not started",
            &owner);
        return {};
    }
    if (!object.ActiveInHierarchy()) {
        Log::Error("StartRoutine: " + object.Name() + " is inactive, so the routine was not started", &owner);
        return {};
    }
    if (m_closing) return {};

    auto made = std::make_unique<RoutineTask>();
    RoutineTask& task = *made;
    task.owner = Ref<Component>(&owner);
    task.root = routine.Release();
    task.leaf = task.root;
    task.state = std::make_shared<detail::RoutineState>();
    task.state->task = &task;
    task.waitFrame = Time::FrameCount();
    task.root.promise().task = &task;
    m_tasks.push_back(std::move(made));  // before the first step, so routines it starts come later

    RoutineHandle handle(task.state);
    RunStep(task, task.root);
    // An owner whose destruction is pending or under way is gone by the end of this frame, and a wait
    // never ends in the frame it began, so only the first step can run. Stopping now also covers a start
    // from the owner's own OnDestroy, after the engine told us about its destruction.
    if (!task.ended) {
        const Component* kept = task.owner.Get();
        if (kept == nullptr || kept->IsBeingDestroyed() || kept->GetObject().IsBeingDestroyed())
            StopTask(task);
    }
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.m_state != nullptr && handle.m_state->task != nullptr) StopTask(*handle.m_state->task);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (!task.ended && task.owner.Refers(&owner)) StopTask(task);
    }
}

std::size_t RoutineScheduler::RunningCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) { return task->state->running; }));
}

std::size_t RoutineScheduler::RunningCount(const Component& owner) const noexcept {
    return static_cast<std::size_t>(std::count_if(m_tasks.begin(), m_tasks.end(), [&](const auto& task) {
        return task->state->running && task->owner.Refers(&owner);
    }));
}

void RoutineScheduler::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Routines) return;
    const std::uint64_t frame = Time::FrameCount();
    // The first pass resumes everything due, in start order. A routine waiting for another one that ended
    // after its turn gets a later pass, so it still goes on in the frame the other one ended.
    for (bool firstPass = true;; firstPass = false) {
        const std::uint64_t endingsBefore = m_endings;
        // By index: steps start routines, which appends to the list.
        for (std::size_t i = 0; i < m_tasks.size(); ++i) {
            RoutineTask& task = *m_tasks[i];
            if (task.ended || task.running) continue;
            if (!task.owner) {
                // Its owner went without the engine saying so; it must never run again.
                End(task);
                continue;
            }
            if (task.waitFrame >= frame) continue;  // never in the frame in which the wait began
            if (!firstPass && task.wait != WaitKind::Routine) continue;
            if (!IsDue(task)) continue;
            RunStep(task, task.leaf);
        }
        if (m_endings == endingsBefore) break;
    }
    Compact();
}

void RoutineScheduler::OnObjectDeactivated(Object& object) {
    StopOnObject(object);
}

void RoutineScheduler::OnObjectDestroyed(Object& object) {
    StopOnObject(object);
}

void RoutineScheduler::OnComponentDestroyed(Component& component) {
    StopAll(component);
}

void RoutineScheduler::StopOnObject(const Object& object) {
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (task.ended) continue;
        const Component* owner = task.owner.Get();
        if (owner != nullptr && &owner->GetObject() == &object) StopTask(task);
    }
}

bool RoutineScheduler::IsDue(RoutineTask& task) {
    switch (task.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameTime:
            return Time::GameTime() >= task.deadline;
        case WaitKind::RealTime:
            return Time::RealTime() >= task.deadline;
        case WaitKind::Routine:
            return task.target == nullptr || !task.target->running;
        case WaitKind::Until: {
            // The predicate may stop its own routine; the frame holding it must outlive the call.
            bool due = true;
            task.running = true;
            ++m_stepDepth;
            try {
                due = task.predicate();
            } catch (...) {
                task.waitError = std::current_exception();
            }
            --m_stepDepth;
            task.running = false;
            if (task.stopRequested) {
                End(task);
                return false;
            }
            return due;
        }
    }
    return false;
}

void RoutineScheduler::RunStep(RoutineTask& task, Routine::Handle from) {
    task.running = true;
    ++m_stepDepth;
    // Nested routines hand over through `next` instead of resuming one another, so a long chain of
    // routines that end at once never deepens the stack.
    for (Routine::Handle h = from; h; h = std::exchange(task.next, {})) h.resume();
    --m_stepDepth;
    task.running = false;
    AfterStep(task);
}

void RoutineScheduler::AfterStep(RoutineTask& task) {
    if (task.root.done()) {
        if (std::exception_ptr error = std::exchange(task.root.promise().exception, nullptr)) {
            const std::string message = "Routine failed: " + detail::Describe(error);
            if (const Component* owner = task.owner.Get())
                Log::Error(message, owner);
            else
                Log::Write(LogLevel::Error, message, task.ownerText);
        }
        End(task);
    } else if (task.stopRequested) {
        End(task);
    }
}

void RoutineScheduler::StopTask(RoutineTask& task) {
    if (task.ended || task.stopRequested) return;
    if (task.running) {
        // Its step is on the stack: it reads as stopped now and is torn down when the step returns.
        task.stopRequested = true;
        task.state->running = false;
        ++m_endings;
        if (const Component* owner = task.owner.Get()) task.ownerText = Log::ContextText(owner);
        return;
    }
    End(task);
}

void RoutineScheduler::End(RoutineTask& task) {
    if (task.ended) return;
    // Everything is marked before the frame goes: destructors of its locals may start or stop routines.
    task.ended = true;
    if (task.state->running) {
        task.state->running = false;
        ++m_endings;
    }
    const Routine::Handle root = std::exchange(task.root, {});
    task.leaf = {};
    task.next = {};
    std::function<bool()> predicate = std::move(task.predicate);
    task.predicate = nullptr;
    task.target = nullptr;
    task.waitError = nullptr;
    if (root) root.destroy();
}

void RoutineScheduler::Compact() {
    if (m_stepDepth > 0) return;
    std::erase_if(m_tasks, [](const std::unique_ptr<RoutineTask>& task) {
        if (!task->ended || task->running) return false;
        task->state->task = nullptr;
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Free functions

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("StartRoutine: no engine is running, so the routine was not started");
        return {};
    }
    return engine->GetService<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
    if (Engine* engine = Engine::Current())
        if (auto* scheduler = engine->FindService<RoutineScheduler>()) scheduler->Stop(handle);
}

void StopAllRoutines(Component& owner) {
    if (Engine* engine = Engine::Current())
        if (auto* scheduler = engine->FindService<RoutineScheduler>()) scheduler->StopAll(owner);
}

}  // namespace engine
