#pragma once

#include <cstdint>

// Heap allocations Box2D has asked for since the program started (operator new does not see
// them: Box2D takes its heap through b2Alloc_Default, which this counter defines).
std::uint64_t Box2DAllocationCount();
