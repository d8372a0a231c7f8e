#pragma once

#include <cstdint>

namespace platform {

// SQLite's memory, served from free lists of recycled blocks: this build of SQLite has no
// per-connection cache of small blocks, and would otherwise take several blocks from the heap
// for every row a commit writes. A steady game's commits so reuse what earlier ones freed. Blocks
// are kept for the process's life, so the pool's size is SQLite's peak use.
class SqliteMemory {
 public:
  // Hands SQLite its allocator; must come before SQLite's first use in the process to take
  // effect (it is then silently SQLite's own). Safe to call any number of times.
  static void Install();
  // Whether SQLite uses the pool.
  static bool Installed();
  // Blocks taken from the system heap for SQLite so far.
  static std::uint64_t HeapAllocations();
};

}  // namespace platform
