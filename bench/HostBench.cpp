// What the host costs the game thread: the input phase's poll when nothing arrived (the break,
// and an external program that stays quiet), which must not allocate, and one round trip
// through an external program that echoes each message back as its answer.
#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/host/BreakHost.h"
#include "platform/host/ExecHost.h"
#include "platform/host/Host.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using platform::Host;

// cat answers a message "GetAndroidMsg KEY" with the very same line: a host that pays at once.
constexpr const char* EchoHost = "/bin/cat";

// An idle poll (range: 0 = the break, 1 = an external program).
void BM_HostPumpIdle(benchmark::State& state) {
  platform::Engine engine;
  Host& host = Host::Of(engine);
  if (state.range(0) == 0)
    host.SetBackend(std::make_unique<platform::BreakHost>());
  else
    host.SetBackend(std::make_unique<platform::ExecHost>(EchoHost));
  if (!host.Present()) return state.SkipWithError(host.StartError().c_str());
  host.Pump();
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) host.Pump();
  const std::uint64_t allocations = AllocationCount() - before;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("the host allocates when nothing arrives");
}
BENCHMARK(BM_HostPumpIdle)->Arg(0)->Arg(1);

// One message out and its answer back, polled until it has come.
void BM_ExecHostRoundTrip(benchmark::State& state) {
  platform::Engine engine;
  Host& host = Host::Of(engine);
  auto backend = std::make_unique<platform::ExecHost>(EchoHost);
  const platform::ExecHost& exec = *backend;
  host.SetBackend(std::move(backend));
  if (!host.Present()) return state.SkipWithError(host.StartError().c_str());
  int answers = 0;
  host.Called.Subscribe([&answers](const platform::HostCall&) { ++answers; });
  for (auto _ : state) {
    const int expected = answers + 1;
    host.Invoke("GetAndroidMsg RewardBoostBtn");
    while (answers < expected) {
      host.Pump();
      if (!exec.Connected()) return state.SkipWithError("the echoing host went away");
    }
  }
}
BENCHMARK(BM_ExecHostRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
