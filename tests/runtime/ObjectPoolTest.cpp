/*
 * Checks the pool that hands out copies of templates and takes them back for reuse. A pull takes a
 * waiting copy of the template, else a waiting object of the right type that the pool did not
 * make, else creates a copy; a push switches the object off, hides it, detaches it and files it.
 * ObjectPool is called through static functions, but its contents and logging switch belong to the
 * current engine, so the fixture's world gives a test an empty pool. CurrentObjectsCount() counts
 * what is waiting, not what is in play.
 */
#include "runtime/ObjectPool.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "runtime/ObjectUtils.h"
#include "runtime/SceneObjectUtils.h"
#include "support/HeapCount.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using platform::Handle;
using platform::Log;
using platform::SceneObject;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Utilities::ObjectPool;
using Utilities::ObjectUtils;
using Utilities::SceneObjectUtils;

// Counts its own switching on and off, so a test can tell how often a copy was woken and put to
// sleep.
class Ore : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "PoolTestOre";
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// A second component type, used to refer to an object by something other than Ore.
class Spark : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "PoolTestSpark";
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  // Creating the world is what provides the pool, so it has to exist before any ObjectPool call.
  TestWorld world;
  platform::Engine& Engine() { return world.Engine(); }
  // The template is itself an Ore, so pulls through the returned reference hand out Ore copies.
  Ore& OreTemplate(const std::string& name) { return Engine().CreateTemplate(name).AddComponent<Ore>(); }
  std::string IdText(const SceneObject& o) { return std::to_string(o.Id()); }
};

TEST_F(ObjectPoolTest, PullPushPullHandsBackTheSameObjectActiveAndDetached) {
  Ore& templ = OreTemplate("Ball");
  Ore* first = ObjectPool::PullOrCreate(&templ);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, &templ);
  EXPECT_TRUE(first->Object().ActiveInHierarchy());
  // Taken after the pull, because the copy in play is not part of the count.
  const int before = ObjectPool::CurrentObjectsCount();

  SceneObject& holder = Engine().CreateObject("Holder");
  // Gives the push a parent to detach from; otherwise the null parent below would prove nothing.
  first->Object().SetParent(&holder);
  ObjectPool::Push(first);
  // The reference stays usable after the push because a filed object is kept and not destroyed.
  SceneObject& pooled = first->Object();
  EXPECT_EQ(pooled.Parent(), nullptr);
  EXPECT_TRUE(pooled.Hidden());
  EXPECT_FALSE(pooled.ActiveSelf());
  EXPECT_EQ(first->disables, 1);  // disable handlers ran
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), before + 1);

  Ore* second = ObjectPool::PullOrCreate(&templ);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(pooled.ActiveInHierarchy());
  EXPECT_FALSE(pooled.Hidden());
  // Once when the copy was made and once for this pull.
  EXPECT_EQ(second->enables, 2);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), before);
  // Pulling works on copies: the template keeps its active flag and stays outside the loaded
  // scene.
  EXPECT_TRUE(templ.Object().ActiveSelf());
  EXPECT_FALSE(templ.Object().GetScene().IsLoaded());
}

TEST_F(ObjectPoolTest, CopiesOfATemplateComeBackLastInFirstOut) {
  Ore& templ = OreTemplate("Ball");
  Ore* a = ObjectPool::PullOrCreate(&templ);
  Ore* b = ObjectPool::PullOrCreate(&templ);
  // Pushed a then b, so b comes out first and a second. The third pull finds nothing waiting and
  // has to make a new copy.
  ObjectPool::Push(a);
  ObjectPool::Push(b);
  EXPECT_EQ(ObjectPool::PullOrCreate(&templ), b);
  EXPECT_EQ(ObjectPool::PullOrCreate(&templ), a);
  Ore* fresh = ObjectPool::PullOrCreate(&templ);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 0);
}

TEST_F(ObjectPoolTest, CopiesAreFiledUnderTheirOwnTemplateWhateverTypeTheyArePushedAs) {
  SceneObject& ballTemplate = Engine().CreateTemplate("Ball");
  ballTemplate.AddComponent<Ore>();
  ballTemplate.AddComponent<Spark>();
  Ore& otherTemplate = OreTemplate("Bar");

  SceneObject* ball = ObjectPool::PullOrCreate(&ballTemplate);
  // Pulled as a plain object and pushed through its Spark; what decides the filing is the template
  // the copy came from, not the pointer's type.
  ObjectPool::Push(ball->GetComponent<Spark>());
  // The waiting ball does have an Ore, but it belongs to the other template, so this pull makes a
  // new copy.
  EXPECT_NE(&ObjectPool::PullOrCreate(&otherTemplate)->Object(), ball);  // not handed out as another template
  EXPECT_EQ(&ObjectPool::PullOrCreate<Ore>(&ballTemplate)->Object(), ball);
}

TEST_F(ObjectPoolTest, PushingTheSameCopyTwiceWarnsOnceAndHoldsItOnce) {
  Ore& templ = OreTemplate("Ball");
  Ore* copy = ObjectPool::PullOrCreate(&templ);
  // Started after the pull, so the captured lines come from the two pushes alone.
  LogCapture log;
  ObjectPool::Push(copy);
  ObjectPool::Push(copy);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, Log::Level::Warning);
  EXPECT_EQ(log.lines[0].text, "Object Pool: Object you try to push is already in pool. Object Name = Ball, ID = " +
                                   IdText(copy->Object()));
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 1);
  EXPECT_EQ(ObjectPool::PullOrCreate(&templ), copy);
  // Had the object been filed twice, this pull would hand it to a second user while the first
  // still holds it.
  EXPECT_NE(ObjectPool::PullOrCreate(&templ), copy);
}

TEST_F(ObjectPoolTest, RefusedPushesOnlyLogAnError) {
  SceneObject& root = Engine().CreateTemplate("Press");
  // A child of a template, so accepting it would tear a piece out of the template; the checks at
  // the end confirm that parent, active flag and visibility are unchanged.
  SceneObject& part = Engine().CreateTemplate("Piston", &root);
  LogCapture log;
  ObjectPool::Push(&part);
  // The cast gives the null a type, which the push needs to choose its form.
  ObjectPool::Push(static_cast<Ore*>(nullptr));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].level, Log::Level::Error);
  // Searching backwards from position 0 can match just at the start, so this tests the prefix.
  EXPECT_EQ(log.lines[0].text.rfind("Object Pool: ", 0), 0u);
  EXPECT_NE(log.lines[0].text.find("template"), std::string::npos);
  EXPECT_NE(log.lines[0].text.find("(Piston)"), std::string::npos);
  EXPECT_EQ(log.lines[1].level, Log::Level::Error);
  EXPECT_EQ(log.lines[1].text, "Object Pool: Object you try to push is null.");

  EXPECT_EQ(part.Parent(), &root);
  EXPECT_TRUE(part.ActiveSelf());
  EXPECT_FALSE(part.Hidden());
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 0);
}

TEST_F(ObjectPoolTest, ObjectsNotMadeByThePoolAreReusedByType) {
  Ore& handMade = Engine().CreateObject("HandMade").AddComponent<Ore>();
  Ore& ballTemplate = OreTemplate("Ball");
  Ore& barTemplate = OreTemplate("Bar");

  // A waiting copy of the same template comes first.
  Ore* ball = ObjectPool::PullOrCreate(&ballTemplate);
  ObjectPool::Push(ball);
  // This object has no template, so it waits under its type. Although it was pushed last, the pull
  // below still prefers the copy that matches the template.
  ObjectPool::Push(&handMade);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 2);
  EXPECT_EQ(ObjectPool::PullOrCreate(&ballTemplate), ball);

  // Otherwise a pull of any template of that type takes the hand-made object...
  EXPECT_EQ(ObjectPool::PullOrCreate(&barTemplate), &handMade);
  EXPECT_TRUE(handMade.Object().ActiveInHierarchy());
  EXPECT_FALSE(handMade.Object().Hidden());
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 0);

  // ...which from then on belongs to that template.
  ObjectPool::Push(&handMade);
  // The hand-made object was given out for Bar and is now filed there, so a pull for Ball passes
  // it by and makes a new copy.
  EXPECT_NE(ObjectPool::PullOrCreate(&ballTemplate), &handMade);
  EXPECT_EQ(ObjectPool::PullOrCreate(&barTemplate), &handMade);

  // An object of another type is not handed out for Ore.
  SceneObject& plain = Engine().CreateObject("Plain");
  ObjectPool::Push(&plain);
  EXPECT_NE(&ObjectPool::PullOrCreate(&ballTemplate)->Object(), &plain);
  // This template is asked for as a plain object and not as an Ore, so the waiting plain object
  // fits.
  EXPECT_EQ(ObjectPool::PullOrCreate(&Engine().CreateTemplate("Empty")), &plain);
}

TEST_F(ObjectPoolTest, InformationLinesFollowTheLoggingSwitch) {
  Ore& templ = OreTemplate("Ball");
  {
    LogCapture log;
    // Goes through creating, pushing and pulling once with the switch off, its state in a new
    // world.
    ObjectPool::Push(ObjectPool::PullOrCreate(&templ));
    ObjectPool::PullOrCreate(&templ);
    EXPECT_TRUE(log.lines.empty());
  }
  ObjectPool::SetLoggingEnabled(true);
  EXPECT_TRUE(ObjectPool::IsLoggingEnabled());
  LogCapture log;
  // The copy pulled in the block above is still out, so the pool is empty and this pull creates
  // one. That gives the order created, pushed, pulled.
  Ore* copy = ObjectPool::PullOrCreate(&templ);
  ObjectPool::Push(copy);
  ObjectPool::PullOrCreate(&templ);
  std::vector<std::string> texts;
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.level, Log::Level::Info);
    texts.push_back(line.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Object Pool: Object Created. Object Name = Ball",
                       "Object Pool: Object Pushed. Object Name = Ball, ID = " + IdText(copy->Object()),
                       "Object Pool: Object Pulled. Object Name = Ball",
                   }));
}

TEST_F(ObjectPoolTest, AFreshEngineStartsWithAnEmptyPool) {
  Ore& templ = OreTemplate("Ball");
  // Leaves the outer pool with two things that differ from a new one: the switch is on and a copy
  // is waiting.
  ObjectPool::SetLoggingEnabled(true);
  ObjectPool::Push(ObjectPool::PullOrCreate(&templ));
  {
    TestWorld other;
    EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 0);
    EXPECT_FALSE(ObjectPool::IsLoggingEnabled());
  }
  // Once the inner world is gone, the outer pool is current again with its copy still in it.
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 1);
}

TEST_F(ObjectPoolTest, PooledObjectsDestroyedElsewhereAreSkipped) {
  Ore& templ = OreTemplate("Ball");
  Ore* a = ObjectPool::PullOrCreate(&templ);
  Ore* b = ObjectPool::PullOrCreate(&templ);
  ObjectPool::Push(a);
  ObjectPool::Push(b);
  // A handle reads as null once its object is destroyed, which the raw pointer b cannot show.
  Handle<Ore> gone = b;
  Engine().Destroy(b->Object());
  world.Step();
  ASSERT_TRUE(ObjectUtils::IsNull(gone));
  // b was pushed last and would have come out first, so the pull has to drop the dead entry and go
  // on to a.
  EXPECT_EQ(ObjectPool::PullOrCreate(&templ), a);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 0);
}

TEST_F(ObjectPoolTest, AFullPoolDestroysWhatIsHandedBack) {
  // The fillers are all different objects, since pushing one twice would be refused and leave the
  // pool short.
  for (int i = 0; i < ObjectPool::MaxObjectsCount; ++i) ObjectPool::Push(&Engine().CreateObject("Filler"));
  ASSERT_EQ(ObjectPool::CurrentObjectsCount(), ObjectPool::MaxObjectsCount);

  SceneObject& extra = Engine().CreateObject("Extra");
  Handle<SceneObject> handle = &extra;
  LogCapture log;
  ObjectPool::Push(&extra);
  ASSERT_EQ(log.lines.size(), 1u);
  // This line appears although the logging switch was not turned on, unlike the created, pushed
  // and pulled messages.
  EXPECT_EQ(log.lines[0].level, Log::Level::Info);
  EXPECT_EQ(log.lines[0].text, "Object Pool: Pool is full. Destroying Object.");
  // The destruction is complete after a step, so the handle is checked after it.
  world.Step();
  EXPECT_TRUE(ObjectUtils::IsNull(handle));
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), ObjectPool::MaxObjectsCount);
}

// ---- Doubling growth, for the steady streams of play

TEST_F(ObjectPoolTest, ADoublingTemplateMakesSparesAsItGrowsAndHandsThemOutFirst) {
  // The copies made so far total 2, 5, 11 and then 23: a pull that finds nothing waiting makes its
  // own copy plus as many spares as existed before, with one spare the first time.
  Ore& templ = OreTemplate("Ball");
  std::vector<Ore*> out;
  std::set<const Ore*> seen;
  // The pool after each pull: 1 new + 1 spare, the spare, 1 new + 2 spares (as many as were
  // made), ..., 1 new + 11 spares.
  const std::vector<int> pooledAfterPull{1, 0, 2, 1, 0, 5, 4, 3, 2, 1, 0, 11};
  for (const int pooled : pooledAfterPull) {
    Ore* ore = ObjectPool::PullOrCreate(&templ, ObjectPool::Growth::Doubling);
    ASSERT_NE(ore, nullptr);
    EXPECT_TRUE(ore->Object().ActiveInHierarchy());
    // insert() reports false for a pointer that is already in the set, so this fails if a copy in
    // play is given out again.
    EXPECT_TRUE(seen.insert(ore).second) << "handed out twice";
    EXPECT_EQ(ObjectPool::CurrentObjectsCount(), pooled);
    out.push_back(ore);
  }
  // A spare woke once when it was made and slept when it was filed, then woke for its pull.
  EXPECT_EQ(out[1]->enables, 2);
  EXPECT_EQ(out[1]->disables, 1);
  for (Ore* ore : out) ObjectPool::Push(ore);
  // 11 spares and the 12 copies handed back make 23, everything that was ever made. The last one
  // pushed is then the first to come out.
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 11 + static_cast<int>(out.size()));
  // Spares are ordinary copies of their template: a plain pull takes them and makes nothing.
  EXPECT_EQ(ObjectPool::PullOrCreate(&templ), out.back());
}

TEST_F(ObjectPoolTest, ADoublingPullAtAFullPoolMakesOnlyItsOwnCopy) {
  // Fillers carry no Ore, so the pull cannot take one of them, and with no room left there is no
  // place to file spares.
  for (int i = 0; i < ObjectPool::MaxObjectsCount; ++i) ObjectPool::Push(&Engine().CreateObject("Filler"));
  Ore& templ = OreTemplate("Ball");
  Ore* ore = ObjectPool::PullOrCreate(&templ, ObjectPool::Growth::Doubling);
  ASSERT_NE(ore, nullptr);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), ObjectPool::MaxObjectsCount);
}

TEST_F(ObjectPoolTest, PrewarmingFillsUpToTheCountWithSleepingCopiesOfTemplatesOnly) {
  Ore& templ = OreTemplate("Ball");
  ObjectPool::Prewarm(&templ, 3);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 3);
  // The number is a level to reach, not an amount to add: 3 are waiting, so asking for 2 does
  // nothing.
  ObjectPool::Prewarm(&templ, 2);  // already there
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 3);
  Ore* first = ObjectPool::PullOrCreate(&templ);
  EXPECT_EQ(first->enables, 2);  // woken when made, and again now
  EXPECT_EQ(first->disables, 1);
  // The pull left 2 waiting, so this makes one more. The copy in play does not count towards the
  // 3.
  ObjectPool::Prewarm(&templ, 3);  // tops up what waits, beside the one in play
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 3);

  SceneObject& live = Engine().CreateObject("Live");
  live.AddComponent<Ore>();
  // A live object is not a template, so the call is ignored, as is the null one after it. The null
  // needs the type spelled out because nullptr has none to deduce.
  ObjectPool::Prewarm(live.GetComponent<Ore>(), 2);
  ObjectPool::Prewarm<Ore>(nullptr, 2);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), 3);
}

TEST_F(ObjectPoolTest, PushesTakeNothingFromTheHeapEvenWhenEveryCopyComesBackAtOnce) {
  // Without a working allocation counter the final comparison would pass without testing anything.
  if (!testing_support::HeapCounting()) GTEST_SKIP() << "the sanitizer build keeps its own operator new";
  Ore& doubling = OreTemplate("Ball");
  Ore& plain = OreTemplate("Bar");
  // Even places use the doubling template and odd ones the plain, so putting a copy back and
  // pulling for the same index asks for the same template again.
  const auto pull = [&](std::size_t i) {
    return i % 2 == 0 ? ObjectPool::PullOrCreate(&doubling, ObjectPool::Growth::Doubling)
                      : ObjectPool::PullOrCreate(&plain);
  };
  // Sized before measuring starts, so the vector's own memory does not show up in the count.
  std::vector<Ore*> out(40);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pull(i);
  // A few go back and come out again, as in play...
  for (int round = 0; round < 3; ++round) {
    // Six places are three copies of each template.
    for (std::size_t i = 0; i < 6; ++i) ObjectPool::Push(out[i]);
    for (std::size_t i = 0; i < 6; ++i) out[i] = pull(i);
  }
  // Everything before this may allocate, including making the copies. From here on, 40 pushes and
  // 40 pulls served from waiting copies must not touch the heap.
  const std::uint64_t before = testing_support::HeapAllocations();
  // ...until the flow ebbs and every copy is back at once; then it picks up again.
  for (Ore* ore : out) ObjectPool::Push(ore);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pull(i);
  EXPECT_EQ(testing_support::HeapAllocations(), before);
}

// Uses no fixture, as these helpers need a world but no pool.
TEST(ObjectPoolUtilities, TemplatesAndNullReferences) {
  TestWorld world;
  SceneObject& templ = world.Engine().CreateTemplate("Ball");
  // A child inside a template counts as a template too, and so does a component on one.
  SceneObject& child = world.Engine().CreateTemplate("Half", &templ);
  SceneObject& live = world.Engine().CreateObject("Live");
  EXPECT_TRUE(SceneObjectUtils::IsTemplate(templ));
  EXPECT_TRUE(SceneObjectUtils::IsTemplate(child));
  EXPECT_TRUE(SceneObjectUtils::IsTemplate(templ.AddComponent<Spark>()));
  EXPECT_FALSE(SceneObjectUtils::IsTemplate(live));
  // Copying a template gives a live object, so the property does not carry over.
  EXPECT_FALSE(SceneObjectUtils::IsTemplate(world.Engine().Instantiate(templ)));

  Handle<SceneObject> handle = &live;
  EXPECT_FALSE(ObjectUtils::IsNull(handle));
  EXPECT_TRUE(ObjectUtils::IsNull(Handle<SceneObject>()));
  EXPECT_TRUE(ObjectUtils::IsNull(static_cast<SceneObject*>(nullptr)));
  // A raw pointer is tested only while its object exists; after the destruction below it is the
  // handle that is asked.
  EXPECT_FALSE(ObjectUtils::IsNull(&live));
  world.Engine().Destroy(live);
  world.Step();
  EXPECT_TRUE(ObjectUtils::IsNull(handle));
}

}  // namespace
