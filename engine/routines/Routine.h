#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Routine;
class RoutineHandle;

namespace detail {
struct RoutineTask;
struct RoutineState;
struct NestedRoutineAwaiter;
struct RoutineHandleAwaiter;
}  // namespace detail

/// The return type of a timed routine: a coroutine that does nothing until StartRoutine runs it (or a
/// running routine awaits it). It owns its coroutine frame; dropping a routine that never ran frees it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// An empty routine.
    Routine() noexcept = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Whether there is no coroutine here (default-made, moved from or handed to StartRoutine).
    [[nodiscard]] bool IsEmpty() const noexcept { return !m_handle; }

private:
    friend class RoutineScheduler;
    friend struct detail::NestedRoutineAwaiter;

    explicit Routine(Handle handle) noexcept : m_handle(handle) {}
    /// Gives up the coroutine frame to the caller.
    [[nodiscard]] Handle Release() noexcept;

    Handle m_handle;
};

namespace detail {

/// What every wait shares.
struct WaitBase {
    /// Never ready: a routine never goes on in the frame in which its wait began.
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    /// A wait hands nothing back.
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Resumes the routine in the next frame.
struct NextFrame : detail::WaitBase {
    /// Tells the scheduler what `waiter` waits for.
    void await_suspend(Routine::Handle waiter) const noexcept;
};

/// Resumes the routine in the first later frame whose game time reaches the game time at the wait plus
/// `seconds`. Game time stands still at time scale 0, so the wait does too. `seconds` <= 0 resumes in the
/// next frame.
struct WaitGameSeconds : detail::WaitBase {
    explicit WaitGameSeconds(float seconds) noexcept : seconds(seconds) {}
    /// Tells the scheduler what `waiter` waits for; the deadline is taken now.
    void await_suspend(Routine::Handle waiter) const noexcept;

    float seconds = 0.0f;
};

/// Like WaitGameSeconds on real time, which goes on while the game is paused.
struct WaitRealSeconds : detail::WaitBase {
    explicit WaitRealSeconds(float seconds) noexcept : seconds(seconds) {}
    /// Tells the scheduler what `waiter` waits for; the deadline is taken now.
    void await_suspend(Routine::Handle waiter) const noexcept;

    float seconds = 0.0f;
};

/// Resumes the routine in the first frame after the wait began in which `predicate` returns true; it is
/// asked once per frame, in the routines phase. An exception from the predicate is thrown into the routine.
/// Pass a named variable or function, never a lambda written inside the co_await expression.
class WaitUntil : public detail::WaitBase {
public:
    /// Throws std::invalid_argument for an empty predicate.
    explicit WaitUntil(std::function<bool()> predicate);
    /// Hands the predicate to the scheduler, which asks it from the next frame on.
    void await_suspend(Routine::Handle waiter) noexcept;
    /// Rethrows what the predicate threw.
    void await_resume() const;

private:
    std::function<bool()> m_predicate;
    Routine::Handle m_waiter;
};

/// A routine started with StartRoutine. Copies refer to the same routine. `co_await handle` inside another
/// routine resumes it in the first frame after the wait began in which that routine has finished or
/// was stopped.
class RoutineHandle {
public:
    /// An empty handle.
    RoutineHandle() = default;

    /// Whether the routine was started and has neither finished nor been stopped. A routine that stops
    /// itself reads false at once, although the rest of its current step still runs.
    [[nodiscard]] bool IsRunning() const noexcept;
    /// Whether StartRoutine refused this one (or the handle was never set).
    [[nodiscard]] bool IsEmpty() const noexcept { return m_state == nullptr; }

private:
    friend class RoutineScheduler;
    friend struct Routine::promise_type;

    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) noexcept
        : m_state(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> m_state;
};

namespace detail {

/// Runs a nested routine at once inside the awaiting one; the awaiting routine goes on right after it
/// ends, and an exception from it is thrown on in the awaiting routine.
struct NestedRoutineAwaiter {
    /// Ready when there is nothing to run.
    [[nodiscard]] bool await_ready() const noexcept;
    /// Has the scheduler run the child next, within the current step.
    void await_suspend(Routine::Handle waiter) noexcept;
    /// Rethrows what escaped the child.
    void await_resume();

    Routine child;
};

/// Waits for a routine started on its own to end.
struct RoutineHandleAwaiter : WaitBase {
    explicit RoutineHandleAwaiter(std::shared_ptr<RoutineState> target) noexcept
        : target(std::move(target)) {}
    /// Tells the scheduler what `waiter` waits for.
    void await_suspend(Routine::Handle waiter) const noexcept;

    std::shared_ptr<RoutineState> target;
};

/// Ends a routine: a nested one hands control back to the routine that awaited it.
struct RoutineFinalAwaiter : WaitBase {
    /// Has the scheduler go on with the awaiting routine, if any.
    void await_suspend(Routine::Handle finished) const noexcept;
};

template <class A>
concept TimedAwaitable = std::is_same_v<std::remove_cvref_t<A>, NextFrame> ||
    std::is_same_v<std::remove_cvref_t<A>, WaitGameSeconds> ||
    std::is_same_v<std::remove_cvref_t<A>, WaitRealSeconds> ||
    std::is_same_v<std::remove_cvref_t<A>, WaitUntil>;

}  // namespace detail

/// The coroutine promise of a routine. Inside a routine only the waits above, another Routine and a
/// RoutineHandle can be awaited: anything else would suspend it without telling the scheduler when to go on.
struct Routine::promise_type {
    // The coroutine protocol: routines start suspended (StartRoutine runs the first step) and keep what
    // escapes them for whoever awaits them.
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    detail::RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    template <detail::TimedAwaitable A>
    std::remove_cvref_t<A> await_transform(A&& wait) const {
        return std::forward<A>(wait);
    }
    detail::NestedRoutineAwaiter await_transform(Routine&& child) const noexcept {
        return detail::NestedRoutineAwaiter{std::move(child)};
    }
    detail::RoutineHandleAwaiter await_transform(const RoutineHandle& handle) const noexcept {
        return detail::RoutineHandleAwaiter(handle.m_state);
    }

    detail::RoutineTask* task = nullptr;  // the started routine this coroutine runs in
    Handle parent;                        // the routine awaiting this one, if nested
    std::exception_ptr exception;         // what escaped the body
};

/// Starts `routine` as a routine of `owner`: its first step runs inside this call, up to its first wait or
/// its end. The routine stops when the owner's object is deactivated or destroyed, or the owner is removed;
/// disabling the owner does not stop it. On an object that is not active in a running scene it is refused
/// with an error and the returned handle is empty.
RoutineHandle StartRoutine(Component& owner, Routine routine);
/// Stops the routine now; the rest of its current step still runs if it is the one running.
void StopRoutine(const RoutineHandle& handle);
/// Stops every routine that belongs to `owner`.
void StopAllRoutines(Component& owner);

}  // namespace engine
