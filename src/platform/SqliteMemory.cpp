/*
 * Gives SQLite an allocator that rounds requests of up to 128 KB, header included, to a power of
 * two and keeps freed blocks on one list per size for reuse. Install hands the functions to
 * SQLite, which then calls them; Allocate writes a header in front of the payload, and Free, Size
 * and Reallocate find the block's class and size through it. The lists share one mutex, while the
 * count of heap allocations is atomic. Larger blocks come from malloc and go back to it.
 */
#include "platform/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Each block starts with its class, in a header that keeps the payload 16-byte aligned.
constexpr std::size_t Header = 16;
constexpr int SmallestShift = 5;  // 32-byte blocks
constexpr int LargestShift = 17;  // 128 KB; anything larger goes straight to the heap
constexpr int Classes = LargestShift - SmallestShift + 1;
constexpr std::uint32_t Unpooled = 0xffffffffu;

struct BlockHeader {
  std::uint32_t poolClass;
  std::uint32_t padding;
  std::uint64_t bytes;  // the whole block, header included
};
static_assert(sizeof(BlockHeader) <= Header);

// Written into the payload of a freed block, so the header before it keeps its class while the
// block waits on a list. The smallest payload, 32 - 16 = 16 bytes, has room for the link.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, Classes> free{};
  std::atomic<std::uint64_t> heapAllocations{0};
  bool installed = false;
};

Pool& ThePool() {
  // Never destroyed: SQLite may free blocks while the process winds down.
  static Pool* pool = new Pool;
  return *pool;
}

// Rounds up to a power of two: 116 bytes gives bit_width(115) = 7, so class 2 of 128 bytes, and
// the - 1 keeps exactly 128 there too. A result of Classes or more means that no list serves the
// size.
int ClassFor(std::size_t bytes) {
  const auto shift = static_cast<int>(std::bit_width(std::max<std::size_t>(bytes, 1) - 1));
  return std::max(shift, SmallestShift) - SmallestShift;
}

std::size_t ClassBytes(int poolClass) { return std::size_t{1} << (poolClass + SmallestShift); }

BlockHeader* HeaderOf(void* payload) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(payload) - Header); }

void* Allocate(int requested) {
  if (requested <= 0) return nullptr;
  const std::size_t total = static_cast<std::size_t>(requested) + Header;
  Pool& pool = ThePool();
  const int poolClass = ClassFor(total);
  char* block = nullptr;
  std::size_t bytes = total;
  if (poolClass < Classes) {
    bytes = ClassBytes(poolClass);
    std::lock_guard lock(pool.mutex);
    if (FreeBlock* reused = pool.free[static_cast<std::size_t>(poolClass)]) {
      pool.free[static_cast<std::size_t>(poolClass)] = reused->next;
      // The links point at payloads, so the block itself begins Header bytes earlier.
      block = reinterpret_cast<char*>(reused) - Header;
    }
  }
  if (!block) {
    block = static_cast<char*>(std::malloc(bytes));
    if (!block) return nullptr;
    pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  auto* header = reinterpret_cast<BlockHeader*>(block);
  header->poolClass = poolClass < Classes ? static_cast<std::uint32_t>(poolClass) : Unpooled;
  header->bytes = bytes;
  return block + Header;
}

void Free(void* payload) {
  if (!payload) return;
  BlockHeader* header = HeaderOf(payload);
  if (header->poolClass == Unpooled) {
    std::free(header);
    return;
  }
  Pool& pool = ThePool();
  auto* freed = static_cast<FreeBlock*>(payload);
  std::lock_guard lock(pool.mutex);
  freed->next = pool.free[header->poolClass];
  pool.free[header->poolClass] = freed;
}

int Size(void* payload) { return payload ? static_cast<int>(HeaderOf(payload)->bytes - Header) : 0; }

void* Reallocate(void* payload, int requested) {
  if (!payload) return Allocate(requested);
  // Size tells the room in the block, not what was asked for: a request of 100 got 112 and can
  // grow to that in place. Shrinking keeps the block as well.
  if (requested <= Size(payload)) return payload;
  void* moved = Allocate(requested);
  // The old block is untouched here and still belongs to the caller.
  if (!moved) return nullptr;
  std::memcpy(moved, payload, static_cast<std::size_t>(Size(payload)));
  Free(payload);
  return moved;
}

// Uses the same classes as Allocate, so the size told here is the size given: 100 becomes 112.
int Roundup(int requested) {
  const std::size_t total = static_cast<std::size_t>(std::max(requested, 1)) + Header;
  const int poolClass = ClassFor(total);
  return poolClass < Classes ? static_cast<int>(ClassBytes(poolClass) - Header) : requested;
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

void SqliteMemory::Install() {
  // The sanitizers must see every block SQLite uses, so those builds keep SQLite's own allocator.
#if defined(__SANITIZE_ADDRESS__)
  return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
  return;
#endif
#endif
  static std::once_flag once;
  std::call_once(once, [] {
    static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, Size, Roundup, Init, Shutdown, nullptr};
    // Refused once SQLite has started; it then keeps its own allocator.
    ThePool().installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  });
}

bool SqliteMemory::Installed() { return ThePool().installed; }

std::uint64_t SqliteMemory::HeapAllocations() { return ThePool().heapAllocations.load(std::memory_order_relaxed); }

}  // namespace platform
