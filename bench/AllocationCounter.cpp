#include "AllocationCounter.h"

#include "support/HeapCount.h"

// The tests' counting operator new, so both count the same way.
std::uint64_t AllocationCount() { return testing_support::HeapAllocations(); }
