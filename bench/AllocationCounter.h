#pragma once

#include <cstdint>

// Heap allocations made through operator new since the program started. Benchmarks report the
// difference over their timed loop as "allocs/iter"; the goal for a steady frame is 0.
std::uint64_t AllocationCount();
