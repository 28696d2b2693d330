#include "tests/engine/core/Allocations.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
int g_allocations = 0;
}  // namespace

// g++ cannot see that these belong together and warns of a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace engine::testing {

void CountAllocations(bool on) noexcept {
    if (on) g_allocations = 0;
    g_counting = on;
}

int AllocationCount() noexcept {
    return g_allocations;
}

}  // namespace engine::testing
