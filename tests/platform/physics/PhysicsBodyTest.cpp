/*
 * Runs the physics through real engine scenes and checks where bodies end up, how fast they move
 * and which warnings are logged. Each test builds its own TestWorld, fills it through the small
 * box helpers, advances time and then reads transforms and bodies back. Time moves in two ways:
 * RunFor and Step on the world drive the engine, while PhysicsStep runs a single physics step by
 * hand where a change must be measured over exactly that step. Many expectations are worked out
 * from free fall at 9.81 and a 0.02 s step, so a change to gravity, step length or damping
 * defaults shifts them.
 */
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "support/MathExpect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

using testing_support::LogCapture;
using testing_support::TestWorld;

// Passed to PhysicsStep and also used in the expected values, so the simulated time and the
// arithmetic cannot drift apart.
constexpr float Step = Clock::FixedDeltaTime;

// Having no PhysicsBody is what makes the box static. The engine owns the object, so the reference
// is good only while its TestWorld lives.
SceneObject& StaticBox(Engine& engine, Vector3 position, Vector3 size) {
  SceneObject& o = engine.CreateObject("Static");
  o.GetTransform().SetPosition(position);
  o.AddComponent<BoxCollider>().SetSize(size);
  return o;
}

// With the default size the half height is 0.5, so on Floor, whose top is at 0.5, such a box comes
// to rest at y = 1.0. Many tests below rely on that number.
SceneObject& DynamicBox(Engine& engine, Vector3 position, Vector3 size = {1, 1, 1}) {
  SceneObject& o = engine.CreateObject("Dynamic");
  o.GetTransform().SetPosition(position);
  o.AddComponent<PhysicsBody>();
  o.AddComponent<BoxCollider>().SetSize(size);
  return o;
}

// Dereferences without a check, so it may only be used on objects that were given a PhysicsBody.
PhysicsBody& BodyOf(SceneObject& o) { return *o.GetComponent<PhysicsBody>(); }

using testing_support::ExpectNear;

// A floor whose top is at y = 0.5.
SceneObject& Floor(Engine& engine) { return StaticBox(engine, {0, 0, 0}, {20, 1, 1}); }

// The resting height of the origin is floor top plus half height times scale, less the raised
// centre. For the third case the box reaches from origin - 0.5 to origin + 1.5, so its origin
// rests at 0.5 + 0.5 = 1.0.
TEST(PhysicsBody, LandsOnAStaticBoxWithTheShapeItsSizeCentreAndScaleGive) {
  struct Case {
    Vector3 size;
    Vector3 center;
    float scale;
    float restingY;  // of the object's origin
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 0}, 1, 1.0f},     // half height 0.5 on a floor top at 0.5
      {{1, 1, 1}, {0, 0, 0}, 2, 1.5f},     // scaled: half height 1
      {{2, 2, 1}, {0, 0.5f, 0}, 1, 1.0f},  // centre raised by 0.5, half height 1
  };
  // A new world for each case keeps the previous box from lying where the next one lands.
  for (const Case& c : cases) {
    TestWorld world;
    Engine& engine = world.Engine();
    Floor(engine);
    SceneObject& box = engine.CreateObject("Box");
    // Neither x nor z is zero, so a position that was reset instead of kept would show up in the
    // checks below.
    box.GetTransform().SetPosition({0.25f, 6, 3});
    box.GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
    box.AddComponent<PhysicsBody>();
    auto& collider = box.AddComponent<BoxCollider>();
    collider.SetSize(c.size);
    collider.SetCenter(c.center);

    // The longest drop is 5 units, about one second of fall; the rest of the time lets the box
    // settle so its velocity can be expected near zero.
    world.RunFor(3);
    const Vector3 p = box.GetTransform().Position();
    EXPECT_NEAR(p.y, c.restingY, 0.02f) << "scale " << c.scale << ", size " << c.size.x;
    EXPECT_NEAR(p.x, 0.25f, 1e-3f) << "a flat landing does not slide";
    EXPECT_EQ(p.z, 3) << "depth is not physics' business";
    EXPECT_NEAR(BodyOf(box).Velocity().y, 0, 1e-3f);
  }
}

// Gravity and angular damping are both zero so that the turn is exact: pi radians per second for
// 0.5 s is 90 degrees.
TEST(PhysicsBody, TurnsAboutZAndKeepsTheTilt) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld::Of(engine).SetGravity({0, 0, 0});
  SceneObject& box = DynamicBox(engine, {0, 0, 0});
  const Quaternion tilt = Quaternion::AngleAxis(30, {1, 0, 0});
  box.GetTransform().SetRotation(tilt);
  BodyOf(box).SetAngularDamping(0);
  BodyOf(box).SetAngularVelocity(std::acos(-1.0f));  // half a turn per second
  world.RunFor(0.5);                                 // 25 steps: a quarter turn
  // The spin stands on the left because it is applied about the world's z axis after the tilt; the
  // other order would turn about the tilted axis. Components are compared one by one, so the sign
  // of the quaternion has to match as well.
  const Quaternion expected = Quaternion::AngleAxis(90, {0, 0, 1}) * tilt;
  const Quaternion q = box.GetTransform().Rotation();
  EXPECT_NEAR(q.x, expected.x, 1e-4f);
  EXPECT_NEAR(q.y, expected.y, 1e-4f);
  EXPECT_NEAR(q.z, expected.z, 1e-4f);
  EXPECT_NEAR(q.w, expected.w, 1e-4f);
}

TEST(PhysicsBody, ATransformMovedByCodeIsPickedUpBeforeTheNextStep) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& floor = Floor(engine);
  SceneObject& box = DynamicBox(engine, {0, 3, 0});
  world.RunFor(3);  // long enough at rest to fall asleep
  ASSERT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f);

  box.GetTransform().SetPosition({100, 100, 100});  // the pool's parking place
  // Two steps of fall from rest are only about 9.81 * 0.0004 * (1 + 2) = 0.012 units, hence the
  // narrow window between 99 and 100. Nothing acts sideways, so x and z can be compared exactly.
  world.Step(2);
  Vector3 p = box.GetTransform().Position();
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.z, 100);
  EXPECT_LT(p.y, 100) << "a sleeping body woke where it was put and falls";
  EXPECT_GT(p.y, 99);

  // A static collider moved by code: what rested on it notices (it slept, and sleepers do not
  // look at static bodies by themselves).
  box.GetTransform().SetPosition({0, 3, 0});
  // The box was already falling at its parking place; clearing the velocity makes the second drop
  // start from rest like the first.
  BodyOf(box).SetVelocity({});
  world.RunFor(3);
  ASSERT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f);
  floor.GetTransform().SetPosition({0, -50, 0});
  // Half a second of free fall covers a little over 1.2 units, enough to take the box from 1.0 to
  // below zero, whereas a box left asleep would still be at 1.0.
  world.RunFor(0.5);
  EXPECT_LT(box.GetTransform().Position().y, 0) << "the floor went; the box falls";
}

// One box sleeps on the floor and one is still in the air: after 2 s it has dropped about 20 of
// its 50 units. The falling one measures each change exactly, the sleeping one shows that a change
// also wakes bodies.
TEST(PhysicsBody, AGravityChangeTakesEffectAtTheNextStep) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  Floor(engine);
  SceneObject& resting = DynamicBox(engine, {-5, 1, 0});
  SceneObject& falling = DynamicBox(engine, {5, 50, 0});
  BodyOf(falling).SetLinearDamping(0);
  world.RunFor(2);  // the resting box is asleep by now

  for (const float g : {-9.81f, -20.0f, 5.0f}) {
    physics.SetGravity({0, g, 0});
    EXPECT_EQ(physics.Gravity().y, g);
    // Only the difference over one step is checked, so the speed gathered earlier does not matter.
    // With g = -20 the step must add -20 * 0.02 = -0.4. Damping was set to zero because it would
    // take away part of that.
    const float before = BodyOf(falling).Velocity().y;
    physics.PhysicsStep(Step);
    EXPECT_NEAR(BodyOf(falling).Velocity().y - before, g * Step, 1e-4f) << "gravity " << g;
  }
  // Gravity is still +5 from the last pass of the loop, so half a second lifts the resting box by
  // roughly 0.6, well past the 1.1 that is asked for.
  world.RunFor(0.5);
  EXPECT_GT(resting.GetTransform().Position().y, 1.1f) << "a sleeping body feels gravity turned upwards";
}

TEST(PhysicsBody, ExplosionForceFallsOffLinearlyToNothingAtTheRadius) {
  // Force 1000 over one 0.02 s step on a mass of 1: 20 units per second at the centre.
  struct Case {
    float distance;
    float speed;
  };
  // Expected speed is 1000 * (1 - distance / 10) * 0.02, for instance 1000 * 0.75 * 0.02 = 15 at
  // 2.5. At distance 0 there is no direction to push in, so the speed is 0 rather than 20, and
  // 0.001 shows that the full force applies right beside it. Beyond the radius the result stays 0
  // and does not turn into a pull.
  const Case cases[] = {{0, 0}, {0.001f, 19.998f}, {2.5f, 15}, {5, 10}, {7.5f, 5}, {10, 0}, {12, 0}};
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld::Of(engine).SetGravity({0, 0, 0});
  std::vector<SceneObject*> boxes;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    boxes.push_back(&DynamicBox(engine, {static_cast<float>(i) * 100, 0, 0}, {0.2f, 0.2f, 1}));
  world.Step(2);

  const Vector3 centre{0, 0, 0};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Placed by code just before the push, as fragments are: the push must see the new place.
    const Vector3 at{cases[i].distance * 0.6f, cases[i].distance * 0.8f, 0};
    boxes[i]->GetTransform().SetPosition(at);
    // The velocity is read after the following PhysicsStep, which is where the force has been
    // turned into speed.
    BodyOf(*boxes[i]).AddExplosionForce(1000, centre, 10);
    PhysicsWorld::Of(engine).PhysicsStep(Step);
    const Vector3 v = BodyOf(*boxes[i]).Velocity();
    EXPECT_NEAR(v.Length(), cases[i].speed, 1e-3f) << "distance " << cases[i].distance;
    // A body that was not pushed has no direction, and dividing by its zero length would give NaN.
    // The expected 0.6 and 0.8 are the unit direction used to place the box.
    if (cases[i].speed > 0) {
      EXPECT_NEAR(v.x / v.Length(), 0.6f, 1e-4f) << "pushed away from the centre";
      EXPECT_NEAR(v.y / v.Length(), 0.8f, 1e-4f);
    }
    boxes[i]->GetTransform().SetPosition({static_cast<float>(i) * 100, 0, 0});
  }
}

// The settings are made on the template and checked only through its copies, so they must survive
// Instantiate: losing the gravity scale or the zero damping would change the drop.
TEST(PhysicsBody, ATemplateWithABodyInstantiatesAndSimulates) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  SceneObject& prefab = engine.CreateTemplate("Ore");
  auto& body = prefab.AddComponent<PhysicsBody>();
  body.SetGravityScale(0.5f);
  body.SetLinearDamping(0);
  prefab.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(physics.BodyCount(), 0u) << "templates never enter the world";

  SceneObject& a = engine.Instantiate(prefab);
  SceneObject& b = engine.Instantiate(prefab);
  a.GetTransform().SetPosition({-3, 10, 0});
  b.GetTransform().SetPosition({3, 10, 0});
  EXPECT_EQ(physics.BodyCount(), 2u);
  world.RunFor(1.0);
  // Half gravity for 50 steps of semi-implicit Euler: 0.5 * 9.81 * 0.02^2 * (50 * 51 / 2).
  const float drop = 0.5f * 9.81f * Step * Step * (50 * 51 / 2.0f);
  // The sum gives about 2.50 units, against 2.45 for the continuous formula, so the tolerance of
  // 0.001 also pins down the integration method and the exact count of 50 steps.
  EXPECT_NEAR(a.GetTransform().Position().y, 10 - drop, 1e-3f);
  EXPECT_NEAR(b.GetTransform().Position().y, 10 - drop, 1e-3f);
  EXPECT_EQ(a.GetTransform().Position().x, -3);
  EXPECT_EQ(prefab.GetTransform().Position().y, 0) << "the template stays where it is";
}

TEST(PhysicsBody, LeavesTheWorldWhenDeactivatedAndComesBackAtRestWhereItsTransformIs) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  SceneObject& box = DynamicBox(engine, {0, 10, 0});
  world.RunFor(0.5);
  // Makes sure there is a real velocity to lose, about -4.9 after half a second; otherwise the
  // later check for rest would prove nothing.
  ASSERT_LT(BodyOf(box).Velocity().y, -3);

  box.SetActive(false);
  EXPECT_EQ(physics.BodyCount(), 0u);
  box.GetTransform().SetPosition({7, 20, 0});
  box.SetActive(true);
  EXPECT_EQ(physics.BodyCount(), 1u);
  EXPECT_EQ(BodyOf(box).Velocity().y, 0) << "back at rest";
  // From rest one step drops the box by 0.004, inside the tolerance of 0.01. With its old speed it
  // would have dropped about 0.1.
  physics.PhysicsStep(Step);
  EXPECT_EQ(box.GetTransform().Position().x, 7);
  EXPECT_NEAR(box.GetTransform().Position().y, 20, 0.01f);

  // A velocity set while out of the world is the one it comes back with.
  box.SetActive(false);
  BodyOf(box).SetVelocity({3, 0, 0});
  box.SetActive(true);
  EXPECT_EQ(BodyOf(box).Velocity().x, 3);
}

// The pusher's right face starts at 0.5 and the crate's left face at 1.0, so the first moves cross
// a gap. After ten moves the pusher's face is at 1.5 and a crate that does not overlap it sits
// near 2.0.
TEST(PhysicsBody, KinematicBodiesMovedThroughTheBodyPushWhatTheyMeet) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  physics.SetGravity({0, 0, 0});
  SceneObject& pusher = DynamicBox(engine, {0, 0, 0});
  PhysicsBody& kinematic = BodyOf(pusher);
  kinematic.SetKinematic(true);
  SceneObject& crate = DynamicBox(engine, {1.5f, 0, 0});
  world.Step(2);

  for (int i = 1; i <= 10; ++i) {
    // 0.1 units in a 0.02 s step is a speed of 5, which is what the crate is struck with. The
    // target's z is taken over too, as the exact check on -2 after the loop shows.
    kinematic.MovePosition({0.1f * static_cast<float>(i), 0, -2});
    physics.PhysicsStep(Step);
    physics.DispatchContacts();
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.1f * static_cast<float>(i), 1e-4f);
    EXPECT_EQ(kinematic.Velocity().x, 0) << "the move's velocity lasts one step";
  }
  EXPECT_EQ(pusher.GetTransform().Position().z, -2);
  EXPECT_GT(crate.GetTransform().Position().x, 1.9f) << "pushed aside, not overlapped";
  EXPECT_GT(BodyOf(crate).Velocity().x, 1);

  kinematic.SetKinematic(false);
  // The velocity is given while the crate is still dynamic, so the zero read afterwards comes from
  // the switch to kinematic.
  BodyOf(crate).SetVelocity({5, 0, 0});
  BodyOf(crate).SetKinematic(true);
  EXPECT_EQ(BodyOf(crate).Velocity().x, 0) << "made kinematic, a body stops";
}

// A body under a turned and scaled parent falls in the world, not in its parent's space, and is
// carried along, asleep or not, when the parent is moved by code.
TEST(PhysicsBody, ABodyUnderAParentFallsInTheWorldAndGoesWhereThatParentIsMoved) {
  TestWorld world;
  Engine& engine = world.Engine();
  StaticBox(engine, {10, 0, 0}, {20, 1, 1});
  SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({10, 20, 0});
  // Traced for the box below: local (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2) and
  // lands at (10, 22). Falling along the parent's own axes instead of the world's would change x,
  // which must stay at 10.
  holder.GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  holder.GetTransform().SetLocalScale({2, 2, 1});
  SceneObject& box = DynamicBox(engine, {0, 0, 0});
  box.SetParent(&holder, false);
  box.GetTransform().SetLocalPosition({1, 0, 0});  // (10, 22) in the world, and 2 x 2
  world.RunFor(0.5);
  EXPECT_NEAR(box.GetTransform().Position().x, 10, 1e-4f);
  EXPECT_LT(box.GetTransform().Position().y, 21);

  world.RunFor(4);  // landed and asleep
  // The inherited scale of 2 makes the half height 1, so the rest height is 0.5 + 1 = 1.5.
  ASSERT_NEAR(box.GetTransform().Position().y, 1.5f, 0.02f);
  holder.GetTransform().SetLocalPosition({-10, 20, 0});  // off the floor's end
  // Read before any step runs, so this is the place the hierarchy alone gives. The steps that
  // follow must start from it and not pull the box back to where its body slept.
  const Vector3 carried = box.GetTransform().Position();
  EXPECT_NEAR(carried.x, -10, 1e-3f);
  world.Step(3);
  EXPECT_NEAR(box.GetTransform().Position().x, carried.x, 1e-3f);
  EXPECT_LT(box.GetTransform().Position().y, carried.y - 0.01f) << "woke where its parent took it and falls";

  // The box hangs about 18.5 units below the holder, so undoing the 90 degree turn swings it far
  // to the side. The distance check guards against a turn too small to prove anything.
  holder.GetTransform().SetLocalRotation(Quaternion::AngleAxis(0, {0, 0, 1}));
  const Vector3 turned = box.GetTransform().Position();
  ASSERT_GT(Vector3::Distance(turned, carried), 1);
  world.Step();
  EXPECT_NEAR(box.GetTransform().Position().x, turned.x, 1e-3f) << "the parent's turn took it along";
}

// The press's head rides its frame: a kinematic body under a parent, moved through the body.
TEST(PhysicsBody, AKinematicBodyUnderAParentReachesEachWorldTarget) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  SceneObject& frame = engine.CreateObject("Frame");
  frame.GetTransform().SetLocalPosition({3, 4, 0});
  frame.GetTransform().SetLocalRotation(Quaternion::AngleAxis(30, {0, 0, 1}));
  frame.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  SceneObject& head = DynamicBox(engine, {0, 0, 0});
  BodyOf(head).SetKinematic(true);
  head.SetParent(&frame, false);
  world.Step(2);
  for (int i = 1; i <= 5; ++i) {
    // Targets are world positions, yet the parent is turned and half size, so a world move of 0.2
    // corresponds to 0.4 in the head's local space. Passing the target through unconverted would
    // miss it.
    const Vector3 target{3, 4 - 0.2f * static_cast<float>(i), 0};
    BodyOf(head).MovePosition(target);
    physics.PhysicsStep(Step);
    ExpectNear(head.GetTransform().Position(), target, 1e-4f);
  }
  // Its frame moved by code: the head goes with it before the next step.
  frame.GetTransform().SetLocalPosition({6, 4, 0});
  physics.PhysicsStep(Step);
  // The last target left the head one unit under the frame's origin at (3, 4), so with the frame
  // at (6, 4) it belongs at (6, 3).
  ExpectNear(head.GetTransform().Position(), {6, 3, 0}, 1e-4f);
}

// Writes a float designer field by name, as the scene loader does (straight into the member).
void SetField(PhysicsBody& body, std::string_view name, float value) {
  // Fields() yields a tuple of descriptors, which std::apply unpacks so that the fold below can
  // visit them in turn. A name that matches no float field changes nothing and reports nothing, so
  // spelling matters here.
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          // Descriptors have differing member types; for the ones that are not float the
          // assignment is discarded at compile time.
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(body.*(f.member))>, float>)
            if (f.name == name) body.*(f.member) = value;
        };
        (one(field), ...);
      },
      PhysicsBody::Fields());
}

// Box2D aborts the program on a negative damping or a position that is not a number.
TEST(PhysicsBody, BadValuesAreRefusedWithAWarningAndTheBodyGoesOn) {
  // Declared before the world so that it is already listening when the world is built and is
  // destroyed after it.
  LogCapture log;
  TestWorld world;
  Engine& engine = world.Engine();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Floor(engine);
  SceneObject& prefab = engine.CreateTemplate("Odd");
  auto& settings = prefab.AddComponent<PhysicsBody>();
  // Writing the members directly skips the setters, so the bad values are still there when the
  // copy is made.
  SetField(settings, "linearDamping", -1);
  SetField(settings, "angularDamping", nan);
  SetField(settings, "mass", 0);
  prefab.AddComponent<BoxCollider>().SetMaterial({-0.5f, nan});

  SceneObject& box = engine.Instantiate(prefab);
  box.GetTransform().SetPosition({0, 3, 0});
  world.RunFor(1);
  EXPECT_EQ(log.Count("linear damping -1 is refused"), 1);
  EXPECT_EQ(log.Count("angular damping nan is refused"), 1);
  EXPECT_EQ(log.Count("mass 0 is refused"), 1);
  EXPECT_EQ(log.Count("must be numbers of 0 or more"), 1);
  // The refused mass of 0 gives way to 1, which leaves the body able to fall and land.
  EXPECT_EQ(box.GetComponent<PhysicsBody>()->Mass(), 1);
  EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f) << "it still falls and lands";

  box.GetTransform().SetPosition({nan, 5, 0});
  // Half a second is 25 steps with the bad position in place, so a warning repeated on each step
  // would be counted many times.
  world.RunFor(0.5);
  EXPECT_EQ(log.Count("not a number"), 1) << "said once, not every step";
  box.GetTransform().SetPosition({2, 5, 0});
  world.RunFor(2);
  EXPECT_NEAR(box.GetTransform().Position().x, 2, 1e-3f);
  EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f) << "a sound transform is taken again";
}

// A scale multiplied in by code can blow a shape past what the physics library can compute
// with (it used to abort the process in its contact code); the shape is held within it instead.
TEST(PhysicsBody, AShapeScaledBeyondThePhysicsIsHeldWithAWarningAndNeverAborts) {
  // The polygon has the same unit square outline, top edge at 0.5, as the box is expected to have,
  // so one resting height serves both collider types.
  for (const bool polygon : {false, true}) {
    SCOPED_TRACE(polygon ? "polygon" : "box");
    LogCapture log;
    TestWorld world;
    Engine& engine = world.Engine();
    SceneObject& floor = engine.CreateObject("Huge Floor");
    floor.GetTransform().SetLocalScale({1e20f, 1, 1});
    if (polygon)
      floor.AddComponent<PolygonCollider>().SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    else
      floor.AddComponent<BoxCollider>();
    SceneObject& box = DynamicBox(engine, {0, 4, 0});
    // At 30 units per second the box moves 0.6 in each step and reaches the floor after about 0.1
    // s, so the oversized shape is met by a hard contact.
    BodyOf(box).SetVelocity({0, -30, 0});
    world.RunFor(2);
    EXPECT_EQ(log.Count("larger than the physics can take"), 1) << "said once";
    EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.05f) << "it lands on the floor as held";
  }
}

// Same scene, same steps: the same poses to the bit.
TEST(PhysicsBody, TheSameSetupTwiceGivesIdenticalPositions) {
  // Everything is built inside the lambda, world included, so the second run can inherit nothing
  // from the first.
  auto run = [] {
    TestWorld world;
    Engine& engine = world.Engine();
    StaticBox(engine, {0, 0, 0}, {12, 1, 1});
    StaticBox(engine, {-6, 5, 0}, {1, 10, 1});
    StaticBox(engine, {6, 5, 0}, {1, 10, 1});
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 40; ++i) {
      // Five rows of eight boxes, with x from -3.5 to 3.5, between walls whose inner faces are at
      // -5.5 and 5.5. Varied widths and angles make the pile collapse unevenly, which gives
      // differences in contact order a chance to show.
      SceneObject& box =
          DynamicBox(engine, {static_cast<float>(i % 8) - 3.5f, 2.0f + static_cast<float>(i / 8) * 1.2f, 0},
                     {0.6f + 0.05f * static_cast<float>(i % 3), 0.6f, 1});
      box.GetTransform().SetRotation(Quaternion::AngleAxis(static_cast<float>(i * 17 % 90), {0, 0, 1}));
      boxes.push_back(&box);
    }
    world.RunFor(3);
    BodyOf(*boxes[5]).AddExplosionForce(2000, {0, 1, 0}, 6);
    world.RunFor(1);
    std::vector<float> poses;
    for (SceneObject* box : boxes) {
      const Vector3 p = box->GetTransform().Position();
      const Quaternion q = box->GetTransform().Rotation();
      // The boxes start turned about z only and physics turns them about z, so q.z and q.w carry
      // the whole rotation.
      poses.insert(poses.end(), {p.x, p.y, q.z, q.w});
    }
    return poses;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Exact float comparison on purpose: a tolerance would hide a small divergence. The index tells
  // where it began, four values to a box: value 22 is q.z of box 5.
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
}

}  // namespace
}  // namespace platform
