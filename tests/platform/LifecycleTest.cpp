/*
 * Checks which lifecycle hooks the engine calls on components, in what order and in which frame.
 * Recorder appends "label.Hook" to the global journal, which the Lifecycle fixture points at its
 * own list for the length of a test. Take empties that list, so an expectation sees just the calls
 * made since the Take before it. Wrecker and Switcher change the scene from inside hooks, to cover
 * destruction and activation while the engine is busy calling components.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::TestWorld;

// Null outside a Lifecycle test; Note then drops the call instead of writing to a list that is
// gone.
std::vector<std::string>* journal = nullptr;

// Writes every lifecycle call it receives into the journal.
class Recorder : public Component {
 public:
  static constexpr std::string_view TypeName = "Recorder";
  std::string label = "r";
  static auto Fields() { return std::tuple{Field{"label", &Recorder::label}}; }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  // Reads label at the time of the call, so a label set after AddComponent shows up in later
  // entries only.
  void Note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal = &calls; }
  // Runs after the test body, so hooks called while a local TestWorld is torn down still find a
  // live list.
  void TearDown() override { journal = nullptr; }
  // Leaves an empty list behind; without that, each comparison would also see the calls already
  // checked.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, TheExactSequenceOfCalls) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& object = engine.CreateObject("Machine");
  object.AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"})) << "created and enabled at once";

  // 1/60 s frames: the first frame owes no physics step yet (0.0167 < 0.02).
  world.Step();
  EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
  world.Step();
  // Two frames make 0.0333 s, enough for one 0.02 s physics step, which runs ahead of Update.
  EXPECT_EQ(Take(), (Calls{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));

  object.SetActive(false);
  EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
  world.Step();
  EXPECT_EQ(Take(), Calls{}) << "nothing ticks while inactive";

  object.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"r.OnEnable"})) << "awake and start happen once";
  // Fourth frame: 0.0667 s in all owes three physics steps. The third frame used up the second one
  // while the object slept, so one is left and none are made up for.
  world.Step();
  EXPECT_EQ(Take(), (Calls{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));

  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(Take(), (Calls{"r.Pause", "r.Resume"}));

  engine.Destroy(object);
  EXPECT_EQ(Take(), Calls{}) << "destruction waits for the end of the frame";
  world.Step();
  // The doomed object gets a full last frame, and is disabled before it is destroyed.
  EXPECT_EQ(Take(), (Calls{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(engine.GetScene().RootCount(), 0u);
}

TEST_F(Lifecycle, ChildrenFollowTheirParentsSwitch) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& parent = engine.CreateObject("Parent");
  SceneObject& child = engine.CreateObject("Child", &parent);
  SceneObject& off = engine.CreateObject("Off", &parent);
  // Switched off before its Recorder is added, so that Recorder has not woken yet; its Awake comes
  // only with the switch further down.
  off.SetActive(false);
  parent.AddComponent<Recorder>().label = "p";
  child.AddComponent<Recorder>().label = "c";
  off.AddComponent<Recorder>().label = "o";
  Take();  // labels were set after Awake; only what follows matters

  parent.SetActive(false);
  // Parent first, then child. "o" is missing because it was never enabled.
  EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the object's own switch, which the parent leaves alone; ActiveInHierarchy also
  // takes the ancestors into account.
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"})) << "a child switched off stays asleep";
  off.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"o.Awake", "o.OnEnable"}));
}

TEST_F(Lifecycle, ComponentEnableSwitchAndStartBeforeFirstUpdate) {
  TestWorld world;
  SceneObject& object = world.Engine().CreateObject("Thing");
  auto& recorder = object.AddComponent<Recorder>();
  recorder.SetEnabled(false);
  // Drops what adding and disabling the component logged, so the next check covers the frame
  // alone.
  Take();
  world.Step();
  EXPECT_EQ(Take(), Calls{}) << "a component disabled before its first frame does not start";
  recorder.SetEnabled(true);
  EXPECT_EQ(Take(), (Calls{"r.OnEnable"}));
  world.Step();
  // A physics step falls in this frame, but nothing steps before it has started.
  EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
}

// Destroys another object (or itself) from Update, and re-parents during a callback.
class Wrecker : public Component {
 public:
  static constexpr std::string_view TypeName = "Wrecker";
  Handle<SceneObject> victim;
  // Makes the destruction a single request, however many frames follow.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    if (SceneObject* v = victim.Get()) GetEngine().Destroy(*v);
  }
};

TEST_F(Lifecycle, DestroyDuringUpdateWaitsAndHandlesGoStale) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& victim = engine.CreateObject("Victim");
  SceneObject& victimChild = engine.CreateObject("VictimChild", &victim);
  // The Recorder sits on the child while the parent is destroyed, so its last calls show that
  // destruction takes the whole subtree.
  auto& recorder = victimChild.AddComponent<Recorder>();
  recorder.label = "v";
  Handle<Recorder> recorderHandle(&recorder);
  Handle<SceneObject> victimHandle(&victim);
  engine.CreateObject("Wrecker").AddComponent<Wrecker>().victim = &victim;
  Take();

  world.Step();
  // The victim's child still updates in the frame it is destroyed in, then goes at the end.
  const Calls calls = Take();
  // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap round.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 2], "v.OnDisable");
  EXPECT_EQ(calls.back(), "v.OnDestroy");
  // Nobody reset these handles; they turn false because their targets are gone. The references
  // victim, victimChild and recorder must not be used from here on.
  EXPECT_FALSE(victimHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(engine.GetScene().Find("Victim"), nullptr);
}

// Overrides no hook, so the engine must tick it nowhere.
struct Idle : Component {};

TEST_F(Lifecycle, IdleComponentsAreNotTicked) {
  // Both checks happen at compile time. Recorder also overrides Awake, OnEnable, Start, OnDisable
  // and OnDestroy, yet these add no bit to its mask.
  static_assert(detail::HookMask<Idle>() == 0);
  static_assert(detail::HookMask<Recorder>() == (HookUpdate | HookLateUpdate | HookFixedUpdate | HookApplicationPause));
}

TEST_F(Lifecycle, ReparentingKeepsWorldPosition) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& a = engine.CreateObject("A");
  a.GetTransform().SetLocalPosition({10, 0, 0});
  a.GetTransform().SetLocalScale({2, 2, 1});
  SceneObject& b = engine.CreateObject("B");
  b.GetTransform().SetLocalPosition({12, 4, 0});
  // The local position becomes the world offset divided by the parent's scale: (12 - 10) / 2 = 1
  // and (4 - 0) / 2 = 2.
  b.SetParent(&a);
  EXPECT_EQ(b.GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(b.GetTransform().Position(), (Vector3{12, 4, 0}));
  b.SetParent(nullptr);
  EXPECT_EQ(b.GetTransform().Position(), (Vector3{12, 4, 0}));
  EXPECT_EQ(&b.Root(), &b);
  a.SetParent(&a);  // refused: it would make a cycle
  EXPECT_EQ(a.Parent(), nullptr);
}

// Switches other objects on and off while it wakes: each switch is a walk nested in the one
// that woke it.
class Switcher : public Component {
 public:
  static constexpr std::string_view TypeName = "Switcher";
  std::vector<Handle<SceneObject>> targets;
  void Awake() override {
    // Flips each target's own switch; a target that is gone is skipped, as its handle yields null.
    for (auto& t : targets)
      if (SceneObject* o = t.Get()) o->SetActive(!o->ActiveSelf());
  }
};

TEST_F(Lifecycle, HooksMaySwitchObjectsWhileAWalkIsUnderWay) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& root = engine.CreateObject("Root");
  // Off while the children are built, so the Switchers wake together in the SetActive(true) below
  // and not one by one as they are added.
  root.SetActive(false);
  std::vector<SceneObject*> others;
  for (int i = 0; i < 8; ++i) {
    SceneObject& child = engine.CreateObject("Child", &root);
    SceneObject& other = engine.CreateObject("Other");
    other.SetActive(false);
    other.AddComponent<Recorder>().label = "o";
    child.AddComponent<Switcher>().targets = {&other};
    others.push_back(&other);
  }
  Take();
  root.SetActive(true);  // eight nested walks inside one
  for (SceneObject* o : others) EXPECT_TRUE(o->ActiveInHierarchy());
  // 8 objects with Awake and OnEnable each make 16. No frame is stepped, so no Start is among
  // them.
  EXPECT_EQ(Take().size(), 16u) << "each woke and was enabled once";
}

TEST_F(Lifecycle, MovingAnObjectIntoTheTemplatesPutsItToSleep) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& templ = engine.CreateTemplate("Ball");
  SceneObject& live = engine.CreateObject("Live");
  live.AddComponent<Recorder>();
  world.Step();
  Take();
  live.SetParent(&templ);
  // Only OnDisable: the object is put to sleep, not destroyed.
  EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
  EXPECT_FALSE(live.ActiveInHierarchy());
  EXPECT_FALSE(live.GetScene().IsLoaded());
  world.Step();
  EXPECT_EQ(Take(), Calls{}) << "templates never tick";
  // Clearing the parent makes it a root of the scene it is in now; it does not go back to the one
  // it came from.
  live.SetParent(nullptr);
  EXPECT_FALSE(live.GetScene().IsLoaded()) << "a root of the template holder stays a template";
}

}  // namespace
}  // namespace platform
