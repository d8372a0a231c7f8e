// The tubes alone, busy: pieces fed into the entrance of a branching graph every few frames,
// carried to the gate of their type, held in the buffers near full and released in batches as a
// smelter would ask, then retired to the pool. What a steady frame costs and asks of the heap.
#include "AllocationCounter.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "runtime/ObjectPool.h"
#include "transport/TubeNode.h"
#include "transport/TubeSettings.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Game::Pieces::Piece;
using Game::Tube::TubeNode;
using platform::Vector3;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int Types = 4;

struct Tubes {
  platform::Engine engine{Config()};
  Game::Tube::TubeSettings settings;
  TubeNode* entrance = nullptr;
  std::array<TubeNode*, Types> lasts{};
  std::array<Piece*, Types> templates{};
  std::vector<Piece*> released;
  int fed = 0;

  static platform::EngineConfig Config() {
    platform::EngineConfig config;
    config.seed = 5;
    return config;
  }

  TubeNode& Node(const std::string& name, Vector3 at, std::vector<TubeNode*> next) {
    platform::SceneObject& object = engine.CreateObject(name);
    object.SetActive(false);
    object.GetTransform().SetPosition(at);
    auto& node = object.AddComponent<TubeNode>();
    node.SetSettings(&settings);
    node.SetNextNodes(std::move(next));
    object.SetActive(true);
    return node;
  }

  // Entrance -> two branches -> a gate and a last node per ore type.
  Tubes() {
    settings.bufferSize = 10;
    settings.piecesSpeedInTube = 6;
    std::array<TubeNode*, Types> gates{};
    for (int t = 0; t < Types; ++t) {
      const float x = -3 + 2 * static_cast<float>(t);
      lasts[t] = &Node("Last " + std::to_string(t), {x, -6, 0}, {});
      lasts[t]->SetCurrentRequiredTypeID(t);
      gates[t] = &Node("Gate " + std::to_string(t), {x, -4, 0}, {lasts[t]});
      gates[t]->AddAllowedPieceTypeID(t);
      platform::SceneObject& ore = engine.CreateTemplate("Ore " + std::to_string(t));
      ore.AddComponent<platform::PhysicsBody>();
      ore.AddComponent<platform::BoxCollider>().SetSize({0.2f, 0.2f, 1});
      templates[t] = &ore.AddComponent<Piece>();
    }
    TubeNode& left = Node("Left", {-2, -2, 0}, {gates[0], gates[1]});
    TubeNode& right = Node("Right", {2, -2, 0}, {gates[2], gates[3]});
    // A branch admits what its gates admit, or a piece sent down the wrong one would stay there.
    for (int t = 0; t < Types; ++t) (t < 2 ? left : right).AddAllowedPieceTypeID(t);
    entrance = &Node("Entrance", {0, 0, 0}, {&left, &right});
    released.reserve(256);
  }

  // One frame of play: a piece in every third frame, batches dropped from buffers near full,
  // dropped pieces retired as a smelter swallows them.
  void Frame(int frame) {
    if (frame % 3 == 0) {
      const int type = (fed++) % Types;
      Piece* piece = Utilities::ObjectPool::PullOrCreate(templates[type]);
      piece->SetTypeID(type);
      piece->SetPosition({0, 1, 0});
      entrance->AddPiece(*piece);
      released.push_back(piece);
    }
    for (TubeNode* last : lasts)
      if (last->CountOfType(last->CurrentRequiredTypeID()) >= 9) last->SetMaxAllowedPieces(4);
    for (std::size_t i = 0; i < released.size();) {
      Piece* piece = released[i];
      const platform::PhysicsBody* body = piece->Body();
      if (body && !body->IsKinematic() && !piece->IsRetiring()) {
        piece->Push();
        released[i] = released.back();
        released.pop_back();
      } else {
        ++i;
      }
    }
    engine.Frame(FrameTime);
  }
};

void BM_BusyTubes(benchmark::State& state) {
  Tubes tubes;
  int frame = 0;
  // Warm up: the pool, the lists and the routine frames reach their working size.
  for (; frame < 60 * 30; ++frame) tubes.Frame(frame);
  std::uint64_t news = 0;
  int held = 0;
  for (auto _ : state) {
    const std::uint64_t before = AllocationCount();
    const auto start = Clock::now();
    tubes.Frame(frame++);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    news += AllocationCount() - before;
    for (TubeNode* last : tubes.lasts) held += last->CurrentPiecesAmount();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(news) / frames;
  state.counters["heldInBuffers"] = static_cast<double>(held) / frames;
  state.counters["fed"] = tubes.fed;
  state.counters["objects"] = static_cast<double>(tubes.engine.GetScene().RootCount());  // flat once the pool is warm
}
BENCHMARK(BM_BusyTubes)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
