/*
 * Checks convex polygon colliders end to end: landing, mass centre, bounds, refusal of bad
 * outlines, and loading from JSON. The physics tests build objects in a TestWorld engine, give
 * them an outline through SetPoints, run the simulation and compare the transform with positions
 * worked out from the outline. The loading tests write a scene.json into a temporary assets folder
 * and pass it to DesignerData::Load with a registry that knows the two component types used. A
 * refused outline shows up as a false return plus a log line when set by code, but as a DataError
 * when loaded.
 */
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::AssetsFolder;
using testing_support::LogCapture;
using testing_support::TestWorld;

// The blast test relies on this length: a force of 1000 on mass 1 for one step must give a speed
// of 20, so a step is 0.02 seconds.
constexpr float Step = Clock::FixedDeltaTime;

// A floor whose top is at y = 0.5.
void Floor(Engine& engine) {
  SceneObject& o = engine.CreateObject("Floor");
  // The box is centred on the object, so its height of 1 puts the top half a unit above the
  // origin. Without a PhysicsBody it stays static.
  o.AddComponent<BoxCollider>().SetSize({20, 1, 1});
}

SceneObject& DynamicPolygon(Engine& engine, const std::vector<Vector2>& points, Vector3 position) {
  SceneObject& o = engine.CreateObject("Polygon");
  o.GetTransform().SetPosition(position);
  o.AddComponent<PhysicsBody>();
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns a reference.
  EXPECT_TRUE(o.AddComponent<PolygonCollider>().SetPoints(points));
  return o;
}

// The centroid is the mean of the corners, (0.85 / 3, 0.35 / 3). Its x of 0.2833 lies over the
// base from 0 to 0.5, which is why the landed triangle does not tip.
const std::vector<Vector2> kTriangle{{0, 0}, {0.5f, 0}, {0.35f, 0.35f}};
// A strip above the origin and to its right: nothing of it surrounds the origin.
const std::vector<Vector2> kRaisedStrip{{0, 0.2f}, {1, 0.2f}, {1, 0.6f}, {0, 0.6f}};

TEST(PolygonCollider, LandsOnAStaticBoxWhereItsScaledOutlineTouches) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    Vector3 scale;
    // Floor top minus the lowest scaled point: the strip starts at 0.2, so it rests at 0.5 - 0.2 =
    // 0.3, and doubled at 0.5 - 0.4 = 0.1.
    float restingY;  // of the object's origin, on a floor top at 0.5
  };
  // A negative x scale reverses the winding of the triangle, and the fourth case lists its points
  // clockwise, so both directions must give a working shape.
  const Case cases[] = {
      {"triangle", kTriangle, {1, 1, 1}, 0.5f},
      {"triangle mirrored by its scale", kTriangle, {-1, 1, 1}, 0.5f},
      {"raised strip", kRaisedStrip, {1, 1, 1}, 0.3f},
      {"raised strip, clockwise", {{0, 0.6f}, {1, 0.6f}, {1, 0.2f}, {0, 0.2f}}, {1, 1, 1}, 0.3f},
      {"raised strip scaled", kRaisedStrip, {2, 2, 1}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Engine& engine = world.Engine();
    Floor(engine);
    SceneObject& o = engine.CreateObject("Polygon");
    o.GetTransform().SetPosition({0.25f, 4, 2});
    o.GetTransform().SetLocalScale(c.scale);
    o.AddComponent<PhysicsBody>();
    ASSERT_TRUE(o.AddComponent<PolygonCollider>().SetPoints(c.points));

    world.RunFor(3);
    const Vector3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.y, c.restingY, 0.02f);
    EXPECT_NEAR(p.x, 0.25f, 1e-3f) << "a flat landing does not slide";
    EXPECT_NEAR(o.GetTransform().Rotation().z, 0, 1e-4f) << "its centre of mass is over its base: it does not tip";
    // Compared exactly, since the simulation must leave z alone. The floor's box spans only -0.5
    // to 0.5 in z, yet an object at z = 2 lands on it: depth plays no part in contact.
    EXPECT_EQ(p.z, 2);
  }
}

TEST(PolygonCollider, AnOffCentreOutlineHasItsMassAndForcesAtItsOwnCentre) {
  TestWorld world;
  Engine& engine = world.Engine();
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  // With gravity off, the blast is the only thing that can change the velocity.
  physics.SetGravity({0, 0, 0});
  // Built as a template and copied, as fragments are: the copy carries the outline.
  SceneObject& prefab = engine.CreateTemplate("Fragment");
  prefab.AddComponent<PhysicsBody>().SetAngularDamping(0);
  prefab.AddComponent<PolygonCollider>().SetPoints(kTriangle);
  SceneObject& o = engine.Instantiate(prefab);
  // The copy is moved and turned before any step has run, so the centre of mass read below must
  // already follow the transform.
  o.GetTransform().SetPosition({2, 3, 1});
  o.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  PhysicsBody& body = *o.GetComponent<PhysicsBody>();

  // The triangle's centroid (0.2833, 0.1167), turned a quarter about z.
  const Vector3 centre = body.WorldCenterOfMass();
  // A quarter turn takes (x, y) to (-y, x), so the centroid becomes (-0.1167, 0.2833) and, added
  // to (2, 3), gives about (1.8833, 3.2833).
  EXPECT_NEAR(centre.x, 2 - 0.35f / 3, 1e-4f);
  EXPECT_NEAR(centre.y, 3 + 0.85f / 3, 1e-4f);
  EXPECT_EQ(centre.z, 1);

  // A blast at the object's origin pushes from there towards the centre of mass, with the whole
  // force of a body of mass 1 (1000 for one step: 20 per second), and sets it turning not at all.
  body.AddExplosionForce(1000, {2, 3, 0}, 0);
  physics.PhysicsStep(Step);
  const Vector3 v = body.Velocity();
  // The blast was set at z = 0 while the body is at z = 1; the direction is taken within the
  // plane, so z is levelled here.
  const Vector3 away = centre - Vector3{2, 3, 1};
  EXPECT_NEAR(v.Length(), 20, 1e-3f);
  EXPECT_NEAR(v.x / v.Length(), away.x / away.Length(), 1e-4f);
  EXPECT_NEAR(v.y / v.Length(), away.y / away.Length(), 1e-4f);
  EXPECT_NEAR(body.AngularVelocity(), 0, 1e-4f);

  // Turning, it turns about that centre: the centre moves only with the velocity.
  body.SetVelocity({});
  body.SetAngularVelocity(3);
  const Vector3 before = body.WorldCenterOfMass();
  world.RunFor(0.5);
  const Vector3 after = body.WorldCenterOfMass();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  // The origin is 0.306 from the centre. At 3 radians per second for half a second it turns 1.5
  // radians and ends about 0.42 from its start, well over the limit.
  EXPECT_GT(Vector3::Distance(o.GetTransform().Position(), {2, 3, 1}), 0.1f) << "the origin swings round it";
}

TEST(PolygonCollider, BoundsFollowTheScaledAndTurnedOutline) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& o = engine.CreateObject("Polygon");
  o.GetTransform().SetPosition({1, 2, 3});
  o.GetTransform().SetLocalScale({2, 3, 1});
  o.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  auto& collider = o.AddComponent<PolygonCollider>();
  ASSERT_TRUE(collider.SetPoints(kRaisedStrip));
  // Scaled: x 0..2, y 0.6..1.8; turned a quarter: x -1.8..-0.6, y 0..2.
  const Vector3 c = collider.BoundsCenter();
  const Vector3 e = collider.BoundsExtents();
  EXPECT_NEAR(c.x, 1 - 1.2f, 1e-4f);
  EXPECT_NEAR(c.y, 2 + 1, 1e-4f);
  EXPECT_NEAR(c.z, 3, 1e-4f);
  // Extents are half sizes: the turned outline is 1.2 wide and 2 high. It is flat, hence 0 in z.
  EXPECT_NEAR(e.x, 0.6f, 1e-4f);
  EXPECT_NEAR(e.y, 1, 1e-4f);
  EXPECT_NEAR(e.z, 0, 1e-4f);
}

// Scaled towards nothing (as pieces pop in from scale 0) the outline stops being one the
// physics can take; it must still give a sound shape and never the library's fallback box.
TEST(PolygonCollider, AnOutlineSqueezedByItsScaleStillFallsAndLands) {
  TestWorld world;
  Engine& engine = world.Engine();
  Floor(engine);
  SceneObject& o = DynamicPolygon(engine, kRaisedStrip, {0, 3, 0});
  // The scale changes while the body is live, so the shape has to be rebuilt each time, and must
  // recover its full outline once the scale returns to 1.
  for (const Vector3 scale : {Vector3{0, 0, 0}, Vector3{1e-3f, 1, 1}, Vector3{1, 1, 1}}) {
    o.GetTransform().SetLocalScale(scale);
    world.Step(3);
  }
  world.RunFor(3);
  EXPECT_NEAR(o.GetTransform().Position().y, 0.3f, 0.02f);

  o.GetTransform().SetLocalScale({0, 0, 0});
  // The start at 0.55 lies outside the tolerance around 0.52, so the check passes only if the
  // squeezed object really moves down onto the floor.
  o.GetTransform().SetPosition({0, 0.55f, 0});
  world.RunFor(1);
  // A sliver at the origin, resting on its skin: a 2 by 2 stand-in would have lifted it to 1.5.
  EXPECT_NEAR(o.GetTransform().Position().y, 0.52f, 0.02f);
}

TEST(PolygonCollider, ABadOutlineSetByCodeIsRefusedAndTheOldOneStays) {
  LogCapture log;
  TestWorld world;
  Engine& engine = world.Engine();
  Floor(engine);
  SceneObject& o = DynamicPolygon(engine, kRaisedStrip, {0, 3, 0});
  auto& collider = *o.GetComponent<PolygonCollider>();
  EXPECT_FALSE(collider.SetPoints({{0, 0}, {1, 0}}));
  // Five points is an allowed count, but the outline turns inward at (0.5, 0.2), so it is refused
  // for its form.
  EXPECT_FALSE(collider.SetPoints({{0, 0}, {1, 0}, {0.5f, 0.2f}, {1, 1}, {0, 1}}));
  EXPECT_EQ(log.Count("outline refused"), 2);
  EXPECT_EQ(collider.Points(), kRaisedStrip);
  // Landing at 0.3 shows that the physics shape, and not just the stored list, is still the old
  // outline.
  world.RunFor(3);
  EXPECT_NEAR(o.GetTransform().Position().y, 0.3f, 0.02f);
}

Registry PhysicsRegistry() {
  Registry registry;
  registry.AddComponent<PhysicsBody>();
  registry.AddComponent<PolygonCollider>();
  return registry;
}

std::string SceneWith(const std::string& component) {
  // Piece comes second, so error paths start with /templates/1 and the loaded template is Root(1).
  // The argument may hold several component objects separated by commas.
  return R"({"templates": [{"name": "Ore"}, {"name": "Piece", "components": [)" + component + "]}]}";
}

TEST(PolygonCollider, OutlinesThatAreNoConvexPolygonAreRefusedAtLoad) {
  const std::string at = "assets/scene.json: /templates/1/components/0/points: ";
  struct Case {
    const char* kind;
    std::string points;
    std::string line;
  };
  // Points are counted from 0 in the messages. The nine points form a convex outline, so only
  // their number can refuse them. The five of "round twice" make a star: each corner turns the
  // same way by 144 degrees, 720 in total, so checking the corners alone would let it through.
  const Case cases[] = {
      {"two points", "[[0, 0], [1, 0]]", at + "an outline has 3 to 8 points, not 2"},
      {"nine points", "[[0,0],[1,0],[2,0.1],[3,0.3],[4,0.6],[4,2],[3,3],[1,3],[0,2]]",
       at + "an outline has 3 to 8 points, not 9"},
      {"a point twice", "[[0, 0], [1, 0], [1, 0.001], [0, 1]]",
       at + "points 1 and 2 are at one place (closer than 0.0025)"},
      {"on one line", "[[0, 0], [1, 1], [2, 2]]",
       at + "the outline has no area to speak of: its points lie on one line"},
      {"concave", "[[0, 0], [2, 0], [2, 2], [1, 0.5], [0, 2]]",
       at + "the outline turns inward at point 3: it must be convex"},
      {"out of order", "[[0, 0], [1, 1], [1, 0], [0, 1]]",
       at + "the points do not go once round the outline in order (its edges cross)"},
      {"round twice", "[[1, 0], [-0.809, 0.588], [0.309, -0.951], [0.309, 0.951], [-0.809, -0.588]]",
       at + "the points do not go once round the outline in order (its edges cross)"},
      {"a point of three numbers", "[[0, 0, 0], [1, 0], [0, 1]]",
       "assets/scene.json: /templates/1/components/0/points/0: expected [x, y], got [0,0,0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    AssetsFolder folder;
    folder.Write("scene.json", SceneWith(R"({"type": "PolygonCollider", "points": )" + c.points + "}"));
    TestWorld world;
    // Stays empty if Load does not throw, and the match against one line then fails.
    std::vector<std::string> lines;
    try {
      DesignerData::Load(world.Engine(), PhysicsRegistry(), folder.Path(), "assets");
    } catch (const DataError& e) {
      lines = e.Lines();
    }
    EXPECT_THAT(lines, testing::ElementsAre(c.line));
    // The valid Ore template must not remain either: a failed load adds nothing.
    EXPECT_EQ(world.Engine().Templates().RootCount(), 0u);
  }
}

TEST(PolygonCollider, ALoadedOutlineIsCopiedWithItsTemplate) {
  AssetsFolder folder;
  folder.Write("scene.json", SceneWith(R"({"type": "PhysicsBody"},
                            {"type": "PolygonCollider", "points": [[0, 0], [0.35, 0.35], [0.5, 0]], "isTrigger": true})"));
  TestWorld world;
  Engine& engine = world.Engine();
  DesignerData::Load(engine, PhysicsRegistry(), folder.Path(), "assets");
  ASSERT_EQ(engine.Templates().RootCount(), 2u);
  SceneObject& copy = engine.Instantiate(engine.Templates().Root(1));
  const auto* collider = copy.GetComponent<PolygonCollider>();
  ASSERT_NE(collider, nullptr);
  // These points run clockwise and must come back in the order they were written.
  EXPECT_EQ(collider->Points(), (std::vector<Vector2>{{0, 0}, {0.35f, 0.35f}, {0.5f, 0}}));
  EXPECT_TRUE(collider->IsTrigger());
  EXPECT_NEAR(copy.GetComponent<PhysicsBody>()->WorldCenterOfMass().x, 0.85f / 3, 1e-4f);
}

}  // namespace
}  // namespace platform
