// Frame cost of the engine core: idle and ticking components, waiting routines.
#include "AllocationCounter.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Component;
using platform::Engine;

struct Idle : Component {
  static constexpr std::string_view TypeName = "Idle";
};

struct Ticking : Component {
  static constexpr std::string_view TypeName = "Ticking";
  float value = 0;
  void Update() override { value += GetEngine().Time().DeltaTime(); }
};

platform::Routine Waiting(float seconds) {
  for (;;) co_await platform::Seconds{seconds};
}

platform::Routine EveryFrame(int* counter) {
  for (;;) {
    ++*counter;
    co_await platform::NextFrame{};
  }
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// 10,000 idle and 1,000 ticking components: only the ticking ones should cost anything.
void BM_FrameIdleAndTicking(benchmark::State& state) {
  Engine engine;
  const auto idle = static_cast<int>(state.range(0));
  const auto ticking = static_cast<int>(state.range(1));
  for (int i = 0; i < idle; ++i) engine.CreateObject("idle").AddComponent<Idle>();
  for (int i = 0; i < ticking; ++i) engine.CreateObject("ticking").AddComponent<Ticking>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);  // past the first frame's starts
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60);
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameIdleAndTicking)->Args({10000, 1000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting seconds (long waits: the frame only looks at the earliest deadline),
// and 1,000 resumed every frame.
void BM_FrameRoutines(benchmark::State& state) {
  Engine engine;
  int counter = 0;
  for (int i = 0; i < 10000; ++i) engine.Routines().Start(nullptr, Waiting(5.0f + 0.001f * static_cast<float>(i)));
  for (int i = 0; i < state.range(0); ++i) engine.Routines().Start(nullptr, EveryFrame(&counter));
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60);
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameRoutines)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Starting and ending a short routine: frames come from the recycling pool.
void BM_RoutineStartStop(benchmark::State& state) {
  Engine engine;
  int counter = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    auto handle = engine.Routines().Start(nullptr, EveryFrame(&counter));
    engine.Routines().Stop(handle);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RoutineStartStop);

}  // namespace

BENCHMARK_MAIN();
