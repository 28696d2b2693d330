#pragma once

// Counts the heap allocations a piece of code makes, for tests of paths that run every frame and must
// not allocate. A program that uses it compiles tests/engine/core/Allocations.cpp, which replaces the
// global operator new.
namespace engine::testing {

/// Starts or stops counting; starting sets the count to 0.
void CountAllocations(bool on) noexcept;
/// Allocations since counting started.
[[nodiscard]] int AllocationCount() noexcept;

/// Allocations made by `run`.
template <class F>
int AllocationsOf(F&& run) {
    CountAllocations(true);
    run();
    CountAllocations(false);
    return AllocationCount();
}

}  // namespace engine::testing
