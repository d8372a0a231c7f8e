// One frame of progress saving: 100 writes of existing keys, then EndFrame's single commit. The
// allocation counters cover the C++ heap and SQLite's own blocks.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TempFolder.h"
#include "platform/KeyValueStore.h"
#include "platform/SqliteMemory.h"

namespace {

constexpr int KeysPerFrame = 100;

// A mix like the game's: counters, balances and a few texts, every value changing each frame.
void WriteFrame(platform::KeyValueStore& store, const std::vector<std::string>& keys, std::int64_t frame) {
  char text[32] = "miner-";
  for (int i = 0; i < KeysPerFrame; ++i) {
    const std::string& key = keys[static_cast<std::size_t>(i)];
    const std::int64_t value = frame * KeysPerFrame + i;
    if (i % 5 == 4) {
      const auto end = std::to_chars(text + 6, text + sizeof text, value).ptr;
      store.SetString(key, std::string_view(text, static_cast<std::size_t>(end - text)));
    } else if (i % 2 == 0) {
      store.SetInt(key, static_cast<int>(value));
    } else {
      store.SetFloat(key, static_cast<double>(value) * 0.01);
    }
  }
}

void RunFrames(benchmark::State& state, platform::KeyValueStore& store) {
  std::vector<std::string> keys;
  keys.reserve(KeysPerFrame);
  for (int i = 0; i < KeysPerFrame; ++i) keys.push_back("progress.key." + std::to_string(i));
  std::int64_t frame = 1;
  WriteFrame(store, keys, frame++);  // the keys exist from here on: steady state
  store.EndFrame();

  const std::int64_t commitsBefore = store.CommitCount();
  const std::uint64_t allocationsBefore = AllocationCount();
  const std::uint64_t sqliteBefore = platform::SqliteMemory::HeapAllocations();
  for (auto _ : state) {
    WriteFrame(store, keys, frame++);
    if (!store.EndFrame()) {
      state.SkipWithError(store.LastError().c_str());
      break;
    }
  }
  const std::uint64_t allocationsAfter = AllocationCount();
  const std::uint64_t sqliteAfter = platform::SqliteMemory::HeapAllocations();
  state.counters["commits/iter"] =
      benchmark::Counter(static_cast<double>(store.CommitCount() - commitsBefore), benchmark::Counter::kAvgIterations);
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocationsAfter - allocationsBefore), benchmark::Counter::kAvgIterations);
  // SQLite's own blocks come from its pool; a steady commit takes none from the heap.
  state.counters["sqliteHeapAllocs/iter"] =
      benchmark::Counter(static_cast<double>(sqliteAfter - sqliteBefore), benchmark::Counter::kAvgIterations);
}

void BM_StoreFrameFile(benchmark::State& state) {
  TempFolder dir;
  if (dir.path.empty()) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  auto store = platform::KeyValueStore::OpenFile(dir.path / "progress.sqlite3");
  RunFrames(state, *store);
}
BENCHMARK(BM_StoreFrameFile)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameInMemory(benchmark::State& state) {
  auto store = platform::KeyValueStore::InMemory();
  RunFrames(state, *store);
}
BENCHMARK(BM_StoreFrameInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
