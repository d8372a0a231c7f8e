// What sound costs the game thread: a steady frame with the catalogue's sources (looping belt,
// positional smelters) through the null and the loopback back end, and a burst of 50 one-shots
// in one frame (a crushed ball's fragments). None of it may allocate.
#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/render/Camera.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using platform::Audio;
using platform::AudioSource;

constexpr int Sources = 22;  // one per sound of the catalogue

std::shared_ptr<platform::AudioClip> Tone(float seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * platform::AudioClip::DefaultSampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 44100));
  return std::make_shared<platform::AudioClip>("Tone", std::move(samples));
}

struct Scene {
  explicit Scene(bool loopback) {
    if (loopback) {
      std::string error;
      auto backend = platform::OpenAlBackend::OpenLoopback(file, error);
      if (!backend) {
        this->error = error;
        return;
      }
      Audio::Of(engine).SetBackend(std::move(backend));
    }
    platform::SceneObject& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>();
    for (int i = 0; i < Sources; ++i) {
      AudioSource& source = engine.CreateObject("Sound").AddComponent<AudioSource>();
      source.SetClip(clip.get());
      source.SetSpatial(i % 4 == 0);
      source.SetMaxDistance(3);
      sources.push_back(&source);
    }
    sources[0]->SetLoop(true);  // the belt's hum
    sources[0]->Play();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  }
  ~Scene() {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  std::filesystem::path file = std::filesystem::temp_directory_path() / "oreworks-audio-bench.wav";
  std::shared_ptr<platform::AudioClip> clip = Tone(0.3f);
  platform::Engine engine;
  std::vector<AudioSource*> sources;
  std::string error;
};

void Report(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t allocations = AllocationCount() - before;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("audio allocates in a steady frame");
}

// A frame with the sources live and a playing, moving, positional one (range: 1 = loopback).
void BM_AudioFrame(benchmark::State& state) {
  Scene scene(state.range(0) == 1);
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  AudioSource& moving = *scene.sources[4];
  moving.SetLoop(true);
  moving.Play();
  float x = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    x = x > 2 ? 0 : x + 0.01f;
    moving.Object().GetTransform().SetPosition({x, 0, 0});
    scene.engine.Frame(1.0f / 60);
  }
  Report(state, before);
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 50 one-shots in one go, on the game thread only (range: 1 = the real OpenAL calls).
void BM_OneShotBurst50(benchmark::State& state) {
  Scene scene(state.range(0) == 1);
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  AudioSource& press = *scene.sources[1];
  press.PlayOneShot(scene.clip.get());  // the pool is made at the first one-shot
  const std::uint64_t before = AllocationCount();
  for (auto _ : state)
    for (int i = 0; i < 50; ++i) press.PlayOneShot(scene.clip.get());
  Report(state, before);
}
BENCHMARK(BM_OneShotBurst50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
