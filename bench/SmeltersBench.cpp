// Three smelters melting without pause, fed a piece each every frame and their bars sold as they
// drop: what a frame of busy smelting costs, and what it asks of the heap.
#include "AllocationCounter.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "runtime/CollisionEvent.h"
#include "runtime/ObjectPool.h"
#include "transport/Bar.h"
#include "transport/Smelter.h"
#include "transport/SmeltersSettings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Game::Pieces::Piece;
using Game::Smelters::Bar;
using Game::Smelters::Smelter;

constexpr float FrameTime = 1.0f / 60.0f;

// Without upgrade settings a smelter melts one piece a bar for 1 s; the pieces it is fed meanwhile
// are swallowed, as they are in play when the buffer above it releases its next batch.
struct SmeltingWorld {
  platform::Engine engine{platform::EngineConfig{}};
  Game::Smelters::SmeltersSettings settings;
  Piece* ore = nullptr;
  Bar* bar = nullptr;
  std::vector<Game::CollisionEvent*> tops;

  SmeltingWorld() {
    settings.SetGlow(0.3f, 0.5f, platform::AnimationCurve::Linear(0, 0.5f, 1, 1));
    platform::SceneObject& oreTemplate = engine.CreateTemplate("Ore");
    oreTemplate.AddComponent<platform::PhysicsBody>().SetGravityScale(0);
    oreTemplate.AddComponent<platform::BoxCollider>();
    oreTemplate.AddComponent<platform::MeshRenderer>();
    ore = &oreTemplate.AddComponent<Piece>();
    platform::SceneObject& barTemplate = engine.CreateTemplate("Bar");
    barTemplate.AddComponent<platform::PhysicsBody>().SetGravityScale(0);
    barTemplate.AddComponent<platform::BoxCollider>();
    barTemplate.AddComponent<platform::MeshRenderer>();
    bar = &barTemplate.AddComponent<Bar>();
    for (int i = 0; i < 3; ++i) {
      platform::SceneObject& object = engine.CreateObject("Smelter " + std::to_string(i));
      object.SetActive(false);
      object.GetTransform().SetPosition({3.0f * static_cast<float>(i), 2, 0});
      auto* top = &engine.CreateObject("Top", &object).AddComponent<Game::CollisionEvent>();
      platform::SceneObject& wheel = engine.CreateObject("Wheel", &object);
      auto& glow = engine.CreateObject("Glow", &object).AddComponent<platform::SpriteRenderer>();
      auto& particles = engine.CreateObject("Particles", &object).AddComponent<platform::ParticleEmitter>();
      auto& smelter = object.AddComponent<Smelter>();
      smelter.SetReferences(top, bar, nullptr, nullptr);
      smelter.SetLook(&wheel, &glow, &particles, &settings, Game::Audio::SoundType::SmeltersWork1);
      object.SetActive(true);
      tops.push_back(top);
    }
  }

  void Frame() {
    for (Game::CollisionEvent* top : tops) {
      Piece* piece = Utilities::ObjectPool::PullOrCreate(ore);
      piece->SetInitialHealth(10);
      top->TriggerEnter.Raise(*piece->Object().GetComponent<platform::Collider>());
    }
    engine.Frame(FrameTime);
    // Sold as soon as they drop, as the last belt would.
    for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i)
      if (Bar* dropped = engine.GetScene().Root(i).GetComponent<Bar>(); dropped && !dropped->IsRetiring())
        dropped->Push(true);
  }
};

void BM_BusySmelters(benchmark::State& state) {
  SmeltingWorld world;
  for (int i = 0; i < 3000; ++i) world.Frame();  // every pool and list at its steady size
  std::uint64_t news = 0;
  for (auto _ : state) {
    const std::uint64_t before = AllocationCount();
    world.Frame();
    news += AllocationCount() - before;
  }
  state.counters["allocs/frame"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BusySmelters)->Iterations(60 * 30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
