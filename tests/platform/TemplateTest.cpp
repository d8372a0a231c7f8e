/*
 * Builds small object trees from templates or live objects, copies them with Instantiate and
 * compares the copy with its source. Two small components list their copied members in Fields(),
 * and the tests fill those with plain values and with handles to objects and components. After the
 * copy, a handle that pointed into the copied tree has to lead to the matching part of the new
 * tree, and one that pointed outside has to keep its target. The remaining checks cover when Awake
 * runs and when a handle stops answering for a destroyed object.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing_support::TestWorld;

class Linked : public Component {
 public:
  static constexpr std::string_view TypeName = "Linked";
  float speed = 1;
  Handle<SceneObject> target;
  Handle<Linked> peer;
  std::vector<Handle<SceneObject>> list;
  int awakeCount = 0;  // runtime state: not a field, so never copied
  // A copy receives what this tuple names. awakeCount is left out, so a copy starts it at 0 and a
  // count of 1 proves a single wake of its own.
  static auto Fields() {
    return std::tuple{Field{"speed", &Linked::speed}, Field{"target", &Linked::target}, Field{"peer", &Linked::peer},
                      Field{"list", &Linked::list}};
  }
  void Awake() override { ++awakeCount; }
};

// A designer record held by value, with a reference inside.
struct Row {
  Handle<SceneObject> point;
  float weight = 0;
  // The record lists its own members too, which is how a handle nested inside a component's field
  // can be found and remapped.
  static auto Fields() { return std::tuple{Field{"point", &Row::point}, Field{"weight", &Row::weight}}; }
};

class Rows : public Component {
 public:
  static constexpr std::string_view TypeName = "Rows";
  std::vector<Row> rows;
  std::optional<Row> extra;
  static auto Fields() { return std::tuple{Field{"rows", &Rows::rows}, Field{"extra", &Rows::extra}}; }
};

TEST(Template, ReferencesInsideRecordsAreRemappedToo) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& templ = engine.CreateTemplate("Spawner");
  SceneObject& point = engine.CreateTemplate("Point", &templ);
  auto& rows = templ.AddComponent<Rows>();
  // One row points at the child and one at the root itself, so the remapping has to cover the
  // tree's top as well as what hangs below it.
  rows.rows = {Row{&point, 1}, Row{&templ, 2}};
  rows.extra = Row{&point, 3};
  SceneObject& copy = engine.Instantiate(templ);
  auto* copied = copy.GetComponent<Rows>();
  ASSERT_EQ(copied->rows.size(), 2u);
  EXPECT_EQ(copied->rows[0].point.Get(), &copy.Child(0));
  EXPECT_EQ(copied->rows[1].point.Get(), &copy);
  EXPECT_EQ(copied->rows[1].weight, 2);
  EXPECT_EQ(copied->extra->point.Get(), &copy.Child(0));
}

TEST(Template, TemplatesNeverWake) {
  TestWorld world;
  SceneObject& templ = world.Engine().CreateTemplate("Ball");
  auto& linked = templ.AddComponent<Linked>();
  world.Step(3);
  EXPECT_EQ(linked.awakeCount, 0);
  EXPECT_FALSE(templ.ActiveInHierarchy());
  // The template's own switch stays on although it counts as inactive, so its copy can start
  // active without anyone switching it on.
  EXPECT_TRUE(templ.ActiveSelf());
  EXPECT_FALSE(templ.GetScene().IsLoaded());
}

TEST(Template, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& outside = engine.CreateObject("Outside");

  SceneObject& templ = engine.CreateTemplate("Ball");
  templ.SetTag("Ball To Crush");
  templ.SetLayer(3);
  templ.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& half = engine.CreateTemplate("Half", &templ);
  SceneObject& hidden = engine.CreateTemplate("Inactive", &templ);
  hidden.SetActive(false);
  auto& rootLink = templ.AddComponent<Linked>();
  auto& halfLink = half.AddComponent<Linked>();
  rootLink.speed = 7;
  rootLink.target = &half;    // inside the tree: must point at the copy's child
  rootLink.peer = &halfLink;  // a component inside the tree
  // One list holds both kinds of reference, so each entry has to be judged by itself and not the
  // list as a whole.
  rootLink.list = {&half, &outside};
  halfLink.target = &outside;  // outside the tree: kept as it is

  SceneObject& copy = engine.Instantiate(templ);
  ASSERT_TRUE(copy.GetScene().IsLoaded());
  EXPECT_NE(copy.Id(), templ.Id());
  EXPECT_EQ(copy.Tag(), "Ball To Crush");
  EXPECT_EQ(copy.Layer(), 3);
  EXPECT_EQ(copy.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  ASSERT_EQ(copy.ChildCount(), 2u);
  SceneObject& copyHalf = copy.Child(0);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_TRUE(copyHalf.ActiveInHierarchy());
  EXPECT_FALSE(copy.Child(1).ActiveSelf()) << "each object keeps its own switch";

  auto* copyLink = copy.GetComponent<Linked>();
  auto* copyHalfLink = copyHalf.GetComponent<Linked>();
  ASSERT_TRUE(copyLink && copyHalfLink);
  EXPECT_EQ(copyLink->speed, 7);
  EXPECT_EQ(copyLink->target.Get(), &copyHalf);
  EXPECT_EQ(copyLink->peer.Get(), copyHalfLink);
  EXPECT_EQ(copyLink->list[0].Get(), &copyHalf);
  EXPECT_EQ(copyLink->list[1].Get(), &outside);
  EXPECT_EQ(copyHalfLink->target.Get(), &outside);
  EXPECT_EQ(copyLink->awakeCount, 1) << "woken once, after the tree was complete";
  EXPECT_EQ(rootLink.target.Get(), &half) << "the template is untouched";
}

TEST(Template, InstantiateUnderAParentAndCopyALiveObject) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({5, 0, 0});
  SceneObject& live = engine.CreateObject("Live");
  live.GetTransform().SetLocalPosition({1, 1, 0});
  live.AddComponent<Linked>().speed = 3;
  SceneObject& copy = engine.Instantiate(live, &holder);
  EXPECT_EQ(copy.Parent(), &holder);
  // The copy keeps its local (1, 1, 0) under the holder at (5, 0, 0), which puts it at (6, 1, 0)
  // in the world.
  EXPECT_EQ(copy.GetTransform().Position(), (Vector3{6, 1, 0}));
  EXPECT_EQ(copy.GetComponent<Linked>()->speed, 3);
  EXPECT_EQ(copy.GetComponent<Linked>()->awakeCount, 1);
}

TEST(Handle, AnswersAbsentAfterDestruction) {
  Handle<SceneObject> handle;
  EXPECT_FALSE(handle);
  {
    // The world lives in this inner block so that the last check asks a handle whose whole engine
    // is gone.
    TestWorld world;
    SceneObject& object = world.Engine().CreateObject("Short-lived");
    handle = &object;
    EXPECT_EQ(handle.Get(), &object);
    world.Engine().GetScene().DestroyImmediate(object);
    EXPECT_FALSE(handle);
    // A new object may reuse the slot; the old handle must still answer absent.
    SceneObject& next = world.Engine().CreateObject("Next");
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Handle<SceneObject>(&next));
  }
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace platform
