/*
 * Checks which colliders meet and what their objects are told about it. The layer tests configure
 * or read the collision table and then drop boxes to see that the simulation obeys it. The contact
 * tests attach Listener components, which record each callback and can run an action inside it,
 * such as moving or destroying the objects involved. Contacts are gathered during PhysicsStep and
 * delivered by DispatchContacts afterwards; one test calls the two by hand to look between them,
 * the others let the TestWorld run both.
 */
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "runtime/CollisionEvent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::TestWorld;

constexpr float Step = Clock::FixedDeltaTime;

// Records the contact callbacks of its object; optional actions run inside them.
class Listener : public Component {
 public:
  static constexpr std::string_view TypeName = "Listener";

  // One callback as it was received. The collider is kept as a bare address for comparison and may
  // outlive its object, so it must not be dereferenced later. worldInStep is sampled during the
  // callback, because by the time a test looks the step is over anyway.
  struct Heard {
    std::string what;
    Collider* other;
    bool worldInStep;
  };
  std::vector<Heard> heard;
  // Left empty these do nothing, so a Listener without actions is a pure recorder. Exits have no
  // hook.
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onEnter;

  // Each comparison adds 0 or 1, so an unknown kind simply counts as 0.
  int Count(std::string_view what) const {
    int n = 0;
    for (const auto& h : heard) n += h.what == what;
    return n;
  }

  // The record is made before the action runs, since the action may destroy or deactivate this
  // very object.
  void OnCollisionEnter(const Collision& collision) override {
    heard.push_back({"collision", &collision.OtherCollider(), PhysicsWorld::Of(GetEngine()).InStep()});
    if (onCollision) onCollision(collision);
  }
  void OnTriggerEnter(Collider& other) override {
    heard.push_back({"enter", &other, PhysicsWorld::Of(GetEngine()).InStep()});
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    heard.push_back({"exit", &other, PhysicsWorld::Of(GetEngine()).InStep()});
  }
};

// Without a body the box is static, and a static box can still be a trigger. The layer is left
// alone here; tests that need one set it on the returned object before the first step.
SceneObject& Box(Engine& engine, std::string name, Vector3 position, Vector3 size, bool dynamic, bool trigger = false) {
  SceneObject& o = engine.CreateObject(std::move(name));
  o.GetTransform().SetPosition(position);
  if (dynamic) o.AddComponent<PhysicsBody>();
  auto& collider = o.AddComponent<BoxCollider>();
  collider.SetSize(size);
  collider.SetTrigger(trigger);
  return o;
}

// Dereferences without a check; it fits the objects made by Box, which have a BoxCollider.
Collider& ColliderOf(SceneObject& o) { return *o.GetComponent<BoxCollider>(); }

TEST(PhysicsLayers, TheMatrixDecidesWhoCollidesWithWhom) {
  LayerSetup setup;
  // Each row names a layer and the layers it collides with. One mention is enough for both
  // directions, which is why Border can have an empty row and still stop Default Pieces.
  setup.layers = {
      {"Default", {"Default"}},
      {"Default Pieces", {"Default Pieces", "Border", "Collision With All Pieces", "Default"}},
      {"Smallest Pieces", {"Smallest Pieces", "Border", "Collision With All Pieces", "Pieces On Conveyor"}},
      {"Pieces On Conveyor", {"Pieces On Conveyor", "Collision With All Pieces"}},
      {"Border", {}},
      {"Collision With All Pieces", {}},
  };
  struct Case {
    const char* mover;
    const char* floor;
    bool collide;
  };
  const Case cases[] = {
      {"Default Pieces", "Border", true},
      {"Pieces On Conveyor", "Border", false},
      {"Pieces On Conveyor", "Collision With All Pieces", true},
      {"Smallest Pieces", "Default Pieces", false},
      {"Smallest Pieces", "Pieces On Conveyor", true},
      {"Pieces On Conveyor", "Smallest Pieces", true},  // listed in one row only: still both ways
      {"Default", "Default Pieces", true},
      {"Default", "Smallest Pieces", false},
      {"Border", "Collision With All Pieces", false},
      {"Smallest Pieces", "Smallest Pieces", true},
  };

  TestWorld world;
  Engine& engine = world.Engine();
  Layers& layers = PhysicsWorld::Of(engine).GetLayers();
  // Configure returns the list of problems, so an empty result means the table was accepted.
  // Without that the cases below would be tested against another table.
  ASSERT_TRUE(layers.Configure(setup).empty());
  std::vector<SceneObject*> movers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int moverLayer = layers.IndexOf(cases[i].mover);
    const int floorLayer = layers.IndexOf(cases[i].floor);
    ASSERT_GE(moverLayer, 0);
    ASSERT_GE(floorLayer, 0);
    // The table is asked first and the simulation second, so a failure tells whether the lookup or
    // its use in the physics is at fault.
    EXPECT_EQ(layers.Collide(moverLayer, floorLayer), cases[i].collide) << cases[i].mover << " / " << cases[i].floor;
    // Columns are 10 apart and the floors only 2 wide, so a mover can meet no floor but its own.
    const float x = static_cast<float>(i) * 10;
    Box(engine, "Floor", {x, 0, 0}, {2, 1, 1}, false).SetLayer(floorLayer);
    SceneObject& mover = Box(engine, "Mover", {x, 2, 0}, {1, 1, 1}, true);
    mover.SetLayer(moverLayer);
    movers.push_back(&mover);
  }
  world.RunFor(1.5);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A mover that is stopped rests at 0.5 + 0.5 = 1.0. One that passes has fallen about 11 units
    // in 1.5 s, so any threshold between the two separates them clearly.
    const bool held = movers[i]->GetTransform().Position().y > 0.9f;
    EXPECT_EQ(held, cases[i].collide) << cases[i].mover << " dropped on " << cases[i].floor;
  }
}

TEST(PhysicsLayers, TheDefaultTableLetsBeltBornePiecesPassAPlainBorder) {
  // A Layers object holds a usable table without Configure; the expected indices are those of that
  // built-in table.
  Layers layers;
  const int border = layers.IndexOf("Border");
  const int onConveyor = layers.IndexOf("Pieces On Conveyor");
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  EXPECT_EQ(layers.NameOf(5), "Collision With All Pieces");
  EXPECT_FALSE(layers.Collide(border, onConveyor));
  EXPECT_TRUE(layers.Collide(layers.IndexOf("Collision With All Pieces"), onConveyor));
  EXPECT_TRUE(layers.Collide(layers.IndexOf("Default Pieces"), border));
  // Indices run from 0 to Count - 1, so Count is the first one out of range.
  EXPECT_FALSE(layers.Collide(0, Layers::Count)) << "out of range collides with nothing";
  EXPECT_EQ(layers.IndexOf("Nope"), -1);
}

TEST(PhysicsLayers, ABadTableIsRefusedWithEveryProblemAndTheOldOneStays) {
  Layers layers;
  LayerSetup bad;
  // Three mistakes in one table: an unknown layer in the first row, an empty name in the second
  // and a repeated name in the third.
  bad.layers = {{"Default", {"Default", "Ghost"}}, {"", {}}, {"Default", {}}};
  const auto problems = layers.Configure(bad);
  ASSERT_EQ(problems.size(), 3u);
  // Name problems of all rows come before unknown references, so the fault in row 0 is listed
  // last. The pointers count from zero: the unknown name is entry 1 of row 0.
  EXPECT_EQ(problems[0].pointer, "/layers/1/name");
  EXPECT_EQ(problems[1].pointer, "/layers/2/name");
  EXPECT_NE(problems[1].message.find("already layer 0"), std::string::npos);
  EXPECT_EQ(problems[2].pointer, "/layers/0/collidesWith/1");
  EXPECT_NE(problems[2].message.find("\"Ghost\""), std::string::npos);
  EXPECT_EQ(layers.IndexOf("Border"), 4) << "the old table is still in force";

  LayerSetup tooMany;
  // The loop runs up to and including Count, which makes one layer too many. The names are all
  // different, so the number of layers is the only fault.
  for (int i = 0; i <= Layers::Count; ++i) tooMany.layers.push_back({"L" + std::to_string(i), {}});
  EXPECT_FALSE(layers.Configure(tooMany).empty());
  // A table without layers is refused as well, and after both refusals the lookup below must still
  // find the built-in one.
  EXPECT_FALSE(layers.Configure(LayerSetup{}).empty());
  EXPECT_EQ(layers.IndexOf("Border"), 4);
}

TEST(PhysicsLayers, ALayerChangedByCodeCountsFromTheNextStep) {
  TestWorld world;
  Engine& engine = world.Engine();
  Layers& layers = PhysicsWorld::Of(engine).GetLayers();
  Box(engine, "Border", {0, 0, 0}, {4, 1, 1}, false).SetLayer(layers.IndexOf("Border"));
  SceneObject& piece = Box(engine, "Piece", {0, 1.5f, 0}, {1, 1, 1}, true);
  piece.SetLayer(layers.IndexOf("Default Pieces"));
  world.RunFor(2);  // resting, and asleep
  ASSERT_NEAR(piece.GetTransform().Position().y, 1.0f, 0.02f);
  // The piece is asleep on the border at this point, so the change has to wake it as well as end
  // the contact. Once free it falls a little over 1.2 units in the half second, from 1.0 to below
  // zero.
  piece.SetLayer(layers.IndexOf("Pieces On Conveyor"));
  world.RunFor(0.5);
  EXPECT_LT(piece.GetTransform().Position().y, 0) << "passes the border now";
}

TEST(PhysicsContacts, ArriveAfterTheStepWithTheContactSeenFromEachSide) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  SceneObject& floor = Box(engine, "Floor", {0, 0, 0}, {10, 1, 1}, false);
  // The ball's underside is at 0.45 and the floor's top at 0.5, so they overlap by 0.05 and the
  // very first step reports the contact.
  SceneObject& ball = Box(engine, "Ball", {0, 0.95f, 0}, {1, 1, 1}, true);  // already touching
  auto& floorHears = floor.AddComponent<Listener>();
  auto& ballHears = ball.AddComponent<Listener>();
  Vector3 normal, relative, point;
  int points = 0;
  Vector3 positionInCallback;
  // The values are copied out and checked after the dispatch. The position is taken as well, to
  // prove that the callback already saw the transform as the step left it.
  ballHears.onCollision = [&](const Collision& c) {
    normal = c.Normal();
    relative = c.RelativeVelocity();
    points = c.ContactCount();
    point = c.Contact(0).point;
    positionInCallback = ball.GetTransform().Position();
    EXPECT_EQ(&c.OtherObject(), &floor);
    EXPECT_EQ(c.OtherBody(), nullptr) << "the floor is static";
    EXPECT_EQ(&c.ThisCollider(), &ColliderOf(ball));
  };
  floorHears.onCollision = [&](const Collision& c) {
    EXPECT_EQ(c.OtherBody(), ball.GetComponent<PhysicsBody>());
    EXPECT_NEAR(c.Normal().y, -1, 1e-5f) << "the floor is pushed down, away from the ball";
  };
  ball.GetComponent<PhysicsBody>()->SetVelocity({0, -2, 0});

  // The two phases are called separately because only between them can it be seen that the step
  // itself tells nobody anything.
  physics.PhysicsStep(Step);
  EXPECT_TRUE(ballHears.heard.empty()) << "nothing is told during the step";
  physics.DispatchContacts();
  ASSERT_EQ(ballHears.Count("collision"), 1);
  ASSERT_EQ(floorHears.Count("collision"), 1);
  EXPECT_FALSE(ballHears.heard[0].worldInStep);
  EXPECT_EQ(ballHears.heard[0].other, &ColliderOf(floor));
  EXPECT_EQ(floorHears.heard[0].other, &ColliderOf(ball));
  EXPECT_NEAR(normal.y, 1, 1e-5f) << "pushes the ball away from the floor";
  // The tolerance is tight enough to tell the speed at the meeting from a later one: a single step
  // of gravity would already add about -0.2, and the bounce or stop after contact would be further
  // off still.
  EXPECT_NEAR(relative.y, -2, 0.05f) << "the ball's velocity less the floor's, as they met";
  EXPECT_GE(points, 1);
  // The contact point should lie in the overlap between 0.45 and 0.5, which the tolerance covers.
  EXPECT_NEAR(point.y, 0.5f, 0.06f);
  EXPECT_EQ(positionInCallback, ball.GetTransform().Position()) << "transforms are written before contacts";

  world.RunFor(1);
  EXPECT_EQ(ballHears.Count("collision"), 1) << "resting is one contact, not one per step";
}

// The zone spans y from 4 to 6 and the piece is 0.5 high, so the overlap begins when the piece is
// at 6.25 and ends at 3.75. Both sides must hear exactly that pair of events, in that order.
TEST(PhysicsContacts, ATriggerTellsEnterAndExitOnceEachToBothSides) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& zone = Box(engine, "Zone", {0, 5, 0}, {3, 2, 1}, false, true);
  SceneObject& piece = Box(engine, "Piece", {0, 10, 0}, {0.5f, 0.5f, 1}, true);
  auto& zoneHears = zone.AddComponent<Listener>();
  auto& pieceHears = piece.AddComponent<Listener>();
  // Free fall for 2.5 s covers about 30 units, far beyond the zone, so the exit has surely been
  // due by the time the checks run.
  world.RunFor(2.5);  // falls through and well past

  ASSERT_LT(piece.GetTransform().Position().y, 0);
  ASSERT_EQ(zoneHears.heard.size(), 2u);
  EXPECT_EQ(zoneHears.heard[0].what, "enter");
  EXPECT_EQ(zoneHears.heard[0].other, &ColliderOf(piece));
  EXPECT_EQ(zoneHears.heard[1].what, "exit");
  ASSERT_EQ(pieceHears.heard.size(), 2u);
  EXPECT_EQ(pieceHears.heard[0].what, "enter");
  EXPECT_EQ(pieceHears.heard[0].other, &ColliderOf(zone)) << "the other side hears the trigger";
  EXPECT_EQ(pieceHears.heard[1].what, "exit");
  EXPECT_EQ(pieceHears.Count("collision"), 0) << "a trigger is not solid";
}

// The pool parks a retired piece at (100, 100, 100) from a callback and files it after the
// next physics step: moving away counts as leaving, and filing it tells no second exit.
TEST(PhysicsContacts, APieceParkedFromATriggerCallbackLeavesAtTheNextStep) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& zone = Box(engine, "Zone", {0, 0, 0}, {4, 4, 1}, false, true);
  SceneObject& piece = Box(engine, "Piece", {0, 4, 0}, {0.5f, 0.5f, 1}, true);
  auto& zoneHears = zone.AddComponent<Listener>();
  // The move happens while contacts are being delivered. It must neither disturb that delivery nor
  // be lost, and the overlap has to end as if the piece had travelled out.
  piece.AddComponent<Listener>().onEnter = [&](Collider&) { piece.GetTransform().SetPosition({100, 100, 100}); };
  ASSERT_TRUE(world.RunUntil([&] { return zoneHears.Count("enter") == 1; }, 2));
  // Read right after the enter was heard, so that the exit can be tied to the very next physics
  // step and not merely to some later one.
  const auto steps = engine.Time().PhysicsStepCount();
  ASSERT_TRUE(world.RunUntil([&] { return zoneHears.Count("exit") == 1; }, 1));
  EXPECT_EQ(engine.Time().PhysicsStepCount(), steps + 1);
  // The exit has already been told, so taking the piece out of the world must find no overlap left
  // to report.
  piece.SetActive(false);
  world.Step(3);
  EXPECT_EQ(zoneHears.Count("exit"), 1);
}

TEST(PhysicsContacts, LeavingByBeingDisabledOrDestroyedIsAnExitToo) {
  enum class Leave { Deactivate, DisableCollider, Destroy };
  for (const Leave leave : {Leave::Deactivate, Leave::DisableCollider, Leave::Destroy}) {
    TestWorld world;
    Engine& engine = world.Engine();
    // Without gravity the piece stays inside the zone, so an exit can only come from the way of
    // leaving under test.
    PhysicsWorld::Of(engine).SetGravity({0, 0, 0});
    SceneObject& zone = Box(engine, "Zone", {0, 0, 0}, {4, 4, 1}, false, true);
    SceneObject& piece = Box(engine, "Piece", {0, 0, 0}, {0.5f, 0.5f, 1}, true);
    auto& zoneHears = zone.AddComponent<Listener>();
    world.Step(3);
    ASSERT_EQ(zoneHears.Count("enter"), 1);
    // Taken before the piece may be destroyed. Afterwards only the address is compared, to show
    // that the exit names the collider that left.
    const Collider* pieceCollider = &ColliderOf(piece);

    if (leave == Leave::Deactivate) piece.SetActive(false);
    if (leave == Leave::DisableCollider) ColliderOf(piece).SetEnabled(false);
    if (leave == Leave::Destroy) engine.Destroy(piece);
    world.Step(3);
    ASSERT_EQ(zoneHears.Count("exit"), 1) << static_cast<int>(leave);
    EXPECT_EQ(zoneHears.heard.back().other, pieceCollider);

    // A destroyed piece cannot come back, and touching the reference to it from here on would be
    // an error.
    if (leave == Leave::Destroy) continue;
    // Back where it was: a fresh enter, heard once.
    piece.SetActive(true);
    // One of the two calls undoes the leaving, while the other finds its object already on. The
    // count of exactly two enters shows that the idle call causes no extra one.
    ColliderOf(piece).SetEnabled(true);
    world.Step(3);
    EXPECT_EQ(zoneHears.Count("enter"), 2);
    EXPECT_EQ(zoneHears.Count("exit"), 1);
  }
}

TEST(PhysicsContacts, ObjectsDestroyedOrDeactivatedInsideCallbacksGoAtTheSafePoint) {
  // The first four act through the engine or the active flag, while the last destroys the other
  // object in the middle of the delivery, when contacts naming it may still be waiting.
  enum class Action { DestroySelf, DestroyOther, DeactivateSelf, DeactivateOther, DestroyOtherAtOnce };
  for (const Action action : {Action::DestroySelf, Action::DestroyOther, Action::DeactivateSelf,
                              Action::DeactivateOther, Action::DestroyOtherAtOnce}) {
    TestWorld world;
    Engine& engine = world.Engine();
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    Box(engine, "Floor", {0, 0, 0}, {40, 1, 1}, false);
    std::vector<Handle<SceneObject>> pieces;
    std::vector<Listener*> listeners;
    for (int i = 0; i < 12; ++i) {
      // Pairs that land on each other and on the floor in the same step.
      SceneObject& piece =
          Box(engine, "Piece", {static_cast<float>(i / 2) * 3, 1.2f + static_cast<float>(i % 2), 0}, {1, 1, 1}, true);
      auto& hears = piece.AddComponent<Listener>();
      // The action is copied, while the engine and the piece are captured by reference; both
      // outlive the callback registered on the piece's own component.
      hears.onCollision = [&engine, &piece, action](const Collision& c) {
        SceneObject& other = c.OtherObject();
        switch (action) {
          case Action::DestroySelf:
            engine.Destroy(piece);
            break;
          case Action::DestroyOther:
            engine.Destroy(other);
            break;
          case Action::DeactivateSelf:
            piece.SetActive(false);
            break;
          case Action::DeactivateOther:
            other.SetActive(false);
            break;
          case Action::DestroyOtherAtOnce:
            // The name check spares the floor, which would otherwise be destroyed by the first
            // piece to land on it.
            if (other.Name() == "Piece") other.GetScene().DestroyImmediate(other);
            break;
        }
      };
      // Handles are kept because the pieces may be gone when they are counted: Get then returns
      // null, where a plain pointer would dangle.
      pieces.emplace_back(&piece);
      listeners.push_back(&hears);
    }
    world.RunFor(1.5);
    int alive = 0;
    for (const auto& p : pieces) alive += p.Get() != nullptr;
    switch (action) {
      case Action::DestroySelf:
        EXPECT_EQ(alive, 0) << "every piece touched something";
        break;
      case Action::DestroyOther:
      // There are six stacked pairs, so one survivor in each gives 6. Fewer would mean that a
      // destroyed piece still got its callback and destroyed its partner in return.
      case Action::DestroyOtherAtOnce:
        // The first side of a contact destroys the second, which then hears nothing more.
        EXPECT_EQ(alive, 6) << static_cast<int>(action);
        break;
      case Action::DeactivateSelf:
      case Action::DeactivateOther:
        // Deactivation takes bodies out of the world but destroys nothing, so all twelve handles
        // still resolve.
        EXPECT_EQ(alive, 12);
        EXPECT_LT(physics.BodyCount(), 13u) << "deactivated bodies left the world";
        break;
    }
  }
}

// The zone spans y from 3 to 5 above a floor whose top is at 0.5. The piece has left the zone at
// 2.75 and lands at 0.75, which fixes the order of the three messages. The subscribers sit on the
// floor and the zone, so both hear of a body that has no event component of its own.
TEST(PhysicsContacts, CollisionEventForwardsContactsAndTriggersToSubscribers) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& floor = Box(engine, "Floor", {0, 0, 0}, {10, 1, 1}, false);
  SceneObject& zone = Box(engine, "Zone", {0, 4, 0}, {3, 2, 1}, false, true);
  Box(engine, "Piece", {0, 8, 0}, {0.5f, 0.5f, 1}, true);
  // Added at run time, as components do to objects they own.
  auto& floorEvents = floor.AddComponent<Game::CollisionEvent>();
  auto& zoneEvents = zone.AddComponent<Game::CollisionEvent>();
  std::vector<std::string> heard;
  floorEvents.CollisionEnter.Subscribe(
      [&](const Collision& c) { heard.push_back("hit by " + c.OtherObject().Name()); });
  zoneEvents.TriggerEnter.Subscribe([&](Collider& other) { heard.push_back("in " + other.Object().Name()); });
  zoneEvents.TriggerExit.Subscribe([&](Collider& other) { heard.push_back("out " + other.Object().Name()); });
  // Shared by both 2D subscriptions, so a single stray call from either one makes the final check
  // fail.
  int flat = 0;
  zoneEvents.TriggerEnter2D.Subscribe([&](Collider&) { ++flat; });
  floorEvents.CollisionEnter2D.Subscribe([&](const Collision&) { ++flat; });
  // The fall to the floor takes about 1.2 s, so the landing is well inside the run and the
  // remaining time would reveal repeated events.
  world.RunFor(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"in Piece", "out Piece", "hit by Piece"}));
  EXPECT_EQ(flat, 0) << "the flat-physics twins never fire";
}

}  // namespace
}  // namespace platform
