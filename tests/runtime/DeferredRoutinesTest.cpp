/*
 * Drives the delay, ramp, loop and sequence routines of CoroutineUtils and MultipleCoroutine
 * through a simulated world, and checks on which frame their effects appear. The fixture owns the
 * world and a host component; a test starts a routine on the host, steps a counted number of
 * frames and compares flags, counters or a log of frame numbers. The start call itself runs a
 * routine up to its first wait, so many checks come before the first step. Routines write to the
 * test's locals through references or pointers, so these must live as long as the routine can
 * still run. Later tests cover the hidden host, which belongs to the current engine, and how the
 * scheduler treats routines whose host goes inactive.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "runtime/CoroutineHandler.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/IEnumeratorUtils.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/Reference.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Utilities {
namespace {

using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::Seconds;
using testing_support::TestWorld;

// Adds no behaviour of its own: it gives the tests a component to start routines on, whose object
// can be deactivated.
struct RoutineHost : platform::Component {
  static constexpr std::string_view TypeName = "DeferredRoutinesHost";
};

// Goes through the current engine because Step and StartsInUpdate cannot reach the fixture's
// world.
std::int64_t CurrentFrame() { return platform::Engine::Current()->Time().FrameCount(); }

// One step of a sequence: notes its start and end with the frame number, waiting `frames` between.
Routine Step(std::vector<std::string>* log, std::string name, int frames) {
  // The name is a by-value parameter, so the routine keeps its own copy across waits. The log is a
  // bare pointer and has to outlive the routine.
  log->push_back(name + " start " + std::to_string(CurrentFrame()));
  // Each pass gives up one frame: a step started on frame 10 with 2 frames logs its end on frame
  // 12.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->push_back(name + " end " + std::to_string(CurrentFrame()));
}

// A wait the test opens by hand: whoever waits on it sleeps until waiting is set to false.
struct Flag : platform::WaitCondition {
  bool waiting = true;
  bool KeepWaiting() const override { return waiting; }
};

class DeferredRoutinesTest : public ::testing::Test {
 protected:
  // One frame first, so the clock has a frame time when routines take their first step.
  void SetUp() override { world.Step(); }

  // Must agree with CurrentFrame(), since expected log entries are built from this value and the
  // logged ones from the other.
  std::int64_t Frame() { return world.Engine().Time().FrameCount(); }
  // Steps frames until flag is set; returns how many it took, or -1 after `limit`.
  int FramesUntil(const bool& flag, int limit = 1000) {
    // The flag is read before each step, so a flag that is already set gives 0 and otherwise the
    // result is the number of steps taken. It is taken by reference because a routine changes it
    // inside Step().
    for (int i = 0; i < limit; ++i) {
      if (flag) return i;
      world.Step();
    }
    // The loop ends right after a step, so the effect of the last one is looked at here.
    return flag ? limit : -1;
  }

  // The world must stay declared before object and host: members are initialised in declaration
  // order, and both references are obtained from its engine.
  TestWorld world;
  platform::SceneObject& object = world.Engine().CreateObject("Host");
  RoutineHost& host = object.AddComponent<RoutineHost>();
};

using DeferredRoutinesDelay = DeferredRoutinesTest;
using DeferredRoutinesLerp = DeferredRoutinesTest;
using DeferredRoutinesLoop = DeferredRoutinesTest;
using DeferredRoutinesExecuteAfter = DeferredRoutinesTest;
using DeferredRoutinesSequence = DeferredRoutinesTest;
using DeferredRoutinesHost = DeferredRoutinesTest;
using DeferredRoutinesScheduler = DeferredRoutinesTest;

// ---- Delay ------------------------------------------------------------------------------------

TEST_F(DeferredRoutinesDelay, NonPositiveTimeRunsDuringTheStartCallPositiveTimeAfterIt) {
  // Zero and negative times take the same path: the callback has run and the routine has ended
  // before StartCoroutine returns.
  for (const float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    bool ran = false;
    const RoutineHandle handle = host.StartCoroutine(CoroutineUtils::Delay(time, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(handle.IsRunning());
  }

  bool ran = false;
  host.StartCoroutine(CoroutineUtils::Delay(0.5f, [&] { ran = true; }));
  // 29 frames of 1/60 s make about 0.483 s, just short of the half second; the 30th reaches it.
  world.Step(29);
  EXPECT_FALSE(ran);
  world.Step();
  EXPECT_TRUE(ran) << "half a second is 30 frames";

  // A null callback is accepted: the routine simply ends.
  const RoutineHandle noCallback = host.StartCoroutine(CoroutineUtils::Delay(0.0f, nullptr));
  EXPECT_FALSE(noCallback.IsRunning());
}

TEST_F(DeferredRoutinesDelay, PlainPauseAlwaysWaitsAndWaitInstructionFormWaitsOnce) {
  const RoutineHandle pause = host.StartCoroutine(CoroutineUtils::Delay(0.0f));
  EXPECT_TRUE(pause.IsRunning()) << "the pause does not test its time: even 0 waits a frame";
  world.Step();
  EXPECT_FALSE(pause.IsRunning());

  bool open = false, ran = false;
  // The predicate reads open through a reference, so it can stay false for three frames and then
  // let the callback run in the same step that first sees it true.
  host.StartCoroutine(CoroutineUtils::Delay(platform::Until{[&] { return open; }}, [&] { ran = true; }));
  world.Step(3);
  EXPECT_FALSE(ran);
  open = true;
  world.Step();
  EXPECT_TRUE(ran);
}

TEST_F(DeferredRoutinesDelay, MultiplierScalesTheCountAndIsReadEveryFrame) {
  struct Case {
    float multiplier;
    int minFrames, maxFrames;
  };
  // The count reaches 2 s after about 120 frames at 1, 60 at 2; the callback runs one frame later.
  for (const Case& c : {Case{1, 120, 121}, Case{2, 60, 61}}) {
    SCOPED_TRACE(c.multiplier);
    bool ran = false;
    // The start call already adds one frame's share, so n steps give n + 1 shares. At multiplier 1
    // the 120 shares are complete at step 119 and the callback follows at 120; at 2 it takes half
    // as many. A float sum that rounds just short of 2 costs one more frame, hence the upper
    // bound.
    host.StartCoroutine(CoroutineUtils::Delay(2, Reference<float>(c.multiplier), [&] { ran = true; }));
    const int frames = FramesUntil(ran);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }

  // Kept in a variable, unlike the temporaries above, so that the test can change the value while
  // the routine is counting.
  Reference<float> multiplier(1);
  bool ran = false;
  host.StartCoroutine(CoroutineUtils::Delay(2, multiplier, [&] { ran = true; }));
  world.Step(60);
  // By now the count holds 61 shares, one from the start call and 60 from the steps. The 300
  // frames at 0 add nothing, although they would be more than enough at 1.
  multiplier.Value() = 0;
  world.Step(300);
  EXPECT_FALSE(ran) << "a multiplier of 0 holds the count";
  multiplier.Value() = 1;
  // 59 of the 120 shares are left, so the count is complete after 59 steps and the callback comes
  // at the 60th; the bounds allow one frame of rounding either way.
  const int rest = FramesUntil(ran);
  EXPECT_GE(rest, 59);
  EXPECT_LE(rest, 61);
}

TEST_F(DeferredRoutinesDelay, MultipliedDelayRunsOnTheFrameAfterTheCountGotThere) {
  // Using the world's own frame time lets the counts be worked out by hand: 0.5 shares in the
  // start call plus 0.5 at the first step make exactly one frame time.
  const float frame = TestWorld::FrameTime;
  bool ran = false;
  // Half a frame time per frame: the count reaches one frame time at the first resumption.
  host.StartCoroutine(CoroutineUtils::Delay(frame, Reference<float>(0.5f), [&] { ran = true; }));
  EXPECT_FALSE(ran);
  world.Step();
  EXPECT_FALSE(ran);
  world.Step();
  EXPECT_TRUE(ran);

  ran = false;
  // The start call adds five frame times against a target of one, so the count is over before the
  // first step.
  host.StartCoroutine(CoroutineUtils::Delay(frame, Reference<float>(5.0f), [&] { ran = true; }));
  EXPECT_FALSE(ran) << "an overshoot at the first step still waits for the next frame";
  world.Step();
  EXPECT_TRUE(ran);
}

// ---- LerpFloat --------------------------------------------------------------------------------

TEST_F(DeferredRoutinesLerp, RampWritesIncreasingValuesEndingExactlyAtTheTarget) {
  Reference<float> value(0);
  const RoutineHandle handle = host.StartCoroutine(CoroutineUtils::LerpFloat(value, 10, 1));
  // The value right after the start call opens the list, so size() - 1 is the number of steps
  // taken.
  std::vector<float> written{value.Value()};
  // The exact comparison works because the ramp ends on the target itself and not on a rounded
  // neighbour. The limit of 200 stops the loop if the target is missed; about 60 steps are
  // expected.
  while (written.back() != 10.0f && written.size() < 200) {
    world.Step();
    written.push_back(value.Value());
  }
  // Fatal on purpose: the frame count and the order checks below mean nothing for a ramp that hit
  // the limit.
  ASSERT_EQ(written.back(), 10.0f);
  EXPECT_NEAR(static_cast<double>(written.size() - 1), 60, 1) << "one write per frame for one second";
  for (std::size_t i = 1; i < written.size(); ++i) EXPECT_GT(written[i], written[i - 1]) << i;
  EXPECT_TRUE(handle.IsRunning()) << "it ends at the step after the target was written";
  world.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(value.Value(), 10.0f);
}

TEST_F(DeferredRoutinesLerp, ZeroOrNegativeTimeWritesNothing) {
  // With no time to spend the ramp does not jump to its target either: the value stays at 3 and
  // the callback form makes no call.
  for (const float time : {0.0f, -1.0f}) {
    Reference<float> value(3);
    int calls = 0;
    EXPECT_FALSE(host.StartCoroutine(CoroutineUtils::LerpFloat(value, 10, time)).IsRunning());
    EXPECT_FALSE(host.StartCoroutine(CoroutineUtils::LerpFloat(0, 10, time, [&](float) { ++calls; })).IsRunning());
    EXPECT_EQ(value.Value(), 3.0f);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(DeferredRoutinesLerp, CallbackFormHandsEachValueOver) {
  std::vector<float> values;
  // An awkward time, so the last value cannot come out of the formula by luck.
  host.StartCoroutine(CoroutineUtils::LerpFloat(5, -1.3f, 0.07f, [&](float v) { values.push_back(v); }));
  // 0.07 s is 4.2 frames of 1/60 s, so the ramp ends between two frames and ten steps are ample.
  world.Step(10);
  ASSERT_GE(values.size(), 4u);
  // An exact comparison: the step that passes the end has to hand over the target instead of a
  // value beyond it.
  EXPECT_EQ(values.back(), -1.3f);
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]);
  EXPECT_LT(values.front(), 5.0f) << "the first write is already one frame into the ramp";
}

// ---- LoopExecute ------------------------------------------------------------------------------

TEST_F(DeferredRoutinesLoop, RunsAtOnceThenEveryFrameOrEveryWaitUntilStopped) {
  int perFrame = 0, perSecond = 0;
  // Both loops run their body once inside the start call, which is why the counters stand at 1
  // before any step.
  const RoutineHandle frames = host.StartCoroutine(CoroutineUtils::LoopExecute([&] { ++perFrame; }));
  const RoutineHandle seconds = host.StartCoroutine(CoroutineUtils::LoopExecute([&] { ++perSecond; }, Seconds{1}));
  EXPECT_EQ(perFrame, 1);
  EXPECT_EQ(perSecond, 1);
  // One run at the start plus 59 steps makes 60. The second loop is still one frame short of its
  // full second.
  world.Step(59);
  EXPECT_EQ(perFrame, 60);
  EXPECT_EQ(perSecond, 1);
  world.Step();
  EXPECT_EQ(perSecond, 2);
  // This brings the total to 3.5 s, so the slower loop has run at 0, 1, 2 and 3 s.
  world.RunFor(2.5);
  EXPECT_EQ(perSecond, 4) << "the one reused wait counts its full second every time";

  host.StopCoroutine(frames);
  host.StopCoroutine(seconds);
  // Copied after stopping. Two more seconds would add about 120 runs to one counter and 2 to the
  // other if either loop were still alive.
  const int framesSoFar = perFrame, secondsSoFar = perSecond;
  world.RunFor(2);
  EXPECT_EQ(perFrame, framesSoFar);
  EXPECT_EQ(perSecond, secondsSoFar);
}

TEST_F(DeferredRoutinesLoop, StopFunctionIsAskedBeforeEveryRun) {
  int runs = 0, after = 0;
  // The stop function is true from the start, so the body is skipped altogether and the final
  // callback runs within the start call.
  const RoutineHandle stopped = host.StartCoroutine(
      CoroutineUtils::LoopExecute([&] { ++runs; }, NextFrame{}, [] { return true; }, [&] { ++after; }));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(stopped.IsRunning());

  after = 0;
  // runs is still 0 here. The start call makes it 1 and two steps make it 3; the third step asks
  // the stop function first, gets true and calls the final callback instead of the body.
  const RoutineHandle three = host.StartCoroutine(
      CoroutineUtils::LoopExecute([&] { ++runs; }, NextFrame{}, [&] { return runs == 3; }, [&] { ++after; }));
  world.Step(2);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(after, 0);
  world.Step();
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(three.IsRunning());
  world.Step(3);
  EXPECT_EQ(runs, 3);

  EXPECT_FALSE(host.StartCoroutine(CoroutineUtils::LoopExecute([] {}, NextFrame{}, [] { return true; })).IsRunning())
      << "the callback after the loop is optional";
}

// ---- ExecuteAfter -----------------------------------------------------------------------------

// Starts ExecuteAfter from its own Update, inside a frame, as game components do.
struct StartsInUpdate : platform::Component {
  static constexpr std::string_view TypeName = "DeferredRoutinesStartsInUpdate";
  // -1 means "not yet"; Update also uses it to tell whether the routine was started.
  std::int64_t startedAt = -1, ranAt = -1;
  void Update() override {
    // Without this the component would start a new routine every frame and move both numbers on.
    if (startedAt >= 0) return;
    startedAt = CurrentFrame();
    // Captures this, so the component has to live until the callback has run; the routine runs on
    // that same component.
    StartCoroutine(CoroutineUtils::ExecuteAfter([this] { ranAt = CurrentFrame(); }));
  }
};

TEST_F(DeferredRoutinesExecuteAfter, RunsOnTheNextFrameNeverDuringTheStartCall) {
  bool ran = false;
  host.StartCoroutine(CoroutineUtils::ExecuteAfter([&] { ran = true; }));
  EXPECT_FALSE(ran);
  world.Step();
  EXPECT_TRUE(ran);

  auto& starter = world.Engine().CreateObject("Starter").AddComponent<StartsInUpdate>();
  // Three frames leave room for the first Update and for the frame after it.
  world.Step(3);
  ASSERT_GE(starter.startedAt, 0);
  // A start on frame 12 must give a run on frame 13. Running later in the same frame, after
  // Update, would show here as equal numbers.
  EXPECT_EQ(starter.ranAt, starter.startedAt + 1);

  ran = false;
  // With an explicit wait, the callback follows that wait instead of the next frame: 29 frames are
  // too few, 30 are enough.
  host.StartCoroutine(CoroutineUtils::ExecuteAfter([&] { ran = true; }, Seconds{0.5f}));
  world.Step(29);
  EXPECT_FALSE(ran);
  world.Step();
  EXPECT_TRUE(ran);
}

TEST_F(DeferredRoutinesExecuteAfter, WaitConditionFormSleepsWhileItKeepsWaiting) {
  // The routine watches this very object, so a later write to waiting reaches it. Being declared
  // first, it also outlives the wait.
  Flag flag;
  bool ran = false;
  host.StartCoroutine(CoroutineUtils::ExecuteAfter([&] { ran = true; }, flag));
  world.Step(5);
  EXPECT_FALSE(ran);
  flag.waiting = false;
  world.Step();
  EXPECT_TRUE(ran);

  ran = false;
  // waiting is still false from above, so this start meets a condition that has nothing left to
  // wait for.
  host.StartCoroutine(CoroutineUtils::ExecuteAfter([&] { ran = true; }, flag));
  EXPECT_FALSE(ran) << "even a condition that is already over is first asked at the next frame";
  world.Step();
  EXPECT_TRUE(ran);
}

// ---- MultipleCoroutine ------------------------------------------------------------------------

TEST_F(DeferredRoutinesSequence, StepsRunOneAfterAnotherEachMadeWhenItsTurnComes) {
  std::vector<std::string> log;
  // The sequence is given functions that make routines rather than finished routines, so each step
  // is created at its turn and a looping sequence can create it again.
  MultipleCoroutine sequence{&host};
  for (const char* name : {"A", "B", "C"})
    sequence.Add([&log, name] {
      log.push_back(std::string("make ") + name);
      return Step(&log, name, 2);
    });
  std::vector<std::string> enumerated;
  // Iterating yields the stored factories themselves; testing one for emptiness does not call it.
  for (const auto& factory : sequence) enumerated.push_back(factory ? "factory" : "empty");
  EXPECT_EQ(enumerated.size(), 3u);
  EXPECT_TRUE(log.empty()) << "adding and enumerating call no factory";

  // Expected frames are written relative to the start, so the check does not depend on how many
  // frames the fixture used.
  const std::int64_t f = Frame();
  auto at = [&](const char* what, std::int64_t frame) { return std::string(what) + " " + std::to_string(frame); };
  sequence.StartCoroutines();
  EXPECT_TRUE(sequence.IsRunning());
  // The start call makes the first step and runs it up to its first wait; B and C have not even
  // been made.
  EXPECT_EQ(log, (std::vector<std::string>{"make A", at("A start", f)}));

  // Three steps of 2 frames take 6 in all, because the next step starts in the very frame the
  // previous one ends: A covers f to f + 2, B to f + 4, C to f + 6.
  world.Step(5);
  EXPECT_TRUE(sequence.IsRunning()) << "C has not ended yet";
  world.Step();
  EXPECT_FALSE(sequence.IsRunning()) << "it ends in the frame its last step ends";
  EXPECT_EQ(log,
            (std::vector<std::string>{"make A", at("A start", f), at("A end", f + 2), "make B", at("B start", f + 2),
                                      at("B end", f + 4), "make C", at("C start", f + 4), at("C end", f + 6)}));
  world.Step(3);
  EXPECT_EQ(log.size(), 9u) << "a non-looping sequence runs once";
}

TEST_F(DeferredRoutinesSequence, EmptyStepsAreSkippedWithoutAWait) {
  MultipleCoroutine allEmpty{&host};
  // A default-constructed Routine holds nothing to run, and the sequence treats such a step as
  // already finished.
  for (int i = 0; i < 3; ++i) allEmpty.Add([] { return Routine{}; });
  allEmpty.StartCoroutines();
  EXPECT_FALSE(allEmpty.IsRunning()) << "ends during the start call";

  std::vector<std::string> log;
  MultipleCoroutine mixed{&host};
  mixed.Add([] { return Routine{}; });
  mixed.Add([&] { return Step(&log, "A", 1); });
  mixed.Add([] { return Routine{}; });
  mixed.StartCoroutines();
  EXPECT_EQ(log.size(), 1u) << "the empty first step does not delay the second";
  // One step ends A, and the empty step after it is passed over in the same frame.
  world.Step();
  EXPECT_FALSE(mixed.IsRunning());

  MultipleCoroutine none{&host};
  // The argument asks for looping. With no steps at all the sequence still counts as running until
  // it is disposed.
  none.StartCoroutines(true);
  EXPECT_TRUE(none.IsRunning());
  world.Step(3);  // a looping sequence of nothing must not spin inside one frame
  none.Dispose();
}

TEST_F(DeferredRoutinesSequence, LoopingSequenceRepeatsUntilDisposed) {
  // Declared before the sequence on purpose: locals are destroyed in reverse order, so the
  // sequence stops its routines while the log they write to still exists.
  std::vector<std::string> log;
  MultipleCoroutine sequence{&host};
  sequence.Add([&] { return Step(&log, "A", 2); });
  sequence.Add([&] { return Step(&log, "B", 2); });
  bool waiterDone = false;
  // Taken before the start, so the later comparison does not depend on how many routines the
  // sequence uses itself.
  const std::size_t activeBefore = world.Engine().Routines().ActiveCount();
  sequence.StartCoroutines(true);
  // The sequence serves as a wait condition here: the callback stays back while the sequence is
  // running.
  host.StartCoroutine(CoroutineUtils::ExecuteAfter([&] { waiterDone = true; }, sequence));

  world.Step(9);  // A, B, A, B, then A again
  EXPECT_TRUE(sequence.IsRunning());
  EXPECT_FALSE(waiterDone) << "a looping sequence keeps its waiters asleep";
  // One pass takes 4 frames and logs 4 entries. Two passes give 8 by f + 8, where the third A
  // starts and adds the ninth; its end would come on f + 10. So log[4] opens the second pass.
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[4].substr(0, 7), "A start") << "the loop starts over";
  EXPECT_EQ(log.back().substr(0, 7), "A start");

  sequence.Dispose();
  EXPECT_FALSE(sequence.IsRunning());
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), activeBefore + 1) << "only the waiter is left";
  // Ten steps would finish several more steps if any were alive, and they give the waiter its
  // chance to see that the sequence is over.
  world.Step(10);
  EXPECT_EQ(log.size(), 9u) << "the current step was stopped and no further step starts";
  EXPECT_TRUE(waiterDone);

  // Started without looping this time; the tenth entry is A's start, written inside the call.
  sequence.StartCoroutines();
  EXPECT_EQ(log.size(), 10u) << "a disposed sequence keeps its steps and can start again";
}

TEST_F(DeferredRoutinesSequence, LoopOfStepsThatNeverWaitRunsOncePerFrame) {
  int runs = 0;
  MultipleCoroutine sequence{&host};
  // Each step ends at once, so a pass takes no time. The loop gives up a frame between passes,
  // which makes one run in the start call and one in each of the three steps.
  sequence.Add([&] { return CoroutineUtils::Delay(0.0f, [&] { ++runs; }); });
  sequence.StartCoroutines(true);
  EXPECT_EQ(runs, 1);
  world.Step(3);
  EXPECT_EQ(runs, 4);
  sequence.Dispose();
  world.Step();
  EXPECT_EQ(runs, 4);
}

TEST_F(DeferredRoutinesSequence, DisposeFromInsideAStepStartsNoFurtherStep) {
  std::vector<std::string> log;
  MultipleCoroutine sequence{&host};
  // Dispose() is called while StartCoroutines() is still on the stack, so the sequence has to
  // notice on return from the step that it was ended, despite looping.
  sequence.Add([&] { return CoroutineUtils::Delay(0.0f, [&] { sequence.Dispose(); }); });
  sequence.Add([&] { return Step(&log, "B", 1); });
  sequence.StartCoroutines(true);
  EXPECT_FALSE(sequence.IsRunning());
  world.Step(3);
  EXPECT_TRUE(log.empty());
  // No routine of the sequence itself is left behind either.
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), 0u);
}

TEST_F(DeferredRoutinesSequence, HostDeactivatedEndsTheSequence) {
  std::vector<std::string> log;
  MultipleCoroutine sequence{&host};
  sequence.Add([&] { return Step(&log, "A", 5); });
  sequence.StartCoroutines();
  bool waiterDone = false;
  // Started on the hidden host, not on host: deactivating object stops the routines of host, and
  // the waiter would go with them.
  CoroutineUtils::StartCoroutine(CoroutineUtils::ExecuteAfter([&] { waiterDone = true; }, sequence));
  world.Step();
  object.SetActive(false);
  // Checked before any step: deactivation takes effect at once, while the waiter needs the next
  // frame to see it.
  EXPECT_FALSE(sequence.IsRunning()) << "its routines stopped with the host";
  world.Step();
  EXPECT_TRUE(waiterDone);

  // Created only now, so it counts nothing but the refused start that follows.
  testing_support::LogCapture capture;
  sequence.StartCoroutines();
  EXPECT_FALSE(sequence.IsRunning()) << "an inactive host refuses the run";
  EXPECT_EQ(capture.Count("Routine not started"), 1);
}

TEST_F(DeferredRoutinesSequence, SequenceQueuedBehindAnotherStartsWhenItEnds) {
  std::vector<std::string> log;
  MultipleCoroutine first{&host}, second{&host};
  first.Add([&] { return Step(&log, "A", 3); });
  second.Add([&] { return Step(&log, "B", 1); });
  const std::int64_t f = Frame();
  first.StartCoroutines();
  // Marked running at once, so a third sequence could already queue behind it.
  second.SetIsRunning(true);
  // The waiter sleeps on first alone. Its callback starts second even though second is already
  // marked as running.
  CoroutineUtils::StartCoroutine(CoroutineUtils::ExecuteAfter([&] { second.StartCoroutines(); }, first));
  world.Step(3);
  EXPECT_FALSE(first.IsRunning());
  // The two entries are A's start and end. A ends on f + 3, the waiter sees that on f + 4, and B
  // starts there.
  EXPECT_EQ(log.size(), 2u) << "B waits for the frame after A's end";
  world.Step();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "B start " + std::to_string(f + 4));
  EXPECT_TRUE(second.IsRunning());
}

TEST_F(DeferredRoutinesSequence, DestroyingASequenceStopsItsRoutines) {
  std::vector<std::string> log;
  {
    // The inner scope destroys the sequence while A is in the middle of its wait; the log stays
    // outside so it can be checked afterwards.
    MultipleCoroutine sequence{&host};
    sequence.Add([&] { return Step(&log, "A", 3); });
    sequence.StartCoroutines(true);
  }
  // Holds right after the scope closes, without a step in between.
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), 0u);
  world.Step(5);
  EXPECT_EQ(log.size(), 1u);
}

// ---- MoveNextCycled ---------------------------------------------------------------------------

TEST(DeferredRoutinesCycle, MoveNextCycledStartsOverAfterTheLast) {
  using AlphaAnimation::IEnumeratorUtils;
  using AlphaAnimation::RangeEnumerator;
  // The enumerator refers to this vector instead of copying it, which the growth check further
  // down relies on.
  std::vector<char> three{'a', 'b', 'c'};
  RangeEnumerator cycle{three};
  std::string seen;
  // Seven moves over three items are two full rounds and one more, so the enumerator is left on
  // 'a'.
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(IEnumeratorUtils::MoveNextCycled(cycle));
    seen += cycle.Current();
  }
  EXPECT_EQ(seen, "abcabca");

  std::vector<char> empty;
  RangeEnumerator none{empty};
  // Starting over cannot find an item in an empty container, so the answer is false, and asking
  // again does not change it.
  EXPECT_FALSE(IEnumeratorUtils::MoveNextCycled(none));
  EXPECT_FALSE(IEnumeratorUtils::MoveNextCycled(none));

  // Growing may move the vector's storage, so the enumerator must not depend on old element
  // addresses. It stood on 'a', so the next four are b, c, d and then a again.
  three.push_back('d');  // the enumerator follows a container that grew between steps
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    IEnumeratorUtils::MoveNextCycled(cycle);
    seen += cycle.Current();
  }
  EXPECT_EQ(seen, "bcda");
}

// ---- Hidden host, start and stop ---------------------------------------------------------------

std::vector<platform::SceneObject*> HandlerObjects(platform::Engine& engine) {
  std::vector<platform::SceneObject*> found;
  // Looks at the root objects of the scene only; a handler on a child object would not be counted.
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i)
    if (engine.GetScene().Root(i).GetComponent<CoroutineHandler>()) found.push_back(&engine.GetScene().Root(i));
  return found;
}

TEST_F(DeferredRoutinesHost, HiddenHostIsMadeOnceAndRemadeWhenDestroyed) {
  CoroutineHandler& first = CoroutineUtils::CoroutineHandler();
  // The first call makes the host; this one has to find it again.
  EXPECT_EQ(&CoroutineUtils::CoroutineHandler(), &first);
  ASSERT_EQ(HandlerObjects(world.Engine()).size(), 1u);
  EXPECT_EQ(first.Object().Name(), "Coroutine Handler");
  EXPECT_TRUE(first.Object().Hidden());

  int ticks = 0;
  // The hidden host runs routines like any component: one tick in the start call and one in each
  // of two steps make 3.
  const RoutineHandle loop = CoroutineUtils::StartCoroutine(CoroutineUtils::LoopExecute([&] { ++ticks; }));
  world.Step(2);
  EXPECT_EQ(ticks, 3);
  CoroutineUtils::StopCoroutine(loop);
  world.Step();
  EXPECT_EQ(ticks, 3);

  world.Engine().Destroy(first.Object());
  CoroutineHandler& second = CoroutineUtils::CoroutineHandler();
  // Compared before the next step; after that step only the second host is left in the scene.
  EXPECT_NE(&second.Object(), &first.Object()) << "a host being destroyed is not handed out";
  world.Step();
  EXPECT_EQ(HandlerObjects(world.Engine()).size(), 1u);
  EXPECT_EQ(&CoroutineUtils::CoroutineHandler(), &second);
}

TEST_F(DeferredRoutinesHost, AnExistingHandlerInTheSceneIsAdopted) {
  platform::SceneObject& existing = world.Engine().CreateObject("Placed by the scene");
  CoroutineHandler& placed = existing.AddComponent<CoroutineHandler>();
  // Adding the component renamed the object, so a placed handler ends up with the same name as a
  // made one.
  EXPECT_EQ(existing.Name(), "Coroutine Handler");
  EXPECT_EQ(&CoroutineUtils::CoroutineHandler(), &placed);
  EXPECT_EQ(HandlerObjects(world.Engine()).size(), 1u);

  MultipleCoroutine hostless;  // without a host it runs on the hidden one
  std::vector<std::string> log;
  hostless.Add([&] { return Step(&log, "A", 10); });
  hostless.StartCoroutines();
  // Stopping the sequence through the adopted object proves that this is where it was running.
  existing.SetActive(false);
  EXPECT_FALSE(hostless.IsRunning());
}

TEST_F(DeferredRoutinesHost, EachEngineHasItsOwnHiddenHost) {
  CoroutineHandler* outer = &CoroutineUtils::CoroutineHandler();
  {
    // A new world becomes the current one for its lifetime, and CoroutineUtils follows it; when
    // the scope closes, the outer world is current again.
    TestWorld inner;
    CoroutineHandler& innerHost = CoroutineUtils::CoroutineHandler();
    EXPECT_NE(&innerHost, outer);
    EXPECT_EQ(&innerHost.GetEngine(), &inner.Engine());
  }
  EXPECT_EQ(&CoroutineUtils::CoroutineHandler(), outer);
}

TEST_F(DeferredRoutinesHost, StopIfRunningClearsTheVariableOnlyByReference) {
  int ticks = 0;
  RoutineHandle handle = host.StartCoroutine(CoroutineUtils::LoopExecute([&] { ++ticks; }));
  // Both handles refer to one routine, so the copy shows that the routine itself was stopped and
  // not just the variable emptied.
  const RoutineHandle copy = handle;
  CoroutineUtils::StopCoroutineIfRunning(host, &handle);
  EXPECT_FALSE(handle) << "the variable is cleared";
  EXPECT_FALSE(copy.IsRunning());

  handle = host.StartCoroutine(CoroutineUtils::LoopExecute([&] { ++ticks; }));
  // Passed by value: the routine is stopped, but the variable still refers to it, so it tests true
  // while IsRunning() is false.
  CoroutineUtils::StopCoroutineIfRunning(host, handle);
  EXPECT_TRUE(handle) << "the caller's copy stays";
  EXPECT_FALSE(handle.IsRunning());

  // Absent or ended handles are skipped.
  CoroutineUtils::StopCoroutineIfRunning(host, handle);
  CoroutineUtils::StopCoroutineIfRunning(host, &handle);
  RoutineHandle empty;
  CoroutineUtils::StopCoroutineIfRunning(host, &empty);
  CoroutineUtils::StopCoroutineIfRunning(host, RoutineHandle{});
  // The cast selects the overload that takes a pointer to a handle.
  CoroutineUtils::StopCoroutineIfRunning(host, static_cast<RoutineHandle*>(nullptr));
  world.Step(2);
  // Two loops were started and each ticked once in its start call; both were stopped before a
  // frame passed.
  EXPECT_EQ(ticks, 2);
}

// ---- Engine scheduler faults found on the way ---------------------------------------------------

Routine WaitsUntil(std::function<bool()> predicate, int* after) {
  co_await platform::Until{std::move(predicate)};
  // Reached only if the scheduler resumes the routine after its wait, which makes the counter a
  // witness of that.
  ++*after;
}

TEST_F(DeferredRoutinesScheduler, PredicateThatStopsItsOwnRoutineDoesNotResumeIt) {
  int after = 0;
  host.StartCoroutine(WaitsUntil(
      [this] {
        object.SetActive(false);  // stops every routine the host runs, this one included
        // Reports the wait as over although the routine has just been stopped, so the scheduler
        // must look at the routine again after calling the predicate.
        return true;
      },
      &after));
  world.Step();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), 0u);
}

Routine Ticks(int* ticks) {
  for (;;) {
    // Counted before the wait, so even a nested start that gets no further frame would leave a 1.
    ++*ticks;
    co_await NextFrame{};
  }
}

Routine DeactivatesThenAwaitsNested(platform::SceneObject* hostObject, int* ticks) {
  // Runs inside the start call, so the host is already inactive when the nested routine is
  // awaited.
  hostObject->SetActive(false);
  co_await Ticks(ticks);
}

TEST_F(DeferredRoutinesScheduler, NestedRoutineIsNotStartedOnAnInactiveHost) {
  int ticks = 0;
  host.StartCoroutine(DeactivatesThenAwaitsNested(&object, &ticks));
  world.Step(3);
  // Either 0 or 1 is accepted, as the nested routine may reach its first wait; surviving the three
  // steps would push the count higher.
  EXPECT_LE(ticks, 1) << "it keeps running although its host is inactive";
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace Utilities
