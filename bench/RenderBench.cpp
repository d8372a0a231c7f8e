// Frame cost of the renderer: an empty frame and 1,000 sprites through the software backend,
// and the 1,000 sprites through the null backend (which should cost nothing).
#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace platform;

std::filesystem::path WriteSprite() {
  // One fixed name in the temp directory, so each call overwrites the same file and runs do not
  // pile up copies.
  const auto file = std::filesystem::temp_directory_path() / "oreworks_bench_ball.svg";
  // The stream is a temporary that closes at the end of this statement, so the whole SVG is
  // written out before the path is returned and loaded.
  std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                      << R"(<circle cx="32" cy="32" r="30" fill="#c08040" stroke="#603010" stroke-width="4"/></svg>)";
  return file;
}

// `count` balls spread over the view on two layers with mixed orders and depths.
void Populate(Engine& engine, int count) {
  SceneObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>().SetOrthographicSize(8);
  RenderWorld::Of(engine).Layers().Set({"Default", "Top"});
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.CreateObject("Ball");
    // Forty balls to a row: x runs from -4.4 to 4.18, and 1,000 balls fill 25 rows, with y from
    // -7.5 to 6.9. Ball 85 is column 5 of row 2, at (-3.3, -6.3).
    const float x = static_cast<float>(i % 40) * 0.22f - 4.4f;
    const float y = static_cast<float>(i / 40) * 0.6f - 7.5f;
    // Depth, order and layer cycle with periods 7, 5 and 3, which share no factor, so a
    // combination repeats only after 105 balls and neighbours in creation order differ in depth
    // and order.
    o.GetTransform().SetPosition({x, y, static_cast<float>(i % 7)});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite("ball");
    s.SetSize({0.5f, 0.5f});
    s.SetOrderInLayer(i % 5);
    if (i % 3 == 0) s.SetSortingLayer("Top");
  }
}

// `before` must be read right ahead of the timed loop. The difference is divided by the
// iterations: 300 allocations over 100 frames show as 3.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void Run(benchmark::State& state, RenderBackend& backend) {
  Engine engine;
  SpriteAtlas atlas(backend);
  atlas.Load("ball", WriteSprite());
  RenderWorld::Of(engine).SetSprites(&atlas);
  Renderer renderer(engine, backend);
  // With a range of 0 the camera, layers and atlas are still set up, so the empty frame differs
  // only in its sprites.
  Populate(engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);  // past the first frame's starts and buffer growth
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60);
  ReportAllocations(state, before);
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
}

void BM_FrameSpritesSoftware(benchmark::State& state) {
  SoftwareBackend backend({540, 960});
  Run(state, backend);
}
BENCHMARK(BM_FrameSpritesSoftware)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FrameSpritesNull(benchmark::State& state) {
  NullBackend backend;
  Run(state, backend);
}
BENCHMARK(BM_FrameSpritesNull)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
