/*
 * Counts the program's operator new calls by replacing the global allocation functions. Each
 * replacement adds one to a single atomic counter before asking malloc or aligned_alloc for
 * memory, and the deletes hand it back to free. The difference between two readings is therefore
 * the number of allocations in between, on all threads. Under AddressSanitizer nothing is replaced
 * and the count reads zero.
 */
#include "support/HeapCount.h"

#include "support/Sanitizers.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if OREWORKS_ASAN

namespace testing_support {
bool HeapCounting() { return false; }
std::uint64_t HeapAllocations() { return 0; }
}  // namespace testing_support

#else

namespace testing_support {
namespace {
// Constant-initialised, so it is ready for allocations made by static constructors before main.
// Relaxed order is enough because no other data is published through it.
std::atomic<std::uint64_t> allocations{0};
}  // namespace

bool HeapCounting() { return true; }
std::uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace testing_support

// Every form of operator new counts once and takes its memory from malloc; every delete frees it.
namespace {
void* Allocate(std::size_t size) {
  testing_support::allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  testing_support::allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
  // 32 become (40 + 31) / 32 * 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// Doesn't go through Allocate, whose throw would end the program in a noexcept function; failure
// is returned as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  testing_support::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  testing_support::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
