// operator new counted, in a file of its own so that no allocation is seen paired with the
// replaced delete inside one function.
#include "tests/unit/forms/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TELMARO_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELMARO_OWN_ALLOCATOR 0
#endif
#endif
#ifndef TELMARO_OWN_ALLOCATOR
#define TELMARO_OWN_ALLOCATOR 1
#endif

namespace {
std::atomic<std::size_t> allocationCount{0};
}  // namespace

namespace formtest {
bool countsAllocations() { return TELMARO_OWN_ALLOCATOR == 1; }
std::size_t allocations() { return allocationCount.load(); }
}  // namespace formtest

#if TELMARO_OWN_ALLOCATOR
void* operator new(std::size_t n) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
#endif
