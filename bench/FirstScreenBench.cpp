// The real first screen, headless as `oreworks --headless` runs it (real assets, the progress in
// a real store file, null renderer): how fast game time passes, what a game frame costs beside a
// bare Box2D step of the very same bodies on a busy screen, and what a steady frame asks of the
// heap.
#include "AllocationCounter.h"
#include "Box2DAllocationCounter.h"
#include "TempFolder.h"
#include "app/GameView.h"
#include "app/ProgressFiles.h"
#include "core/GameData.h"
#include "core/MoneyManager.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "pieces/PiecesController.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/SqliteMemory.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarRotation.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/ParticleEmitter.h"
#include "progression/BonusParticlesController.h"
#include "progression/BonusView.h"
#include "progression/BoosterDialog.h"
#include "progression/BoostersSettings.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "runtime/ObjectPool.h"
#include "scene/GameScene.h"
#include "screens/TouchArea.h"
#include "transport/Conveyor.h"
#include "transport/TubeNode.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

// Under callgrind the compared frames and steps are counted in instructions; elsewhere the
// requests cost nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Game::Pieces::Piece;
using platform::Engine;
using platform::PhysicsWorld;
using platform::Vector3;

const std::filesystem::path Assets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
constexpr float FrameTime = 1.0f / 60.0f;  // what the headless runner uses
constexpr float StepTime = platform::Clock::FixedDeltaTime;
constexpr std::uint64_t Seed = 11;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The game as the headless program assembles it: its progress in a store file of its own, a
// view that draws nothing, the sprites read at token size, then the scene.
struct FirstScreen {
  TempFolder folder;
  Engine engine;
  std::string note;
  app::GameView view;
  double loadSeconds = 0;

  // unlocked: a game with the second screen bought, so the belt feeds the tubes and smelters.
  explicit FirstScreen(bool unlocked = false) : engine(Config(folder)), view(engine, false, false, {}, {}, note) {
    if (unlocked) engine.Store().SetInt("SmeltersUnlock", 1);
    const auto start = Clock::now();
    view.LoadSprites(Assets);
    scene::GameScene::Load(engine, Assets);
    view.OpenFont(Assets, "");
    loadSeconds = Seconds(Clock::now() - start);
  }
  static platform::EngineConfig Config(const TempFolder& folder) {
    if (folder.path.empty()) throw std::runtime_error("no temporary folder for the progress");
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(app::ProgressFiles(folder.path).StoreFile());
    config.seed = Seed;
    return config;
  }
  const b2World& Box2D() { return PhysicsWorld::Of(engine).Box2DWorld(); }
  void Run(double seconds, float dt = FrameTime) {
    const double end = engine.Time().Time() + seconds - 1e-9;
    while (engine.Time().Time() < end) engine.Frame(dt);
  }
};

// Dynamic bodies in play: the pool's pieces keep their bodies, taken out of the world.
int DynamicBodies(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    n += b->GetType() == b2_dynamicBody && b->IsEnabled();
  return n;
}

int AwakeBodies(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    n += b->GetType() == b2_dynamicBody && b->IsEnabled() && b->IsAwake();
  return n;
}

// Heap use across engine frames only, so what the benchmark itself does between frames is not
// charged to the game: operator new, Box2D's own and SQLite's own (the store's commit).
struct HeapCount {
  std::uint64_t news = 0;
  std::uint64_t box2d = 0;
  std::uint64_t sqlite = 0;
  std::uint64_t frames = 0;
  template <typename F>
  void Around(F&& f) {
    const std::uint64_t n = AllocationCount(), b = Box2DAllocationCount();
    const std::uint64_t q = platform::SqliteMemory::HeapAllocations();
    f();
    news += AllocationCount() - n;
    box2d += Box2DAllocationCount() - b;
    sqlite += platform::SqliteMemory::HeapAllocations() - q;
    ++frames;
  }
  void Report(benchmark::State& state) const {
    const double f = static_cast<double>(std::max<std::uint64_t>(frames, 1));
    state.counters["allocs/frame"] = static_cast<double>(news) / f;
    state.counters["b2Alloc/frame"] = static_cast<double>(box2d) / f;
    state.counters["sqliteAlloc/frame"] = static_cast<double>(sqlite) / f;
    state.counters["heap/frame"] = static_cast<double>(news + box2d + sqlite) / f;
  }
};

// ---- Game seconds per wall second ---------------------------------------------------------

// From an empty store: loading, then the first minute of play (ore starts falling, the belt
// fills, the pool grows).
void BM_FirstMinute(benchmark::State& state) {
  for (auto _ : state) {
    FirstScreen game;
    HeapCount heap;
    const auto start = Clock::now();
    for (int frame = 0; frame < 60 * 60; ++frame) heap.Around([&] { game.engine.Frame(FrameTime); });
    const double wall = Seconds(Clock::now() - start);
    state.SetIterationTime(wall);
    state.counters["gameSecondsPerSecond"] = 60 / wall;
    state.counters["loadMs"] = game.loadSeconds * 1e3;
    state.counters["pieces"] = DynamicBodies(game.Box2D());
    heap.Report(state);
  }
}
BENCHMARK(BM_FirstMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Steady flow: the minute after the first one. One iteration is one frame.
void BM_SteadyFlow(benchmark::State& state) {
  FirstScreen game;
  game.Run(60);
  const std::int64_t strikesBefore = Game::PlayCounters::Of(game.engine).strikes;
  const std::int64_t commitsBefore = game.engine.Store().CommitCount();
  HeapCount heap;
  double wall = 0;
  std::int64_t pieces = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    heap.Around([&] { game.engine.Frame(FrameTime); });
    const double t = Seconds(Clock::now() - start);
    wall += t;
    state.SetIterationTime(t);
    pieces += DynamicBodies(game.Box2D());
  }
  state.counters["gameSecondsPerSecond"] = static_cast<double>(state.iterations()) * FrameTime / wall;
  state.counters["pieces"] = static_cast<double>(pieces) / static_cast<double>(state.iterations());
  state.counters["strikes/min"] = static_cast<double>(Game::PlayCounters::Of(game.engine).strikes - strikesBefore) /
                                  (static_cast<double>(state.iterations()) * FrameTime / 60);
  // The heap counts cover the store's commits: these are how many frames had one.
  state.counters["commits/frame"] =
      static_cast<double>(game.engine.Store().CommitCount() - commitsBefore) / static_cast<double>(state.iterations());
  heap.Report(state);
}
BENCHMARK(BM_SteadyFlow)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same steady minute with boosters bought at its start: with the income booster alone the
// machines run as before, so any heap use beside BM_SteadyFlow is the boosters' own (a badge and
// a row counting down); with the speed booster too, the faster flow adds its own.
void BM_SteadyFlowWithBoosters(benchmark::State& state) {
  const bool withSpeed = state.range(0) != 0;
  FirstScreen game;
  game.Run(60);
  GameData::SetMoney(1e6f, MoneyType::Money, false);
  GameData::SetMoney(1e3f, MoneyType::Gem, false);
  auto& boosters = platform::SettingsStore::Of(game.engine).Get<Settings::UI::Tabs::BoostersSettings>();
  int started = 0;
  for (auto& booster : boosters.BoostersMoney()) {
    if (!booster->IsPurchasable()) continue;
    if (!withSpeed && booster->BoosterType() == Game::BoosterType::GameSpeed) continue;
    booster->OnButtonClick();
    ++started;
  }
  game.Run(1);  // the badges have faded in
  HeapCount heap;
  double wall = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    heap.Around([&] { game.engine.Frame(FrameTime); });
    const double t = Seconds(Clock::now() - start);
    wall += t;
    state.SetIterationTime(t);
  }
  state.counters["boosters"] = started;
  state.counters["gameSecondsPerSecond"] = static_cast<double>(state.iterations()) * FrameTime / wall;
  heap.Report(state);
}
BENCHMARK(BM_SteadyFlowWithBoosters)->Arg(0)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFlowWithBoosters)->Arg(1)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same minute with the player tapping the play area six times a second, which keeps the
// boost meter near full: the strike rate beside the untapped one, and the heap, taps included.
void BM_SteadyFlowTapped(benchmark::State& state) {
  FirstScreen game;
  game.Run(60);
  auto* touchArea = game.engine.GetScene().FindObjectOfType<Game::GameScreen::TouchArea>();
  auto& counters = Game::PlayCounters::Of(game.engine);
  const std::int64_t strikesBefore = counters.strikes;
  HeapCount heap;
  double wall = 0;
  std::int64_t frame = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    heap.Around([&] {
      if (touchArea && frame++ % 10 == 0) touchArea->SimulateClick();
      game.engine.Frame(FrameTime);
    });
    const double t = Seconds(Clock::now() - start);
    wall += t;
    state.SetIterationTime(t);
  }
  const double minutes = static_cast<double>(state.iterations()) * FrameTime / 60;
  state.counters["gameSecondsPerSecond"] = static_cast<double>(state.iterations()) * FrameTime / wall;
  state.counters["strikes/min"] = static_cast<double>(counters.strikes - strikesBefore) / minutes;
  heap.Report(state);
}
BENCHMARK(BM_SteadyFlowTapped)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- A busy screen against bare Box2D -------------------------------------------------------

// Smallest pieces of every ore type, handed out by the pool from their real templates and set
// up as the breaker sets up the smallest fragments of a struck ball, dropped into the open space
// above the funnel. They slide down the funnel, through the press and out under its guards onto
// the belt, which carries them to their sale; the spawner and the press go on as ever.
class Feeder {
 public:
  explicit Feeder(FirstScreen& game) : game(game) {
    Engine& engine = game.engine;
    const auto& settings = platform::SettingsStore::Of(engine);
    const auto* upgrades = settings.Find<Settings::UI::Tabs::UpgradeSettings>();
    if (!upgrades) return;
    library = settings.Find<platform::MaterialLibrary>();
    money = engine.GetScene().FindObjectOfType<Game::MoneyManager>();
    belt = engine.GetScene().FindObjectOfType<Conveyor>();
    centre = engine.GetScene().Find("Screen 1")->GetTransform().Position();
    for (const auto& item : upgrades->PiecesUpgrades()) {
      auto* type = dynamic_cast<UI::ListItems::Upgrades::Piece::PieceListItem*>(item.get());
      Piece* ball = type && type->Piece().Get() ? type->Piece().Get()->GetComponent<Piece>() : nullptr;
      if (!ball) continue;
      std::vector<Piece*> below;
      ball->GetChildren(below);
      for (Piece* p : below)
        if (!p->IsBreakable()) kinds.push_back({p, type});
    }
  }

  // Adds pieces at free places until `target` pieces are in play or this round's places run out.
  // Places are found before any piece is placed: a placed piece enters the world at once, and its
  // margin would shut the neighbouring cells, which are wide enough for both.
  void TopUp(int target) {
    if (kinds.empty()) return;
    const b2World& world = game.Box2D();
    const int missing = target - DynamicBodies(world);
    places.clear();
    for (int row = 0; row < Rows && static_cast<int>(places.size()) < missing; ++row)
      for (int column = 0; column < Columns && static_cast<int>(places.size()) < missing; ++column) {
        const float jitter = static_cast<float>((row * 7 + column * 3) % 5 - 2) * 0.01f;
        const Vector3 at{centre.x + Left + (static_cast<float>(column) + 0.5f) * Cell + jitter,
                         centre.y + Bottom + (static_cast<float>(row) + 0.5f) * Cell, centre.z};
        if (Free(world, at.x, at.y)) places.push_back(at);
      }
    for (const Vector3& at : places) Add(kinds[next++ % kinds.size()], at);
  }

 private:
  struct Kind {
    Piece* piece;
    UI::ListItems::Upgrades::Piece::PieceListItem* type;
  };
  // From the top of the funnel's plates to below the top of the side walls; cells wider than any
  // smallest piece.
  static constexpr float Cell = 0.45f;
  static constexpr float Left = -4.05f;
  static constexpr float Bottom = 5.0f;
  static constexpr int Columns = 18;
  static constexpr int Rows = 18;

  struct Overlap final : b2QueryCallback {
    bool hit = false;
    bool ReportFixture(b2Fixture* fixture) override {
      if (fixture->IsSensor()) return true;
      hit = true;
      return false;
    }
  };
  static bool Free(const b2World& world, float x, float y) {
    Overlap overlap;
    b2AABB box;
    box.lowerBound = b2Vec2(x - Cell / 2, y - Cell / 2);
    box.upperBound = b2Vec2(x + Cell / 2, y + Cell / 2);
    world.QueryAABB(&overlap, box);
    return !overlap.hit;
  }

  void Add(const Kind& kind, Vector3 at) {
    Piece* piece = Utilities::ObjectPool::PullOrCreate(kind.piece);
    if (money) money->Subscribe(*piece);
    piece->SmallestPieceTouchedConveyorPiece.Subscribe([b = platform::Handle<Conveyor>(belt)](Piece& p) {
      if (Conveyor* c = b.Get()) c->OnSmallestPieceTouchedConveyorPiece(&p);
    });
    piece->SetRare(false);
    piece->SetTypeID(kind.type->TypeID());
    piece->SetHealthMultiplier(kind.piece->HealthMultiplier());
    piece->SetParent(kind.piece->Parent());
    const platform::Material* material = library ? library->Find(kind.type->PieceMaterial()) : nullptr;
    piece->SetMaterial(material ? *material : kind.piece->GetMaterial());
    piece->SetMoneyType(kind.type->MoneyType());
    if (platform::PhysicsBody* body = piece->Body()) body->SetVelocity({});
    piece->SetPosition(at);
    const float turn = static_cast<float>(next % 12) * std::numbers::pi_v<float> / 6;
    piece->SetRotation(piece->Rotation() * platform::AboutZ(turn));
    piece->SetCost(kind.type->CurrentLevelUpgrade().Value() * kind.piece->HealthMultiplier());
    piece->SetInitialHealth(piece->Cost());
    piece->SetHealth(0);
    piece->Object().SetTag(std::string(Piece::SmallestPiecesTag));
    if (const int layer = Piece::SmallestPiecesLayer(); layer >= 0) piece->Object().SetLayer(layer);
  }

  FirstScreen& game;
  const platform::MaterialLibrary* library = nullptr;
  Game::MoneyManager* money = nullptr;
  Conveyor* belt = nullptr;
  Vector3 centre;
  std::vector<Kind> kinds;
  std::vector<Vector3> places;
  std::size_t next = 0;
};

// A copy of one body in a bare Box2D world, as it is now: fixtures in the same order, the same
// shapes, filters, materials, mass, damping, sleep state and velocities.
b2Body* CopyBody(const b2Body& b, b2World& to) {
  b2BodyDef def;
  def.type = b.GetType();
  def.position = b.GetPosition();
  def.angle = b.GetAngle();
  def.linearVelocity = b.GetLinearVelocity();
  def.angularVelocity = b.GetAngularVelocity();
  def.linearDamping = b.GetLinearDamping();
  def.angularDamping = b.GetAngularDamping();
  def.allowSleep = b.IsSleepingAllowed();
  def.awake = b.IsAwake();
  def.fixedRotation = b.IsFixedRotation();
  def.bullet = b.IsBullet();
  def.enabled = b.IsEnabled();
  def.gravityScale = b.GetGravityScale();
  b2Body* copy = to.CreateBody(&def);
  // Box2D puts each new fixture at the head of its list: copying from the tail keeps the order.
  std::vector<const b2Fixture*> fixtures;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
  for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
    b2FixtureDef fixture;
    fixture.shape = (*f)->GetShape();
    fixture.friction = (*f)->GetFriction();
    fixture.restitution = (*f)->GetRestitution();
    fixture.restitutionThreshold = (*f)->GetRestitutionThreshold();
    fixture.density = (*f)->GetDensity();
    fixture.isSensor = (*f)->IsSensor();
    fixture.filter = (*f)->GetFilterData();
    copy->CreateFixture(&fixture);
  }
  if (def.type == b2_dynamicBody) {
    b2MassData mass;
    b.GetMassData(&mass);
    copy->SetMassData(&mass);
  }
  return copy;
}

// The engine's body behind a Box2D body, through its first collider; null for a body without one.
const platform::PhysicsBody* EngineBody(const b2Body& b) {
  const b2Fixture* f = b.GetFixtureList();
  const auto* collider =
      f ? reinterpret_cast<const platform::Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
  return collider ? collider->AttachedBody() : nullptr;
}

// What callgrind counts, each in a function of its own so that the two counts come apart: the
// game's frame and the twin's step. Never inlined (a clone keeps the name in callgrind's listing).
[[gnu::noinline]] void ComparedGameFrame(Engine& engine) { engine.Frame(FrameTime); }
[[gnu::noinline]] void ComparedTwinStep(b2World& world) {
  world.Step(StepTime, PhysicsWorld::VelocityIterations, PhysicsWorld::PositionIterations);
}

// The bare twin of the game's world over one stretch of frames, stepped right after each game
// frame as often as that frame stepped the game's world: same gravity and solver switches, every
// body copied in the game's order, and no listener (contacts are Box2D's business alone). Between
// steps it follows what the game does outside Box2D's step, so that Box2D does the same work on
// either side: bodies the game adds are copied in, bodies it takes out or puts back (the pool's
// pieces) are taken out or put back where the game put them, the press's kinematic parts get the
// velocity that takes them to the pose the game's steps left them in, and the bodies the belt
// carries now get the belt's speed sideways.
class BareTwin {
 public:
  void Copy(const b2World& game) {
    world.reset();
    world.emplace(game.GetGravity());
    world->SetAllowSleeping(game.GetAllowSleeping());
    world->SetWarmStarting(game.GetWarmStarting());
    world->SetContinuousPhysics(game.GetContinuousPhysics());
    world->SetSubStepping(game.GetSubStepping());
    twins.clear();
    // Box2D puts each new body at the head of its list: copying from the tail keeps the order the
    // solver meets them in.
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (auto b = bodies.rbegin(); b != bodies.rend(); ++b) Add(**b);
  }
  // After a game frame that took `steps` physics steps: takes them too. When `compared`, returns
  // the seconds spent in them, adds what they asked of Box2D's heap and has callgrind count them.
  double Follow(const b2World& game, const Conveyor* belt, int steps, bool compared, std::uint64_t& box2dHeap) {
    Match(game);
    if (steps <= 0) return 0;
    const float span = static_cast<float>(steps) * StepTime;
    carried.clear();
    for (Twin& t : twins) {
      if (!t.present) continue;
      if (t.original->GetType() == b2_kinematicBody) {
        const Pose to{t.original->GetPosition(), t.original->GetAngle()};
        t.copy->SetLinearVelocity((1 / span) * (to.position - t.pose.position));
        t.copy->SetAngularVelocity((to.angle - t.pose.angle) / span);
        t.pose = to;
      } else if (belt && t.body && belt->Carries(*t.body)) {
        carried.push_back(t.copy);
      }
    }
    const float speed = belt ? belt->AppliedSpeed() : 0;
    double seconds = 0;
    for (int s = 0; s < steps; ++s) {
      for (b2Body* b : carried) b->SetLinearVelocity(b2Vec2(speed, b->GetLinearVelocity().y));
      const std::uint64_t heap = Box2DAllocationCount();
      const auto start = Clock::now();
      if (compared) CALLGRIND_TOGGLE_COLLECT;
      ComparedTwinStep(*world);
      if (compared) CALLGRIND_TOGGLE_COLLECT;
      const double t = Seconds(Clock::now() - start);
      if (compared) {
        seconds += t;
        box2dHeap += Box2DAllocationCount() - heap;
      }
    }
    return seconds;
  }
  int Awake() const { return world ? AwakeBodies(*world) : 0; }

 private:
  struct Pose {
    b2Vec2 position;
    float angle;
  };
  struct Twin {
    const b2Body* original;
    const b2Fixture* fixture;  // the original's first, which tells a new body at a reused address
    const platform::PhysicsBody* body;
    b2Body* copy;
    Pose pose;            // of a kinematic copy, where it is now
    bool present = true;  // the original is still in the game's world
  };

  void Add(const b2Body& b) {
    twins.push_back({&b, b.GetFixtureList(), EngineBody(b), CopyBody(b, *world), {b.GetPosition(), b.GetAngle()}});
  }

  // What the game did since the last step, outside Box2D: bodies made, destroyed, taken out of
  // the world or put back.
  void Match(const b2World& game) {
    seen.clear();
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext()) seen.push_back(b);
    std::sort(seen.begin(), seen.end());
    for (Twin& t : twins) {
      if (!t.present) continue;
      const bool same = std::binary_search(seen.begin(), seen.end(), t.original) &&
                        t.original->GetFixtureList() == t.fixture && EngineBody(*t.original) == t.body;
      if (!same) {
        t.present = false;
        t.copy->SetEnabled(false);
      } else if (t.original->IsEnabled() != t.copy->IsEnabled()) {
        if (t.original->IsEnabled()) {
          t.copy->SetTransform(t.original->GetPosition(), t.original->GetAngle());
          t.copy->SetLinearVelocity(t.original->GetLinearVelocity());
          t.copy->SetAngularVelocity(t.original->GetAngularVelocity());
        }
        t.copy->SetEnabled(t.original->IsEnabled());
      }
    }
    known.clear();
    for (const Twin& t : twins)
      if (t.present) known.push_back(t.original);
    std::sort(known.begin(), known.end());
    fresh.clear();
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext())
      if (!std::binary_search(known.begin(), known.end(), b)) fresh.push_back(b);
    for (auto b = fresh.rbegin(); b != fresh.rend(); ++b) Add(**b);
  }

  std::optional<b2World> world;
  std::vector<Twin> twins;
  std::vector<b2Body*> carried;
  std::vector<const b2Body*> seen, known, fresh;
};

// One iteration is one engine frame of 1/60 s, as the game runs them: five frames in six take a
// physics step. Right after each frame the bare twin takes the same steps, so frame and step
// alternate on the same machine state (caches, clock speed, neighbours' load). Every SyncEvery
// frames the screen is topped up to the target and copied into a fresh bare world. The first
// steps after a copy find every contact anew and start without warm impulses, so neither side's
// first Untimed frames of a stretch count towards the comparison.
constexpr int SyncEvery = 30;
constexpr int Untimed = 3;

// Instructions vary far less than time: under valgrind, which runs some fifty times slower, a
// fifth of the frames does.
benchmark::IterationCount BusyFrames(benchmark::IterationCount frames) {
  return RUNNING_ON_VALGRIND ? std::max<benchmark::IterationCount>(frames / 5, SyncEvery) : frames;
}

// Starts the money bonus as a player takes it: offered, tapped, taken plainly.
bool TakeMoneyBonus(FirstScreen& game) {
  auto* view = game.engine.GetScene().FindObjectOfType<UI::BonusView>();
  if (!view) return false;
  // The speed boost is tried first; a first draw of 0.7 passes it by and 0 takes the money.
  view->SetRandomSource([n = 0]() mutable { return n++ % 2 == 0 ? 0.7f : 0.0f; });
  view->Roll();
  game.Run(0.5);
  view->SimulateClick();
  if (UI::BoosterDialog* dialog = view->Dialog()) dialog->SimulateClick(false);
  return view->CurrentState() == UI::BonusView::State::Running;
}

// The money bonus on its own: the spawner switched off and the screen emptied by the belt, so
// the frames hold only the falling coins, the countdown on the button and the idle machines.
// One iteration is one frame.
void BM_MoneyBonusRain(benchmark::State& state) {
  FirstScreen game;
  game.Run(5);
  if (auto* pieces = game.engine.GetScene().FindObjectOfType<Game::Pieces::PiecesController>())
    pieces->SetEnabled(false);
  game.Run(30);
  if (!TakeMoneyBonus(game)) {
    state.SkipWithError("the money bonus did not start");
    return;
  }
  game.Run(5);  // the rain is falling at its full rate
  HeapCount heap;
  for (auto _ : state) heap.Around([&] { game.engine.Frame(FrameTime); });
  const auto* view = game.engine.GetScene().FindObjectOfType<UI::BonusView>();
  state.counters["bonusRunning"] = view && view->CurrentState() == UI::BonusView::State::Running;
  const auto* rain = game.engine.GetScene().FindObjectOfType<UI::BonusParticlesController>();
  state.counters["coins"] =
      rain && rain->MoneyBonusParticleSystem() ? rain->MoneyBonusParticleSystem()->ParticleCount() : 0;
  heap.Report(state);
}
BENCHMARK(BM_MoneyBonusRain)->Iterations(60 * 40)->Unit(benchmark::kMicrosecond);

// Arguments: the pieces to keep in play (the pool's pieces out of the world do not count); 1 when the second screen is
// bought (the first belt's pieces then travel the tubes to the smelters, whose bars ride the last belt); 1 when a money
// bonus runs throughout, its coins raining from the pool.
void BM_BusyFrame(benchmark::State& state) {
  const int target = static_cast<int>(state.range(0));
  FirstScreen game(state.range(1) == 1);
  game.Run(20);  // the flow is going: balls on the funnel, fragments on the belt
  const bool moneyBonus = state.range(2) == 1;
  if (moneyBonus && !TakeMoneyBonus(game)) {
    state.SkipWithError("the money bonus did not start");
    return;
  }
  Feeder feeder(game);
  // Fill in rounds, each falling clear of the drop area before the next, then let it flow.
  for (int round = 0; round < 40 && DynamicBodies(game.Box2D()) < target * 95 / 100; ++round) {
    feeder.TopUp(target);
    game.Run(0.5);
  }
  for (int i = 0; i < 300; ++i) {
    if (i % SyncEvery == 0) feeder.TopUp(target);
    game.engine.Frame(FrameTime);
  }

  const b2World& world = game.Box2D();
  const Conveyor* belt = game.engine.GetScene().FindObjectOfType<Conveyor>();
  const platform::Clock& clock = game.engine.Time();
  HeapCount heap;
  BareTwin bare;
  std::uint64_t bareHeap = 0;
  double frames = 0, steps = 0, ownSteps = 0;  // seconds, over the compared frames
  double piecesSum = 0, awakeSum = 0, bareAwakeSum = 0;
  std::int64_t comparedFrames = 0, comparedSteps = 0, position = 0;
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    if (position % SyncEvery == 0) {
      feeder.TopUp(target);
      bare.Copy(world);
    }
    const bool compared = position % SyncEvery >= Untimed;
    const std::int64_t stepsBefore = clock.PhysicsStepCount();
    const auto start = Clock::now();
    heap.Around([&] {
      if (compared) CALLGRIND_TOGGLE_COLLECT;
      ComparedGameFrame(game.engine);
      if (compared) CALLGRIND_TOGGLE_COLLECT;
    });
    const double t = Seconds(Clock::now() - start);
    state.SetIterationTime(t);
    const int taken = static_cast<int>(clock.PhysicsStepCount() - stepsBefore);
    const double twin = bare.Follow(world, belt, taken, compared, bareHeap);
    if (compared) {
      frames += t;
      steps += twin;
      // Box2D's profile holds the frame's last step.
      ownSteps += taken * world.GetProfile().step / 1e3;
      ++comparedFrames;
      comparedSteps += taken;
    }
    piecesSum += DynamicBodies(world);
    awakeSum += AwakeBodies(world);
    bareAwakeSum += bare.Awake();
    ++position;
  }
  CALLGRIND_STOP_INSTRUMENTATION;

  const double n = static_cast<double>(std::max<std::int64_t>(comparedFrames, 1));
  const double m = static_cast<double>(std::max<std::int64_t>(comparedSteps, 1));
  const double iterations = static_cast<double>(std::max<std::int64_t>(position, 1));
  // Both sides over the same stretch of game time: the frames' seconds against the same steps'.
  state.counters["frames"] = static_cast<double>(comparedFrames);
  state.counters["steps"] = static_cast<double>(comparedSteps);
  state.counters["steps/frame"] = static_cast<double>(comparedSteps) / n;
  state.counters["frameUs"] = frames / n * 1e6;
  state.counters["bareStepUs"] = steps / m * 1e6;
  state.counters["frame/bare"] = steps > 0 ? frames / steps : 0;
  // Box2D's own clock on the game's world: the step inside the frame, on the very same state.
  state.counters["ownStepUs"] = ownSteps / m * 1e6;
  state.counters["frame/ownStep"] = ownSteps > 0 ? frames / ownSteps : 0;
  state.counters["bareB2Alloc/step"] = static_cast<double>(bareHeap) / m;
  state.counters["pieces"] = piecesSum / iterations;
  state.counters["awake"] = awakeSum / iterations;
  state.counters["bareAwake"] = bareAwakeSum / iterations;
  // In the tubes, and the fullest buffer against its capacity, at the end.
  std::vector<Game::Tube::TubeNode*> nodes;
  for (std::size_t i = 0; i < game.engine.GetScene().RootCount(); ++i)
    game.engine.GetScene().Root(i).GetComponentsInChildren(nodes);
  int inTubes = 0, fullest = 0;
  for (const Game::Tube::TubeNode* node : nodes) {
    inTubes += node->CurrentPiecesAmount();
    if (node->IsLast()) fullest = std::max(fullest, node->CurrentPiecesAmount());
  }
  state.counters["inTubes"] = inTubes;
  state.counters["fullestBuffer"] = fullest;
  if (moneyBonus) {
    const auto* view = game.engine.GetScene().FindObjectOfType<UI::BonusView>();
    state.counters["bonusRunning"] = view && view->CurrentState() == UI::BonusView::State::Running;
  }
  heap.Report(state);
}
// From normal play (0: the feeder adds nothing; some 16 pieces are in play) to more than the
// screen holds: some 640 smallest pieces piled from the belt to the top of its side walls.
BENCHMARK(BM_BusyFrame)->Args({0, 0, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({30, 0, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({40, 0, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({200, 0, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({300, 0, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({730, 0, 0})->Iterations(BusyFrames(300))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({200, 1, 0})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyFrame)->Args({200, 0, 1})->Iterations(BusyFrames(600))->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
