/*
 * Compares the world position, rotation and scale a Transform answers with values worked out
 * independently from the local ones. Expected climbs the parents and composes everything anew, and
 * ExpectFresh holds a Transform's answers against it. The fixture reads its five-object tree
 * before each test, then the tests move, turn, scale, reparent, deactivate or destroy objects and
 * compare again, so a world value left over from before a change shows up as a difference. Two
 * further tests do without the fixture: one copies a template under a scaled parent, the other
 * makes seeded random changes.
 */
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "support/MathExpect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::TestWorld;

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

// The world values composed afresh from the local values up the parents, as if nothing were kept.
Pose Expected(const SceneObject& o) {
  const Transform& t = o.GetTransform();
  if (!o.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  // Only local values and parent links go in, so a stale world value cannot creep into the
  // expectation. A child's position is scaled first, then turned, then shifted by its parent:
  // under an unturned parent at (0, 5, 0) with scale 2, a local (1, 0, 0) lands on (2, 5, 0).
  // Scales are multiplied axis by axis, whatever the rotation.
  const Pose p = Expected(*o.Parent());
  return {p.position + p.rotation * Vector3::Scale(p.scale, t.LocalPosition()), p.rotation * t.LocalRotation(),
          Vector3::Scale(p.scale, t.LocalScale())};
}

using testing_support::ExpectNear;

void ExpectNear(Vector3 actual, Vector3 expected) { ExpectNear(actual, expected, 1e-3f); }

using testing_support::ExpectSameRotation;

void ExpectFresh(const SceneObject& o) {
  SCOPED_TRACE(o.Name());
  const Pose e = Expected(o);
  const Transform& t = o.GetTransform();
  ExpectNear(t.Position(), e.position);
  ExpectSameRotation(t.Rotation(), e.rotation);
  ExpectNear(t.LossyScale(), e.scale);
}

// Root > Parent > Child > Leaf, each offset, turned and scaled, plus a sibling of Parent; every
// world value read once, so each change below meets values that were already worked out.
class TransformTree : public ::testing::Test {
 protected:
  void SetUp() override {
    Place(root, {1, 2, 0}, 30, {2, 2, 1});
    Place(parent, {0, 1, 0}, 45, {1, 0.5f, 1});
    Place(child, {3, 0, 1}, -60, {1.5f, 1, 1});
    Place(leaf, {0.5f, -1, 0}, 10, {1, 1, 1});
    Place(sibling, {-2, 0, 0}, 90, {1, 1, 1});
    // With false the local values just placed survive the reparenting, so the tree is built from
    // exactly the numbers above.
    parent.SetParent(&root, false);
    child.SetParent(&parent, false);
    leaf.SetParent(&child, false);
    sibling.SetParent(&root, false);
    ReadAll();
  }
  static void Place(SceneObject& o, Vector3 p, float degrees, Vector3 s) {
    Transform& t = o.GetTransform();
    t.SetLocalPosition(p);
    t.SetLocalRotation(Quaternion::AngleAxis(degrees, {0, 0, 1}));
    t.SetLocalScale(s);
  }
  void ReadAll() {
    // The results are thrown away; asking is the point, since it makes each Transform work out its
    // values before the next change.
    for (SceneObject* o : All()) (void)o->GetTransform().Position(), (void)o->GetTransform().Rotation();
  }
  void ExpectAllFresh() {
    for (SceneObject* o : All()) ExpectFresh(*o);
  }
  // An object added to the fixture has to be listed here too, or ReadAll and ExpectAllFresh pass
  // it by.
  std::vector<SceneObject*> All() { return {&root, &parent, &child, &leaf, &sibling}; }

  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& parent = engine.CreateObject("Parent");
  SceneObject& child = engine.CreateObject("Child");
  SceneObject& leaf = engine.CreateObject("Leaf");
  SceneObject& sibling = engine.CreateObject("Sibling");
};

TEST_F(TransformTree, WorldValuesFollowAChangeAnywhereAbove) {
  enum class Set { LocalPosition, LocalRotation, LocalScale, Position, Rotation };
  // Rotations are given as Euler angles in degrees.
  const struct {
    const char* name;
    SceneObject& object;
    Set set;
    Vector3 value;
  } cases[] = {
      {"grandparent moved", root, Set::LocalPosition, {-4, 7, 2}},
      {"grandparent turned", root, Set::LocalRotation, {0, 0, -20}},
      {"grandparent scaled", root, Set::LocalScale, {3, 1, 2}},
      {"parent moved in the world", parent, Set::Position, {5, 5, 5}},
      {"parent turned in the world", parent, Set::Rotation, {0, 0, 70}},
      {"deep child placed in the world", child, Set::Position, {-1, -2, -3}},
      {"deep child tilted in the world", child, Set::Rotation, {15, 0, 0}},
      {"leaf moved", leaf, Set::LocalPosition, {2, 2, 2}},
      {"grandparent set where it is", root, Set::LocalPosition, {-4, 7, 2}},
  };
  // The cases share one tree and build on each other. By the last one the root's local position is
  // still the (-4, 7, 2) of the first, so the setter receives the value it already holds and the
  // tree must stay right.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = c.object.GetTransform();
    switch (c.set) {
      case Set::LocalPosition:
        t.SetLocalPosition(c.value);
        break;
      case Set::LocalRotation:
        t.SetLocalRotation(Quaternion::Euler(c.value));
        break;
      case Set::LocalScale:
        t.SetLocalScale(c.value);
        break;
      case Set::Position:
        t.SetPosition(c.value);
        break;
      case Set::Rotation:
        t.SetRotation(Quaternion::Euler(c.value));
        break;
    }
    ExpectAllFresh();
    ReadAll();
  }
}

TEST_F(TransformTree, WorldSettersLandWhereAskedUnderTurnedAndScaledParents) {
  leaf.GetTransform().SetPosition({7, -3, 4});
  ExpectNear(leaf.GetTransform().Position(), {7, -3, 4});
  const Quaternion turn = Quaternion::AngleAxis(33, {0, 0, 1});
  leaf.GetTransform().SetRotation(turn);
  ExpectSameRotation(leaf.GetTransform().Rotation(), turn);
  // Its parent moved afterwards: it rides along, its local values untouched.
  const Vector3 local = leaf.GetTransform().LocalPosition();
  child.GetTransform().SetPosition({0, 0, 0});
  // Compared exactly, not within a tolerance: moving the parent must not touch the leaf's local
  // values at all.
  EXPECT_EQ(leaf.GetTransform().LocalPosition(), local);
  ExpectAllFresh();
}

TEST_F(TransformTree, ReparentingWithAndWithoutKeepingTheWorldPose) {
  const Vector3 before = child.GetTransform().Position();
  const Quaternion turn = child.GetTransform().Rotation();
  // With true the world place and rotation stay, so the local values have to be worked out anew
  // under the sibling, and rounding calls for a tolerance.
  child.SetParent(&sibling, true);
  ExpectNear(child.GetTransform().Position(), before);
  ExpectSameRotation(child.GetTransform().Rotation(), turn);
  ExpectAllFresh();
  parent.GetTransform().SetLocalPosition({9, 9, 9});  // the old parent no longer carries it
  ExpectNear(child.GetTransform().Position(), before);
  sibling.GetTransform().SetLocalPosition({-5, 1, 0});  // the new one does, and its leaf
  ExpectAllFresh();
  ReadAll();

  const Vector3 local = child.GetTransform().LocalPosition();
  child.SetParent(&parent, false);
  EXPECT_EQ(child.GetTransform().LocalPosition(), local);
  ExpectAllFresh();
  ReadAll();
  // Without a parent, local and world are the same thing, so the kept local position becomes the
  // world position.
  child.SetParent(nullptr, false);
  ExpectNear(child.GetTransform().Position(), local);
  ExpectAllFresh();
}

TEST_F(TransformTree, AZeroScaleAboveCollapsesTheSubtreeAndGivesItBack) {
  parent.GetTransform().SetLocalScale({0, 0, 0});
  ExpectNear(leaf.GetTransform().Position(), parent.GetTransform().Position());
  ExpectNear(leaf.GetTransform().LossyScale(), {0, 0, 0});
  // Placing a child in a collapsed space gives no infinities; it stays on the parent.
  child.GetTransform().SetPosition({4, 4, 4});
  // Going from world to local means undoing the parent's scale, and a plain division by 0 would
  // give an infinity or NaN here.
  EXPECT_TRUE(std::isfinite(child.GetTransform().LocalPosition().x));
  ExpectNear(child.GetTransform().Position(), parent.GetTransform().Position());
  parent.GetTransform().SetLocalScale({1, 0.5f, 1});
  ExpectAllFresh();
  EXPECT_NE(leaf.GetTransform().Position(), parent.GetTransform().Position());
}

TEST_F(TransformTree, InactiveAndDoomedParentsStillCarryTheirChildren) {
  parent.SetActive(false);
  root.GetTransform().SetLocalPosition({10, 0, 0});
  ExpectAllFresh();

  // Destruction waits for the end of the frame; meanwhile the child is lifted out, keeping its
  // place, and its parent's last moves no longer reach it.
  engine.Destroy(parent);
  root.GetTransform().SetLocalRotation(Quaternion::AngleAxis(80, {0, 0, 1}));
  const Vector3 at = child.GetTransform().Position();
  child.SetParent(nullptr, true);
  root.GetTransform().SetLocalPosition({-10, 0, 0});
  // The frame ends here and the parent goes with it. ExpectAllFresh would still visit the parent,
  // so from here on child and leaf are checked singly.
  world.Step();
  ExpectNear(child.GetTransform().Position(), at);
  ExpectNear(leaf.GetTransform().Position(), Expected(leaf).position);
}

TEST(Transform, ACopiedTemplateTakesItsPlaceFromItsNewParent) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& templ = engine.CreateTemplate("Piece");
  SceneObject& part = engine.CreateTemplate("Part", &templ);
  templ.GetTransform().SetLocalPosition({100, 100, 0});
  part.GetTransform().SetLocalPosition({1, 0, 0});
  const Vector3 partInTemplate = part.GetTransform().Position();  // worked out before the copy

  SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({0, 5, 0});
  holder.GetTransform().SetLocalScale({2, 2, 2});
  (void)holder.GetTransform().Position();
  SceneObject& copy = engine.Instantiate(templ, &holder);
  SceneObject& copiedPart = copy.Child(0);
  // The copy keeps its local (100, 100, 0): doubled and shifted by the holder it stands at (200,
  // 205, 0), and the part adds 2 on x. A world value carried over from the template would read
  // (101, 100, 0).
  ExpectNear(copiedPart.GetTransform().Position(), {202, 205, 0});

  copy.GetTransform().SetLocalPosition({0, 0, 0});
  ExpectNear(copiedPart.GetTransform().Position(), {2, 5, 0});
  ExpectNear(part.GetTransform().Position(), partInTemplate);
}

// Random changes and reads over a small forest, each world value checked against one composed
// afresh: any change whose news does not reach a kept value shows here.
TEST(Transform, RandomChangesAndReadsAlwaysGiveFreshWorldValues) {
  TestWorld world;
  Engine& engine = world.Engine();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&engine.CreateObject("O" + std::to_string(i)));
  // A fixed seed repeats the same run, so a reported round can be reached again with the same
  // library.
  std::mt19937 random(7);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const auto vector = [&](float lo, float hi) { return Vector3{number(lo, hi), number(lo, hi), number(lo, hi)}; };
  const auto turn = [&] { return Quaternion::AngleAxis(number(-180, 180), {0, 0, 1}); };

  for (int round = 0; round < 2000; ++round) {
    SceneObject& o = *objects[static_cast<std::size_t>(pick(8))];
    Transform& t = o.GetTransform();
    switch (pick(8)) {
      case 0:
        t.SetLocalPosition(vector(-5, 5));
        break;
      case 1:
        t.SetLocalRotation(turn());
        break;
      case 2:
        // Kept well away from 0, so that the world setters can undo the scale.
        t.SetLocalScale(vector(0.5f, 2));
        break;
      case 3:
        t.SetPosition(vector(-5, 5));
        break;
      case 4:
        t.SetRotation(turn());
        break;
      case 5:
      case 6: {
        // Deep trees stay shallow enough to keep the rounding small.
        SceneObject* p = pick(4) == 0 ? nullptr : objects[static_cast<std::size_t>(pick(8))];
        int depth = 0;
        // Counts p and everything above it, not the subtree o brings along. p can be o itself or
        // lie below it, so SetParent must not leave a cycle: this climb and Expected would never
        // end.
        for (SceneObject* a = p; a; a = a->Parent()) ++depth;
        if (depth < 4) o.SetParent(p, pick(2) == 0);
        break;
      }
      default:
        break;  // a read only
    }
    // One object is read per round, so others can go through many changes before their values are
    // asked for.
    SceneObject& read = *objects[static_cast<std::size_t>(pick(8))];
    const Pose e = Expected(read);
    ExpectNear(read.GetTransform().Position(), e.position, 1e-2f);
    ExpectSameRotation(read.GetTransform().Rotation(), e.rotation);
    ExpectNear(read.GetTransform().LossyScale(), e.scale, 1e-2f);
    if (HasFailure()) FAIL() << "first wrong in round " << round;
  }
}

}  // namespace
}  // namespace platform
