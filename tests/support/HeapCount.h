#pragma once

#include <cstdint>

namespace testing_support {

// Heap allocations made through operator new in this test program so far. The sanitizer build
// keeps its own operator new, so there the count is not kept: check HeapCounting() first.
bool HeapCounting();
std::uint64_t HeapAllocations();

}  // namespace testing_support
