#pragma once
// Every allocation of the forms tests' program, counted: operator new is replaced in
// allocations.cpp (not under AddressSanitizer, which keeps its own allocator).
#include <cstddef>

namespace formtest {

// Whether allocations() counts (false under AddressSanitizer).
bool countsAllocations();
// The allocations made by operator new since the program started.
std::size_t allocations();

}  // namespace formtest
