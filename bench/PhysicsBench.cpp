// The planar physics of the engine layer against bare Box2D on the same scene: dynamic boxes
// dropped into a walled container with a floor and left to settle, then one step per iteration;
// and the same boxes on a floor that keeps shaking, so every body stays awake as in play.
#include "AllocationCounter.h"
#include "Box2DAllocationCounter.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <span>
#include <vector>

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::PhysicsBody;
using platform::PhysicsWorld;
using platform::SceneObject;
using platform::Vector3;

constexpr float Dt = 0.02f;
constexpr int SettleSteps = 400;
constexpr float HalfWidth = 20;  // inside of the container
constexpr float BoxSize = 0.5f;
constexpr float Spacing = 0.55f;

struct Wall {
  Vector3 position;
  Vector3 size;
};
constexpr Wall Walls[] = {{{0, -0.5f, 0}, {2 * HalfWidth + 2, 1, 1}},
                          {{-HalfWidth - 0.5f, 30, 0}, {1, 60, 1}},
                          {{HalfWidth + 0.5f, 30, 0}, {1, 60, 1}}};

Vector3 Spot(int i) {
  const int perRow = static_cast<int>((2 * HalfWidth - 1) / Spacing);
  return {-HalfWidth + 0.5f + static_cast<float>(i % perRow) * Spacing + (i / perRow % 2) * 0.1f,
          0.5f + static_cast<float>(i / perRow) * Spacing, 0};
}

void Report(benchmark::State& state, std::uint64_t news, std::uint64_t box2d, int moving) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(news), benchmark::Counter::kAvgIterations);
  state.counters["b2Alloc/iter"] = benchmark::Counter(static_cast<double>(box2d), benchmark::Counter::kAvgIterations);
  state.counters["moving"] = moving;
}

// Dynamic bodies Box2D keeps awake, which are the ones a step works on.
int Awake(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
  return n;
}

// Bodies still moving at all (asleep ones are held still), counted the same way on both sides.
int Moving(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    n += b->GetType() == b2_dynamicBody && b->GetLinearVelocity().LengthSquared() > 0;
  return n;
}

// Bare Box2D, built with the very calls the engine layer makes for the same scene (a body, then
// its collider at the default size, then resized; mass set to 1), so both worlds evolve alike
// to the bit and every step does the same work in Box2D.
b2Fixture* AddBox(b2Body* body, float halfWidth, float halfHeight) {
  b2PolygonShape shape;
  shape.SetAsBox(halfWidth, halfHeight, b2Vec2(0, 0), 0);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1;
  fixture.friction = 0.6f;  // the engine layer's default material
  fixture.filter.maskBits = 0xFFFF;
  return body->CreateFixture(&fixture);
}

void MassOne(b2Body* body) {
  body->ResetMassData();
  b2MassData data;
  body->GetMassData(&data);
  const float arm = b2Dot(data.center, data.center);
  data.I = (data.I - data.mass * arm) * (1 / data.mass) + arm;
  data.mass = 1;
  body->SetMassData(&data);
}

void BuildBare(b2World& world, int count) {
  for (const Wall& w : Walls) {
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    body->SetTransform(b2Vec2(w.position.x, w.position.y), 0);
    body->DestroyFixture(AddBox(body, 0.5f, 0.5f));
    AddBox(body, w.size.x / 2, w.size.y / 2);
  }
  for (int i = 0; i < count; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.enabled = false;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    const Vector3 p = Spot(i);
    body->SetTransform(b2Vec2(p.x, p.y), 0);
    body->SetTransform(b2Vec2(p.x, p.y), 0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
    body->SetEnabled(true);
    body->SetAwake(true);
    b2Fixture* first = AddBox(body, 0.5f, 0.5f);
    MassOne(body);
    body->DestroyFixture(first);
    AddBox(body, BoxSize / 2, BoxSize / 2);
    MassOne(body);
  }
}

void BM_Box2DStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  BuildBare(world, count);
  for (int i = 0; i < SettleSteps; ++i) world.Step(Dt, 8, 3);
  const std::uint64_t news = AllocationCount();
  const std::uint64_t box2d = Box2DAllocationCount();
  for (auto _ : state) world.Step(Dt, 8, 3);
  Report(state, AllocationCount() - news, Box2DAllocationCount() - box2d, Moving(world));
  state.counters["awake"] = Awake(world);
}

// The engine layer: the same scene as components; one engine frame of 0.02 s is one physics
// step (pull moved transforms, the Box2D step, write poses back, dispatch contacts) plus the
// frame's other phases, which have nothing to do here.
void BM_EngineStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  for (const Wall& w : Walls) {
    SceneObject& o = engine.CreateObject("Wall");
    o.GetTransform().SetPosition(w.position);
    o.AddComponent<BoxCollider>().SetSize(w.size);
  }
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(Spot(i));
    o.AddComponent<PhysicsBody>();
    o.AddComponent<BoxCollider>().SetSize({BoxSize, BoxSize, BoxSize});
  }
  for (int i = 0; i < SettleSteps; ++i) engine.Frame(Dt);

  // The bare twin must have reached the very same poses, or the two benchmarks compare different
  // work (a pile is chaotic: one rounding apart and it sleeps at another time).
  b2World bare(b2Vec2(0, -9.81f));
  BuildBare(bare, count);
  for (int i = 0; i < SettleSteps; ++i) bare.Step(Dt, 8, 3);
  std::vector<b2Vec2> barePoses;
  for (const b2Body* b = bare.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) barePoses.push_back(b->GetPosition());
  bool same = barePoses.size() == static_cast<std::size_t>(count);
  for (int i = 0; i < count && same; ++i) {
    // Box2D lists bodies newest first; the scene lists them oldest first, after the walls.
    const Vector3 p = engine.GetScene().Root(std::size(Walls) + static_cast<std::size_t>(i)).GetTransform().Position();
    const b2Vec2 q = barePoses[static_cast<std::size_t>(count - 1 - i)];
    same = p.x == q.x && p.y == q.y;
  }
  state.counters["sameAsBare"] = same ? 1 : 0;

  const std::uint64_t news = AllocationCount();
  const std::uint64_t box2d = Box2DAllocationCount();
  for (auto _ : state) engine.Frame(Dt);
  int moving = 0;
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i)
    if (auto* body = engine.GetScene().Root(i).GetComponent<PhysicsBody>()) moving += body->Velocity().Length() > 0;
  Report(state, AllocationCount() - news, Box2DAllocationCount() - box2d, moving);
  state.counters["awake"] = Awake(physics.Box2DWorld());
  benchmark::DoNotOptimize(physics.BodyCount());
}

// A fixed number of steps, so both sides time the very same stretch of the same simulation.
BENCHMARK(BM_Box2DStep)->Arg(200)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep)->Arg(200)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(1000)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep)->Arg(1000)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(3000)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep)->Arg(3000)->Iterations(60)->Unit(benchmark::kMicrosecond);

// The floor of the shaken scene moves up and down by 0.1 m, a step at a time, for ever: the
// boxes on it keep bouncing, so none is ever put to sleep.
constexpr float ShakeSpeed = 0.5f;
constexpr int ShakeSteps = 10;  // steps each way
b2Vec2 ShakeVelocity(std::int64_t step) { return b2Vec2(0, (step / ShakeSteps) % 2 == 0 ? ShakeSpeed : -ShakeSpeed); }

// The shaken scene's steps after its boxes have fallen; `step` goes on counting.
constexpr int ShakenSettleSteps = 200;

// Bare Box2D: the walls, a kinematic floor, and the boxes as BuildBare makes them.
b2Body* BuildShakenBare(b2World& world, int count) {
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.position = b2Vec2(Walls[0].position.x, Walls[0].position.y);
  b2Body* floor = world.CreateBody(&def);
  AddBox(floor, Walls[0].size.x / 2, Walls[0].size.y / 2);
  for (const Wall& w : std::span(Walls).subspan(1)) {
    b2BodyDef wall;
    wall.position = b2Vec2(w.position.x, w.position.y);
    AddBox(world.CreateBody(&wall), w.size.x / 2, w.size.y / 2);
  }
  for (int i = 0; i < count; ++i) {
    b2BodyDef box;
    box.type = b2_dynamicBody;
    box.angularDamping = 0.05f;
    const Vector3 p = Spot(i);
    box.position = b2Vec2(p.x, p.y);
    b2Body* body = world.CreateBody(&box);
    AddBox(body, BoxSize / 2, BoxSize / 2);
    MassOne(body);
  }
  return floor;
}

void BM_Box2DStepShaken(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  b2Body* floor = BuildShakenBare(world, count);
  std::int64_t step = 0;
  for (; step < ShakenSettleSteps; ++step) {
    floor->SetLinearVelocity(ShakeVelocity(step));
    world.Step(Dt, 8, 3);
  }
  const std::uint64_t news = AllocationCount();
  const std::uint64_t box2d = Box2DAllocationCount();
  for (auto _ : state) {
    floor->SetLinearVelocity(ShakeVelocity(step++));
    world.Step(Dt, 8, 3);
  }
  Report(state, AllocationCount() - news, Box2DAllocationCount() - box2d, Moving(world));
  state.counters["awake"] = Awake(world);
}

// The engine layer on the same shaken scene: the floor a kinematic body given its velocity before
// each frame, as a machine part is moved in play.
void BM_EngineStepShaken(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  SceneObject& floorObject = engine.CreateObject("Floor");
  floorObject.GetTransform().SetPosition(Walls[0].position);
  PhysicsBody& floor = floorObject.AddComponent<PhysicsBody>();
  floor.SetKinematic(true);
  floorObject.AddComponent<BoxCollider>().SetSize(Walls[0].size);
  for (const Wall& w : std::span(Walls).subspan(1)) {
    SceneObject& o = engine.CreateObject("Wall");
    o.GetTransform().SetPosition(w.position);
    o.AddComponent<BoxCollider>().SetSize(w.size);
  }
  for (int i = 0; i < count; ++i) {
    SceneObject& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(Spot(i));
    o.AddComponent<PhysicsBody>();
    o.AddComponent<BoxCollider>().SetSize({BoxSize, BoxSize, BoxSize});
  }
  const auto shake = [&floor](std::int64_t step) {
    const b2Vec2 v = ShakeVelocity(step);
    floor.SetVelocity({v.x, v.y, 0});
  };
  std::int64_t step = 0;
  for (; step < ShakenSettleSteps; ++step) {
    shake(step);
    engine.Frame(Dt);
  }
  const b2World& world = PhysicsWorld::Of(engine).Box2DWorld();
  const std::uint64_t news = AllocationCount();
  const std::uint64_t box2d = Box2DAllocationCount();
  for (auto _ : state) {
    shake(step++);
    engine.Frame(Dt);
  }
  Report(state, AllocationCount() - news, Box2DAllocationCount() - box2d, Moving(world));
  state.counters["awake"] = Awake(world);
}

BENCHMARK(BM_Box2DStepShaken)->Arg(200)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStepShaken)->Arg(200)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStepShaken)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStepShaken)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A pooled piece leaving and re-entering the world (its object deactivated and re-activated),
// beside 1,000 settled boxes; a physics step (not timed) after every eight cycles.
void BM_PoolCycle(benchmark::State& state) {
  Engine engine;
  for (const Wall& w : Walls) {
    SceneObject& o = engine.CreateObject("Wall");
    o.GetTransform().SetPosition(w.position);
    o.AddComponent<BoxCollider>().SetSize(w.size);
  }
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(Spot(i));
    o.AddComponent<PhysicsBody>();
    o.AddComponent<BoxCollider>().SetSize({BoxSize, BoxSize, BoxSize});
  }
  // On a shelf of its own, so coming back does not wake the pile.
  SceneObject& shelf = engine.CreateObject("Shelf");
  shelf.GetTransform().SetPosition({100, 0, 0});
  shelf.AddComponent<BoxCollider>().SetSize({4, 1, 1});
  SceneObject& piece = engine.CreateObject("Piece");
  piece.GetTransform().SetPosition({100, 0.75f, 0});
  piece.AddComponent<PhysicsBody>();
  piece.AddComponent<BoxCollider>().SetSize({BoxSize, BoxSize, BoxSize});
  for (int i = 0; i < SettleSteps; ++i) engine.Frame(Dt);
  const std::uint64_t news = AllocationCount();
  const std::uint64_t box2d = Box2DAllocationCount();
  std::int64_t cycles = 0;
  std::uint64_t stepNews = 0, stepBox2d = 0;
  for (auto _ : state) {
    piece.SetActive(false);
    piece.SetActive(true);
    // Steps come between cycles in play; Box2D clears its list of moved proxies there.
    if (++cycles % 8 == 0) {
      state.PauseTiming();
      const std::uint64_t n = AllocationCount(), b = Box2DAllocationCount();
      engine.Frame(Dt);
      stepNews += AllocationCount() - n;
      stepBox2d += Box2DAllocationCount() - b;
      state.ResumeTiming();
    }
  }
  Report(state, AllocationCount() - news - stepNews, Box2DAllocationCount() - box2d - stepBox2d, 0);
}
BENCHMARK(BM_PoolCycle)->Iterations(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
