#pragma once
// Counts every operator new of the test program while `counting` is on, to show that steady frames
// allocate nothing. Include it in exactly one file of a test program: it replaces the global operators.
// To find an allocation, run the test under a debugger with ZEMBRAK_TRAP_ALLOCATION=1: it stops at the
// first counted one. A sanitizer brings its own allocator, which the replacement would fight, so under
// one nothing is replaced and kCountsAllocations is false (tests skip).

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine_test {
inline std::atomic<bool> g_countingAllocations{false};
inline std::atomic<long> g_allocations{0};

/// Counts the allocations made while `run` runs.
template <typename F>
long allocationsDuring(F&& run) {
    g_allocations = 0;
    g_countingAllocations = true;
    run();
    g_countingAllocations = false;
    return g_allocations.load();
}
}  // namespace engine_test

#if defined(__SANITIZE_ADDRESS__)
namespace engine_test {
constexpr bool kCountsAllocations = false;
}
#else
namespace engine_test {
constexpr bool kCountsAllocations = true;
}
// The replacements pair malloc with free by design; the compiler cannot see that they replace both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace engine_test::detail {
inline void* countedAllocation(std::size_t size) {
    if (g_countingAllocations && ++g_allocations == 1 && std::getenv("ZEMBRAK_TRAP_ALLOCATION")) __builtin_trap();
    return std::malloc(size ? size : 1);
}
}  // namespace engine_test::detail
// Out of line, so that the compiler does not pair inlined frees with the new-expressions it sees.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = engine_test::detail::countedAllocation(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    if (void* p = engine_test::detail::countedAllocation(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return engine_test::detail::countedAllocation(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return engine_test::detail::countedAllocation(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
