/*
 * Checks when the scheduler resumes coroutines and when it ends them. The small routines at the
 * top each wait in one way and report through pointers to a test's locals, so those locals must
 * outlive the routine's last step. A test starts them on the engine's scheduler, steps a TestWorld
 * frame by frame and compares what was reported. Starting with a null host leaves a routine tied
 * to no component; the Host test covers those that end with their object.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "support/HeapCount.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::TestWorld;

struct Host : Component {
  static constexpr std::string_view TypeName = "Host";
};

// Records the frame number at each step.
Routine Stepper(const Engine* engine, std::vector<std::int64_t>* frames, int steps) {
  for (int i = 0; i < steps; ++i) {
    // Runs before the first wait, so the first entry is the frame in which the routine was
    // started.
    frames->push_back(engine->Time().FrameCount());
    co_await NextFrame{};
  }
  frames->push_back(-engine->Time().FrameCount());  // negative: the end
}

Routine WaitSeconds(const Engine* engine, float seconds, double* doneAt) {
  co_await Seconds{seconds};
  *doneAt = engine->Time().Time();
}

Routine ReuseSeconds(const Engine* engine, std::vector<double>* times) {
  // One object awaited three times: each wait has to count from its own start, so no deadline may
  // be kept in the const object.
  const Seconds second{1.0f};
  for (int i = 0; i < 3; ++i) {
    co_await second;
    times->push_back(engine->Time().Time());
  }
}

Routine WaitPhysics(const Engine* engine, std::vector<std::int64_t>* steps) {
  for (int i = 0; i < 2; ++i) {
    co_await NextPhysicsStep{};
    steps->push_back(engine->Time().PhysicsStepCount());
  }
}

Routine WaitUntil(const bool* flag, int* done) {
  // The predicate holds a pointer, not a copy of the flag, so a change made by the test between
  // frames is seen.
  co_await Until{[flag] { return *flag; }};
  ++*done;
}

struct Countdown : WaitCondition {
  // Counts the questions; mutable because KeepWaiting is const.
  mutable int asks = 0;
  // Nothing here counts it down; the test sets it to 0 to end the wait.
  int left = 3;
  bool KeepWaiting() const override {
    ++asks;
    return left > 0;
  }
};

Routine WaitCondition(const Countdown* condition, int* done) {
  // Waits on the caller's object itself, which therefore has to live until the wait is over.
  co_await *condition;
  ++*done;
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await NextFrame{};
  log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent start");
  co_await Child(log);
  log->push_back("parent after child");
}

Routine WaitHandle(RoutineHandle other, int* done) {
  co_await other;
  ++*done;
}

Routine Forever(int* ticks) {
  for (;;) {
    // Counts the step made at Start too, so n further frames give n + 1.
    ++*ticks;
    co_await NextFrame{};
  }
}

Routine StopsItself(Scheduler* scheduler, RoutineHandle* self, int* after) {
  // Needed before the handle is used: the first step runs inside Start, when the caller has not
  // yet stored the returned handle in *self.
  co_await NextFrame{};
  scheduler->Stop(*self);
  ++*after;  // the current step still finishes
  co_await NextFrame{};
  ++*after;  // never reached
}

Routine Deactivates(SceneObject* object, int* after) {
  co_await NextFrame{};
  object->SetActive(false);
  ++*after;
  co_await NextFrame{};
  ++*after;
}

TEST(Routine, FirstStepRunsAtOnceAndNextFrameResumesNextFrame) {
  TestWorld world;
  std::vector<std::int64_t> frames;
  world.Engine().Routines().Start(nullptr, Stepper(&world.Engine(), &frames, 2));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
  world.Step(3);
  // Pushed 0 at the start, 1 in frame 1 and -2 in frame 2, where the loop is over. The third frame
  // finds nothing left to resume.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1, -2}));
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), 0u);
}

TEST(Routine, SecondsWaitCountsGameTimeAndCanBeReused) {
  TestWorld world;
  double doneAt = -1;
  world.Engine().Routines().Start(nullptr, WaitSeconds(&world.Engine(), 0.5f, &doneAt));
  world.Step(29);  // 0.483 s
  EXPECT_LT(doneAt, 0);
  world.Step();
  // The 30th frame brings the clock to 30/60 = 0.5 s.
  EXPECT_NEAR(doneAt, 0.5, 1e-6);

  std::vector<double> times;
  const double start = world.Engine().Time().Time();
  world.Engine().Routines().Start(nullptr, ReuseSeconds(&world.Engine(), &times));
  world.RunFor(3.1);
  ASSERT_EQ(times.size(), 3u);
  // A wait can end only on a frame, so each time may be off by up to one frame, 1/60 s.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i] - start, i + 1.0, 1.0 / 60 + 1e-6);
}

TEST(Routine, ZeroSecondsStillWaitsForTheNextFrame) {
  TestWorld world;
  double doneAt = -1;
  world.Engine().Routines().Start(nullptr, WaitSeconds(&world.Engine(), 0, &doneAt));
  EXPECT_LT(doneAt, 0);
  world.Step();
  EXPECT_GT(doneAt, 0);
}

TEST(Routine, PhysicsStepWaitResumesAfterEachStep) {
  TestWorld world;
  std::vector<std::int64_t> steps;
  world.Engine().Routines().Start(nullptr, WaitPhysics(&world.Engine(), &steps));
  world.Step();  // 1/60 s: no step yet
  EXPECT_TRUE(steps.empty());
  world.Step(2);
  // The clock is at 0.0333 s after the second frame and 0.05 s after the third, so each of them
  // makes one 0.02 s step.
  EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 2}));
}

TEST(Routine, PredicateAndConditionAreAskedOncePerFrame) {
  TestWorld world;
  bool flag = false;
  int untilDone = 0, conditionDone = 0;
  Countdown countdown;
  world.Engine().Routines().Start(nullptr, WaitUntil(&flag, &untilDone));
  world.Engine().Routines().Start(nullptr, WaitCondition(&countdown, &conditionDone));
  world.Step(2);
  EXPECT_EQ(untilDone, 0);
  flag = true;
  countdown.left = 0;
  world.Step();
  EXPECT_EQ(untilDone, 1);
  EXPECT_EQ(conditionDone, 1);
  // Three frames, three questions: none is asked at Start, and none twice in a frame.
  EXPECT_EQ(countdown.asks, 3);
}

TEST(Routine, NestedRoutineAndWaitingOnAHandle) {
  TestWorld world;
  std::vector<std::string> log;
  world.Engine().Routines().Start(nullptr, Parent(&log));
  // Both entries are there before any frame: the child's first step runs within the parent's.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  world.Step();
  EXPECT_EQ(log.back(), "parent after child") << "the parent resumes in the frame its child ends";

  int ticks = 0, done = 0;
  RoutineHandle forever = world.Engine().Routines().Start(nullptr, Forever(&ticks));
  world.Engine().Routines().Start(nullptr, WaitHandle(forever, &done));
  world.Step(2);
  EXPECT_EQ(done, 0);
  world.Engine().Routines().Stop(forever);
  EXPECT_FALSE(forever.IsRunning());
  world.Step();
  EXPECT_EQ(done, 1) << "a stopped routine counts as ended for its waiters";

  int early = 0;
  world.Engine().Routines().Start(nullptr, WaitHandle(forever, &early));
  // No frame is stepped between Start and this check.
  EXPECT_EQ(early, 1) << "waiting on an ended routine does not suspend";
}

TEST(Routine, StopFromOutsideAndFromInside) {
  TestWorld world;
  Scheduler& scheduler = world.Engine().Routines();
  int ticks = 0;
  RoutineHandle handle = scheduler.Start(nullptr, Forever(&ticks));
  world.Step(2);
  scheduler.Stop(handle);
  // Stopping an ended routine, or an empty handle, is allowed and changes nothing.
  scheduler.Stop(handle);  // again: nothing
  scheduler.Stop(RoutineHandle{});
  world.Step(2);
  // One tick at Start and one in each of the two frames before the stop.
  EXPECT_EQ(ticks, 3);

  RoutineHandle self;
  int after = 0;
  self = scheduler.Start(nullptr, StopsItself(&scheduler, &self, &after));
  world.Step(3);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(Routine, HostDeactivatedOrDestroyedStopsItsRoutines) {
  TestWorld world;
  Engine& engine = world.Engine();
  SceneObject& object = engine.CreateObject("Host");
  Host& host = object.AddComponent<Host>();
  int ticks = 0, after = 0;
  RoutineHandle forever = host.StartCoroutine(Forever(&ticks));
  RoutineHandle deactivates = host.StartCoroutine(Deactivates(&object, &after));
  world.Step(3);
  EXPECT_FALSE(forever.IsRunning());
  EXPECT_FALSE(deactivates.IsRunning());
  EXPECT_EQ(after, 1) << "the step that deactivated its own host still completes";
  // Remembered instead of a fixed number, so the test does not depend on which of the two routines
  // is resumed first in the frame that stops both.
  const int ticksWhenStopped = ticks;
  world.Step(2);
  EXPECT_EQ(ticks, ticksWhenStopped);
  // A refused start returns a handle that tests false.
  EXPECT_FALSE(host.StartCoroutine(Forever(&ticks))) << "an inactive host refuses new routines";

  object.SetActive(true);
  forever = host.StartCoroutine(Forever(&ticks));
  EXPECT_TRUE(forever.IsRunning());
  engine.Destroy(object);
  // Destruction takes effect at the end of a frame, so the routine is checked only after this
  // step.
  world.Step();
  EXPECT_FALSE(forever.IsRunning());
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

Routine Counter(int* done) {
  co_await NextFrame{};
  // Takes one more frame even at zero seconds, so a Counter needs two frames after its start.
  co_await Seconds{0};
  ++*done;
}

// Starts routines from inside a resumed one, while the scheduler walks its lists.
Routine Spawner(Engine* engine, int count, int* done) {
  co_await NextFrame{};
  // Each Start adds to the scheduler's work while it is resuming this routine, and 300 of them
  // make it likely that its lists must grow meanwhile.
  for (int i = 0; i < count; ++i) engine->Routines().Start(nullptr, Counter(done));
}

TEST(Routine, ManyRoutinesStartedFromAResumedOneAllRun) {
  TestWorld world;
  int done = 0;
  for (int i = 0; i < 3; ++i) world.Engine().Routines().Start(nullptr, Spawner(&world.Engine(), 300, &done));
  // Spawners resume in frame 1, and their Counters finish in frame 3; 3 times 300 gives 900.
  world.Step(4);
  EXPECT_EQ(done, 900);
}

TEST(Routine, OnceAsManyHaveRunStartingThemAgainTakesNothingFromTheHeap) {
  if (!testing_support::HeapCounting()) GTEST_SKIP() << "the sanitizer build keeps its own operator new";
  TestWorld world;
  int done = 0;
  const auto wave = [&] {
    world.Engine().Routines().Start(nullptr, Spawner(&world.Engine(), 300, &done));
    world.Step(4);
  };
  wave();
  // Taken after the first wave, which may allocate as much as it needs; the next two have to
  // manage with what it left.
  const std::uint64_t before = testing_support::HeapAllocations();
  wave();
  wave();
  EXPECT_EQ(testing_support::HeapAllocations(), before);
  EXPECT_EQ(done, 900);
}

TEST(Routine, FramesAreRecycled) {
  TestWorld world;
  // A starting count to compare with, since the pool is reached through a static call and belongs
  // to no single world.
  const std::size_t before = RoutineFramePool::BlocksInUse();
  int ticks = 0;
  for (int i = 0; i < 100; ++i) {
    RoutineHandle h = world.Engine().Routines().Start(nullptr, Forever(&ticks));
    world.Engine().Routines().Stop(h);
  }
  EXPECT_EQ(RoutineFramePool::BlocksInUse(), before);
  { Routine neverStarted = Forever(&ticks); }
  // A routine that was created but never started also gives its frame back when its Routine object
  // goes out of scope.
  EXPECT_EQ(RoutineFramePool::BlocksInUse(), before);
}

}  // namespace
}  // namespace platform
