/*
 * Defines Box2D's default heap hooks over malloc and free, counting requests but not frees in one
 * atomic.
 */
#include "Box2DAllocationCounter.h"

#include <box2d/box2d.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::uint64_t> allocations{0};
}

std::uint64_t Box2DAllocationCount() { return allocations.load(std::memory_order_relaxed); }

void* b2Alloc_Default(int32 size) {
  // Relaxed order is enough, since the counter publishes no other data.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(static_cast<std::size_t>(size));
}
void b2Free_Default(void* mem) { std::free(mem); }
