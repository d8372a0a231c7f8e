/*
 * Checks the helpers that move, scale and turn an object over time, together with the setters and
 * vector functions beside them. A helper such as MovePosition starts a routine that takes its
 * first step inside the call and one more in each later frame, and it records the routine under
 * its object and kind. Starting the same kind again on that object stops the earlier routine. The
 * Lerp functions only build a routine, which the tests start themselves through CoroutineUtils.
 * The records are read from TransformUtils and not from a world, so the tests count them per
 * object.
 */
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/Reference.h"
#include "runtime/TransformUtils.h"
#include "runtime/Vector2IntUtils.h"
#include "runtime/Vector2Utils.h"
#include "runtime/Vector3Utils.h"
#include "support/MathExpect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Utilities {
namespace {

using platform::AnimationCurve;
using platform::Quaternion;
using platform::RoutineHandle;
using platform::SceneObject;
using platform::Vector3;
using testing_support::LogCapture;
using testing_support::TestWorld;

using testing_support::ExpectNear;

// Gives vector checks in this file a common tolerance of 0.0001 by passing on to the
// three-argument version brought in above.
void ExpectNear(Vector3 actual, Vector3 expected) { ExpectNear(actual, expected, 1e-4f); }

using testing_support::ExpectSameRotation;

// One fixture serves every group below; the aliases after it only give the groups their own names
// in the test report.
class TransformUtilsTest : public ::testing::Test {
 protected:
  // One frame first, so the clock has a frame time when routines take their first step.
  void SetUp() override { world.Step(); }

  // Creates an object owned by the engine, placed in world space.
  SceneObject& Make(const char* name, Vector3 position = {}) {
    SceneObject& o = world.Engine().CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o;
  }
  // Frames stepped until flag turned true, or -1 after `limit`.
  int FramesUntil(const bool& flag, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      if (flag) return i;
      world.Step();
    }
    return flag ? limit : -1;
  }
  // Counts records, not running routines: one that has ended is still counted while its record
  // remains.
  int RecordsOf(const SceneObject& o) {
    const auto& records = TransformUtils::CurrentActiveRoutines();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.transform.Get() == &o; }));
  }

  TestWorld world;
  // Made through the world, so it has to be declared after it; members are initialised in the
  // order they are declared.
  SceneObject& object = Make("Mover");
};

using TransformUtilsRegistry = TransformUtilsTest;
using TransformUtilsPosition = TransformUtilsTest;
using TransformUtilsScale = TransformUtilsTest;
using TransformUtilsRotation = TransformUtilsTest;
using TransformUtilsSetters = TransformUtilsTest;

// ---- Registry -----------------------------------------------------------------------------------

TEST_F(TransformUtilsRegistry, ScaleRestartStopsTheFirstAndContinuesFromWhereItWas) {
  bool firstDone = false, secondDone = false;
  const RoutineHandle first = TransformUtils::MoveScale(object, {3, 3, 3}, 1, [&] { firstDone = true; });
  // With the step taken inside the call this makes 30 steps, half of the one second: the scale is
  // halfway from 1 to 3.
  world.Step(29);
  const float halfway = object.GetTransform().LocalScale().x;
  EXPECT_NEAR(halfway, 2.0f, 0.05f);

  const RoutineHandle second = TransformUtils::MoveScale(object, {0, 0, 0}, 1, [&] { secondDone = true; });
  EXPECT_FALSE(first.IsRunning());
  // The new routine starts from the current scale, one frame's worth on the way to 0.
  EXPECT_NEAR(object.GetTransform().LocalScale().x, halfway * (1 - 1 / 60.0f), 1e-3f);
  // The second start took the place of the first record and did not add one.
  ASSERT_EQ(RecordsOf(object), 1);
  EXPECT_EQ(TransformUtils::CurrentActiveRoutines().back().coroutine, second);
  EXPECT_EQ(TransformUtils::CurrentActiveRoutines().back().coroutineType, CoroutineType::Scale);

  // Above 0 rules out both a flag already set by the call (0) and a routine that never finished
  // (-1).
  EXPECT_GT(FramesUntil(secondDone), 0);
  EXPECT_FALSE(firstDone) << "a stopped routine never runs its completion action";
  ExpectNear(object.GetTransform().LocalScale(), {0, 0, 0});
}

TEST_F(TransformUtilsRegistry, XAndYMovesRunSideBySideWhileASecondXReplacesTheFirst) {
  bool staleX = false, xDone = false;
  // The far target of 100 would make it obvious if this move went on after being replaced.
  const RoutineHandle replaced = TransformUtils::MovePositionX(object, 100, 0.5f, [&] { staleX = true; });
  const RoutineHandle y = TransformUtils::MovePositionY(object, 3, 1.0f);
  const RoutineHandle x = TransformUtils::MovePositionX(object, 5, 0.5f, [&] { xDone = true; });
  EXPECT_FALSE(replaced.IsRunning());
  EXPECT_TRUE(x.IsRunning());
  EXPECT_TRUE(y.IsRunning()) << "a different kind is left alone";
  // One record for x and one for y; that of the replaced x move is gone.
  EXPECT_EQ(RecordsOf(object), 2);

  // The x move takes half a second, by which time y is about halfway to 3.
  FramesUntil(xDone);
  EXPECT_NEAR(object.GetTransform().Position().x, 5, 1e-4f);
  EXPECT_TRUE(y.IsRunning());
  EXPECT_GT(object.GetTransform().Position().y, 1.0f) << "y has been moving meanwhile";
  world.RunUntil([&] { return !y.IsRunning(); }, 2);
  ExpectNear(object.GetTransform().Position(), {5, 3, 0});
  EXPECT_FALSE(staleX);
  EXPECT_EQ(RecordsOf(object), 2) << "records outlive their routines";
}

TEST_F(TransformUtilsRegistry, StopCoroutineNeedsTheHandleUnderItsOwnObject) {
  SceneObject& other = Make("Other");
  const RoutineHandle mine = TransformUtils::MovePosition(object, {10, 0, 0}, 1);
  const RoutineHandle theirs = TransformUtils::MovePosition(other, {10, 0, 0}, 1);

  // The other object has a running move of the same kind, so this also shows that a handle that
  // doesn't match stops nothing there.
  TransformUtils::StopCoroutine(other, mine);
  EXPECT_TRUE(mine.IsRunning()) << "the handle is recorded under another object";
  EXPECT_TRUE(theirs.IsRunning());
  EXPECT_EQ(RecordsOf(object), 1);

  TransformUtils::StopCoroutine(object, mine);
  EXPECT_FALSE(mine.IsRunning());
  EXPECT_EQ(RecordsOf(object), 0);
  const float stoppedAt = object.GetTransform().Position().x;
  // Frames after the stop show that the object stays where it was, neither going on nor jumping to
  // its target.
  world.Step(5);
  EXPECT_EQ(object.GetTransform().Position().x, stoppedAt);
  EXPECT_TRUE(theirs.IsRunning());
  TransformUtils::StopCoroutine(object, mine);  // again: nothing recorded, nothing happens
}

TEST_F(TransformUtilsRegistry, StopAllStopsEveryKindOfThatObjectOnly) {
  SceneObject& other = Make("Other");
  // Four different kinds, so none of them replaces another and all run together.
  const std::array mine{TransformUtils::MovePositionX(object, 5, 1), TransformUtils::MovePositionY(object, 5, 1),
                        TransformUtils::MoveScale(object, {2, 2, 2}, 1),
                        TransformUtils::Rotate(object, Quaternion::AngleAxis(90, {0, 0, 1}), 1)};
  const RoutineHandle theirs = TransformUtils::MovePosition(other, {5, 0, 0}, 1);
  const RoutineHandle ended = TransformUtils::MovePositionZ(object, 5, 0);  // ended in its first step
  // Four running moves plus the z move, which has ended but is still recorded.
  EXPECT_EQ(RecordsOf(object), 5);

  TransformUtils::StopAllTransformCoroutines(object);
  for (const RoutineHandle& h : mine) EXPECT_FALSE(h.IsRunning());
  EXPECT_FALSE(ended.IsRunning());
  // The stop clears the record of the ended routine as well as those it really stopped.
  EXPECT_EQ(RecordsOf(object), 0);
  EXPECT_TRUE(theirs.IsRunning());
  EXPECT_EQ(RecordsOf(other), 1);
}

TEST_F(TransformUtilsRegistry, RoutinesOfADestroyedObjectEndQuietlyAndItsRecordsGo) {
  SceneObject& doomed = Make("Doomed");
  bool moved = false, scaled = false;
  const RoutineHandle move = TransformUtils::MovePosition(doomed, {5, 0, 0}, 1, [&] { moved = true; });
  const RoutineHandle scale = TransformUtils::MoveScale(doomed, {2, 2, 2}, 1, [&] { scaled = true; });
  const RoutineHandle turn = TransformUtils::RotateAround(doomed, {}, {0, 0, 1}, 90, 1);
  world.Step(3);
  // The object goes while three routines are partway through; each has to notice it and end
  // without touching the transform or running its action.
  world.Engine().Destroy(doomed);
  world.Step(2);
  EXPECT_FALSE(move.IsRunning());
  EXPECT_FALSE(scale.IsRunning());
  EXPECT_FALSE(turn.IsRunning());
  EXPECT_FALSE(moved);
  EXPECT_FALSE(scaled);

  // Starts a move on a living object, after which no record may point to a transform that is gone.
  TransformUtils::MovePosition(object, {1, 0, 0}, 1);
  for (const auto& record : TransformUtils::CurrentActiveRoutines()) EXPECT_TRUE(record.transform);
}

// ---- Position and element moves ---------------------------------------------------------------

TEST_F(TransformUtilsPosition, NonPositiveDurationLandsAndRunsTheActionDuringTheCall) {
  for (const float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    object.GetTransform().SetPosition({1, 2, 3});
    bool done = false;
    const RoutineHandle whole = TransformUtils::MovePosition(object, {7, 8, 9}, time, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(whole.IsRunning());
    EXPECT_EQ(object.GetTransform().Position(), (Vector3{7, 8, 9}));

    // The flag is cleared so that the second call has to set it again by itself.
    done = false;
    TransformUtils::MovePositionX(object, -4, time, [&] { done = true; });
    EXPECT_TRUE(done);
    // Only x is written; y and z keep the 8 and 9 of the move before.
    EXPECT_EQ(object.GetTransform().Position(), (Vector3{-4, 8, 9}));
  }
}

TEST_F(TransformUtilsPosition, CurveEndingAtPointEightSnapsAWholeMoveButNotAnElementMove) {
  // The curve gives 0.8 at its end, so a move from 0 to 10 reaches 8 by the curve alone.
  const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 0.8f);
  SceneObject& element = Make("Element");
  bool wholeDone = false, elementDone = false;
  std::vector<float> whole, part;
  TransformUtils::MovePosition(object, {10, 0, 0}, 0.5f, curve, [&] { wholeDone = true; });
  TransformUtils::MovePositionX(element, 10, 0.5f, curve, [&] { elementDone = true; });
  for (int i = 0; i < 100 && !(wholeDone && elementDone); ++i) {
    // Positions are noted before each step, so the last entry is what was shown on the frame
    // before the action ran.
    whole.push_back(object.GetTransform().Position().x);
    part.push_back(element.GetTransform().Position().x);
    world.Step();
  }
  ASSERT_TRUE(wholeDone && elementDone);
  ASSERT_GE(whole.size(), 2u);
  EXPECT_NEAR(whole.back(), 8, 1e-4f) << "the curve's end value is shown for one frame";
  EXPECT_EQ(object.GetTransform().Position().x, 10) << "then the target, with the action";
  EXPECT_NEAR(part.back(), 8, 1e-4f);
  // Extra frames make sure that no late snap to 10 follows.
  world.Step(5);
  EXPECT_NEAR(element.GetTransform().Position().x, 8, 1e-4f) << "an element move stays 80 % of the way";
}

TEST_F(TransformUtilsPosition, TimeMultiplierIsReadEveryFrame) {
  struct Case {
    float multiplier;
    int minFrames, maxFrames;
  };
  // One second of timing at 60 frames a second; the action runs on the frame after it ran out.
  for (const Case& c : {Case{1, 60, 61}, Case{2, 30, 31}}) {
    SCOPED_TRACE(c.multiplier);
    object.GetTransform().SetPosition({});
    bool done = false;
    TransformUtils::MovePosition(
        object, {1, 0, 0}, 1, [&] { done = true; }, Reference<float>(c.multiplier));
    // At a multiplier of 2 the same second of timing is used up in half as many frames.
    const int frames = FramesUntil(done);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }

  object.GetTransform().SetPosition({});
  // The variable is kept so that its value can be changed while the routine runs; the routine must
  // see the new value.
  Reference<float> multiplier(0);
  bool done = false;
  TransformUtils::MovePosition(
      object, {1, 0, 0}, 1, [&] { done = true; }, multiplier);
  // Twice the normal duration, and still no progress.
  world.Step(120);
  EXPECT_FALSE(done);
  EXPECT_EQ(object.GetTransform().Position().x, 0) << "a multiplier of 0 stands still";
  multiplier.Value() = 1;
  // The full second is still to come, since none of it was used up while the multiplier was 0.
  const int rest = FramesUntil(done);
  EXPECT_GE(rest, 60);
  EXPECT_LE(rest, 62);
  EXPECT_EQ(object.GetTransform().Position().x, 1);
}

TEST_F(TransformUtilsPosition, LocalMovesWorkRelativeToTheParent) {
  SceneObject& parent = Make("Parent", {10, 0, 0});
  object.SetParent(&parent);

  // World x 1 under a parent at x 10 is local x -9.
  TransformUtils::MovePosition(object, {1, 2, 3}, 0);
  ExpectNear(object.GetTransform().LocalPosition(), {-9, 2, 3});

  // Now the target is local, so the same numbers end at world x 11.
  const RoutineHandle local = TransformUtils::MoveLocalPosition(object, {1, 2, 3}, 0.2f);
  world.RunUntil([&] { return !local.IsRunning(); }, 1);
  EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  ExpectNear(object.GetTransform().Position(), {11, 2, 3});

  // Moves local y alone; x and z must stay 1 and 3.
  const RoutineHandle y = TransformUtils::MoveLocalPositionY(object, -1, 0.2f);
  world.RunUntil([&] { return !y.IsRunning(); }, 1);
  ExpectNear(object.GetTransform().LocalPosition(), {1, -1, 3});
}

TEST_F(TransformUtilsPosition, SphericalFollowsTheArcAndABadLerpTypeEndsTheRoutine) {
  object.GetTransform().SetPosition({1, 0, 0});
  const RoutineHandle arc = CoroutineUtils::StartCoroutine(
      TransformUtils::LerpPosition(object, false, {0, 1, 0}, 1, std::nullopt, LerpType::Spherical, std::nullopt, {}));
  world.Step(29);
  // Thirty steps are half the time, so the point is at 45 degrees, about (0.71, 0.71), with length
  // 1. A straight line would pass (0.5, 0.5), with length about 0.71.
  const Vector3 mid = object.GetTransform().Position();
  EXPECT_NEAR(mid.Length(), 1, 1e-4f) << "on the unit circle, not on the chord";
  EXPECT_NEAR(mid.x, mid.y, 0.03f);
  world.RunUntil([&] { return !arc.IsRunning(); }, 2);
  EXPECT_EQ(object.GetTransform().Position(), (Vector3{0, 1, 0}));

  // A value outside the enum, used to reach the error path of all three routines.
  const auto bad = static_cast<LerpType>(7);
  LogCapture log;
  object.GetTransform().SetPosition({});
  const RoutineHandle position = CoroutineUtils::StartCoroutine(
      TransformUtils::LerpPosition(object, false, {5, 0, 0}, 1, std::nullopt, bad, std::nullopt, {}));
  const RoutineHandle element = CoroutineUtils::StartCoroutine(
      TransformUtils::LerpPositionElement(object, false, 1, 5, 1, std::nullopt, bad, std::nullopt, {}));
  const RoutineHandle rotation = CoroutineUtils::StartCoroutine(
      TransformUtils::LerpRotation(object, false, Quaternion::AngleAxis(90, {0, 0, 1}), 1, bad));
  // The error comes up in the first step, which runs inside StartCoroutine, so the routines have
  // ended before any frame passes.
  EXPECT_FALSE(position.IsRunning());
  EXPECT_FALSE(element.IsRunning());
  EXPECT_FALSE(rotation.IsRunning());
  // One message from each of the three routines.
  EXPECT_EQ(log.Count("lerpType"), 3);
  world.Step(10);
  EXPECT_EQ(object.GetTransform().Position(), (Vector3{}));
  EXPECT_EQ(object.GetTransform().Rotation(), Quaternion::Identity());

  // Without an interpolating step there is nothing to fail.
  CoroutineUtils::StartCoroutine(
      TransformUtils::LerpPosition(object, false, {5, 0, 0}, 0, std::nullopt, bad, std::nullopt, {}));
  // With a duration of 0 the target is set directly and the lerp type is never used.
  EXPECT_EQ(object.GetTransform().Position(), (Vector3{5, 0, 0}));
}

TEST_F(TransformUtilsPosition, ElementIndexOutsideTheVectorDoesNothing) {
  object.GetTransform().SetPosition({1, 2, 3});
  // 3 is one past z, the last valid index, and -1 is one before x.
  for (const int index : {3, -1}) {
    SCOPED_TRACE(index);
    // The index must be checked in both paths: the direct set for a duration of 0 and the
    // frame-by-frame one.
    for (const float time : {0.0f, 0.5f}) {
      bool done = false;
      const RoutineHandle h = CoroutineUtils::StartCoroutine(TransformUtils::LerpPositionElement(
          object, false, index, 9, time, std::nullopt, LerpType::Linear, std::nullopt, [&] { done = true; }));
      EXPECT_FALSE(h.IsRunning());
      world.Step(40);
      // The action stands for a finished move, so it may not run when nothing was moved.
      EXPECT_FALSE(done);
      EXPECT_EQ(object.GetTransform().Position(), (Vector3{1, 2, 3}));
    }
  }
}

// ---- Scale --------------------------------------------------------------------------------------

TEST_F(TransformUtilsScale, RisingCurveOvershootsPastTheTargetBothWays) {
  // 0 -> 1.2 -> 1, flat at every key: the overshoot peaks at exactly 1.2.
  const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  // The peak is the highest scale expected in the run. The last field is a bound that the scale
  // must already exceed after the step inside the call: above 0 when growing from 0, and above 1
  // when shrinking from 1, because the mirrored curve swells first.
  struct Case {
    float from, to, peak, firstStepAbove;
  };
  // Growing follows the curve; shrinking mirrors it, so it swells to 1.2 first and ends on 0.
  for (const Case& c : {Case{0, 1, 1.2f, 0}, Case{1, 0, 1.2f, 1}}) {
    SCOPED_TRACE(c.from);
    object.GetTransform().SetLocalScale({c.from, c.from, c.from});
    bool done = false;
    TransformUtils::MoveScale(object, {c.to, c.to, c.to}, 1, overshoot, [&] { done = true; });
    // Read before any frame is stepped, so this is the result of the first step alone, and it also
    // starts the running high and low.
    const float firstStep = object.GetTransform().LocalScale().x;
    float high = firstStep, low = firstStep;
    // The limit is far above the 60 or so frames needed, so a routine that never ends fails at the
    // check below.
    for (int i = 0; i < 200 && !done; ++i) {
      world.Step();
      high = std::max(high, object.GetTransform().LocalScale().x);
      low = std::min(low, object.GetTransform().LocalScale().x);
    }
    ASSERT_TRUE(done);
    EXPECT_GT(firstStep, c.firstStepAbove);
    EXPECT_NEAR(high, c.peak, 2e-3f);
    // Shrinking has to come down to 0 from above. A falling move that used the curve unmirrored
    // would go to -0.2 at the curve's peak.
    EXPECT_GE(low, -1e-4f) << "never overshoots below zero";
    ExpectNear(object.GetTransform().LocalScale(), {c.to, c.to, c.to});
  }
}

TEST_F(TransformUtilsScale, NonPositiveDurationSetsTheTargetAndAGoneObjectSkipsTheAction) {
  bool done = false;
  TransformUtils::MoveScale(object, {2, 3, 4}, 0, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{2, 3, 4}));

  SceneObject& doomed = Make("Doomed");
  done = false;
  // Starts the routine and destroys its object before the next frame, so the loss is met partway
  // through.
  const RoutineHandle h = CoroutineUtils::StartCoroutine(
      TransformUtils::LerpScale(doomed, {2, 2, 2}, 0.1f, std::nullopt, [&] { done = true; }));
  world.Engine().Destroy(doomed);
  // Twenty frames are well over the 0.1 s duration, so an action that was still going to run would
  // have done so.
  world.Step(20);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_FALSE(done);
}

// ---- Rotation -----------------------------------------------------------------------------------

TEST_F(TransformUtilsRotation, RotateAroundTurnsExactlyTheAngleAboutThePivot) {
  // The end positions show that angles of 0 and below turn nothing, while a duration of 0 or less
  // turns the whole angle at once. 0.3333 s is not a whole number of frames, so the last step has
  // to be cut to fit for the sum to be exactly 90 degrees.
  struct Case {
    float angle, time;
    Vector3 end;
  };
  // Quarter turn about the z axis through (1, 0, 0), starting from (2, 0, 0).
  for (const Case& c : {Case{90, 0.5f, {1, 1, 0}}, Case{90, 0.3333f, {1, 1, 0}}, Case{90, 0, {1, 1, 0}},
                        Case{90, -1, {1, 1, 0}}, Case{0, 1, {2, 0, 0}}, Case{-90, 1, {2, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.time);
    // Put back for every case, since each one turns the object from where it stands.
    object.GetTransform().SetPosition({2, 0, 0});
    object.GetTransform().SetRotation(Quaternion::Identity());
    const RoutineHandle h = TransformUtils::RotateAround(object, {1, 0, 0}, {0, 0, 1}, c.angle, c.time);
    world.RunUntil([&] { return !h.IsRunning(); }, 2);
    // For 90 degrees the offset from the pivot goes from (1, 0, 0) to (0, 1, 0), which puts the
    // object at (1, 1, 0).
    ExpectNear(object.GetTransform().Position(), c.end);
    // The object turns with its movement, so its own rotation grows by the same angle, or stays
    // unturned when the angle is not positive.
    ExpectSameRotation(object.GetTransform().Rotation(), Quaternion::AngleAxis(c.angle > 0 ? c.angle : 0, {0, 0, 1}));
  }
}

TEST_F(TransformUtilsRotation, RotateEndsExactlyOnTheTargetInItsSpace) {
  SceneObject& parent = Make("Parent");
  // The parent is turned so that world and local rotation differ; otherwise the two kinds of
  // rotation would give the same result.
  parent.GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  object.SetParent(&parent, false);
  const Quaternion target = Quaternion::AngleAxis(30, {0, 0, 1});

  const RoutineHandle turn = TransformUtils::Rotate(object, target, 0.25f);
  world.RunUntil([&] { return !turn.IsRunning(); }, 1);
  ExpectSameRotation(object.GetTransform().Rotation(), target);
  // A world angle of 30 under a parent at 90 is a local angle of -60.
  ExpectSameRotation(object.GetTransform().LocalRotation(), Quaternion::AngleAxis(-60, {0, 0, 1}));

  const RoutineHandle local = TransformUtils::RotateLocal(object, target, 0.25f);
  // From local -60 there are 90 degrees to go, so the routine must still be running after one
  // frame.
  world.Step();
  EXPECT_TRUE(local.IsRunning());
  world.RunUntil([&] { return !local.IsRunning(); }, 1);
  // Compared exactly, unlike the world rotation above, which is worked out through the parent.
  EXPECT_EQ(object.GetTransform().LocalRotation(), target);
}

// ---- Setters and vectors ------------------------------------------------------------------------

TEST_F(TransformUtilsSetters, EachReplacesOneComponentInItsSpace) {
  // Each axis has a different offset, so a setter that used the wrong axis or the wrong space
  // would give a visibly wrong number.
  SceneObject& parent = Make("Parent", {10, 20, 30});
  object.SetParent(&parent, false);
  object.GetTransform().SetLocalPosition({1, 2, 3});
  object.GetTransform().SetLocalScale({1, 2, 3});

  // The object starts at world (11, 22, 33). World x 0 is local x -10, which the next local check
  // confirms.
  TransformUtils::SetPositionX(object, 0);
  ExpectNear(object.GetTransform().Position(), {0, 22, 33});
  TransformUtils::SetLocalPositionY(object, 5);
  ExpectNear(object.GetTransform().LocalPosition(), {-10, 5, 3});
  // World z 0 is local z -30 under a parent at z 30.
  TransformUtils::SetPositionZ(object, 0);
  TransformUtils::SetLocalPositionX(object, 7);
  ExpectNear(object.GetTransform().LocalPosition(), {7, 5, -30});
  // World y 1 is local y 1 - 20 = -19.
  TransformUtils::SetPositionY(object, 1);
  TransformUtils::SetLocalPositionZ(object, 4);
  ExpectNear(object.GetTransform().LocalPosition(), {7, -19, 4});

  // Scale has no world version here; these three write the local scale, one axis each.
  TransformUtils::SetScaleX(object, 4);
  TransformUtils::SetScaleY(object, 5);
  TransformUtils::SetScaleZ(object, 6);
  EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{4, 5, 6}));
}

TEST(VectorUtils, HelpersTable) {
  using platform::Vector2;
  EXPECT_EQ(Vector2Utils::SetX({1, 2}, 5), (Vector2{5, 2}));
  EXPECT_EQ(Vector2Utils::SetY({1, 2}, 5), (Vector2{1, 5}));
  // Adds the third component, so a two-part vector goes in and a three-part one comes out.
  EXPECT_EQ(Vector2Utils::SetZ({1, 2}, 5), (Vector3{1, 2, 5}));
  EXPECT_EQ(Vector2Utils::MoveX({1, 2}, 5), (Vector2{6, 2}));
  EXPECT_EQ(Vector2Utils::MoveY({1, 2}, -5), (Vector2{1, -3}));
  // Divides component by component: 6 / 3 = 2 and 8 / -2 = -4.
  EXPECT_EQ(Vector2Utils::ScaleInverse({6, 8}, {3, -2}), (Vector2{2, -4}));
  EXPECT_EQ(Vector3Utils::SetX({1, 2, 3}, 9), (Vector3{9, 2, 3}));
  EXPECT_EQ(Vector3Utils::SetY({1, 2, 3}, 9), (Vector3{1, 9, 3}));
  EXPECT_EQ(Vector3Utils::SetZ({1, 2, 3}, 9), (Vector3{1, 2, 9}));
  EXPECT_EQ(Vector3Utils::ScaleInverse({6, 8, 9}, {3, -2, 3}), (Vector3{2, -4, 3}));
  EXPECT_EQ(Vector3Utils::ToArray({1, 2, 3}), (std::array<float, 3>{1, 2, 3}));

  struct RangeCase {
    float t, expected;
  };
  // A range read from x to y; t is clamped, and a falling range works the same way.
  for (const RangeCase& c :
       {RangeCase{-1, 10}, RangeCase{0, 10}, RangeCase{0.25f, 15}, RangeCase{1, 30}, RangeCase{2, 30}}) {
    SCOPED_TRACE(c.t);
    // At t 0.25 this is 10 + 0.25 * 20 = 15, and values of t outside 0 to 1 give the nearer end.
    EXPECT_FLOAT_EQ(Vector2Utils::Lerp({10, 30}, c.t), c.expected);
    EXPECT_FLOAT_EQ(Vector2IntUtils::Lerp({10, 30}, c.t), c.expected);
    // The falling range mirrors the rising one about 20, so the two results add up to 40: at t
    // 0.25 it gives 25 against 15.
    EXPECT_FLOAT_EQ(Vector2Utils::Lerp({30, 10}, c.t), 40 - c.expected);
  }
}

}  // namespace
}  // namespace Utilities
