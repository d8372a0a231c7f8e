/*
 * Checks sampled values of animation curves and colour gradients against numbers worked out by
 * hand. A curve is built from keys of time, value, in slope and out slope; a gradient takes its
 * colour keys and alpha keys as separate lists. Both are read between, at and beyond their keys.
 * The tests share no state, so their order does not matter.
 */
#include "platform/AnimationCurve.h"
#include "platform/Gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

TEST(DataCurve, HermiteBetweenKeysMatchesHandComputedValues) {
  // Segment 0..2 from value 0 (out slope 2) to 4 (in slope 1), then 2..3 down to 1, flat.
  const AnimationCurve curve({{0, 0, 0, 2}, {2, 4, 1, 0}, {3, 1, 0, 0}});
  struct Case {
    float t, expected;
  };
  // Slopes count per unit of time, so they are scaled by the segment length: at t = 1, halfway
  // through 0..2, the result is 0.125*2*2 + 0.5*4 - 0.125*2*1 = 2.25. Times outside the keys hold
  // the end values.
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 1.09375f}, Case{1, 2.25f}, Case{1.5f, 3.28125f}, Case{2, 4},
                       Case{2.5f, 2.5f}, Case{3, 1}, Case{10, 1}})
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
}

TEST(DataCurve, KeysGivenOutOfOrderAreSorted) {
  const AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0);
  EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);
}

TEST(DataCurve, LongCurvesSortAndEvaluateLikeShortOnesAndCopiesCompareEqual) {
  // Past a few keys the curve keeps them elsewhere; nothing a caller sees may differ.
  const std::vector<Keyframe> unsorted{{5, 5, 1, 1}, {1, 1, 1, 1}, {3, 3, 1, 1},
                                       {0, 0, 1, 1}, {4, 4, 1, 1}, {2, 2, 1, 1}};
  const AnimationCurve curve(unsorted);
  ASSERT_EQ(curve.Length(), 6u);
  for (std::size_t i = 0; i < curve.Length(); ++i) EXPECT_FLOAT_EQ(curve.Keys()[i].time, static_cast<float>(i));
  // Value equals time and both slopes are 1 at each key, so the curve is the identity, clamped to
  // 0..5.
  for (float t : {-1.0f, 0.5f, 2.25f, 4.75f, 9.0f}) EXPECT_NEAR(curve.Evaluate(t), std::clamp(t, 0.0f, 5.0f), 1e-5f);
  const AnimationCurve copy = curve;
  EXPECT_EQ(copy, curve);
  // This curve draws the same line with two keys, yet differs: equality is about the keys, not the
  // shape.
  EXPECT_NE(copy, AnimationCurve({{0, 0, 1, 1}, {5, 5, 1, 1}}));
}

TEST(DataCurve, ConstantSingleKeyAndEmptyCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
  const AnimationCurve single({{1, 5, 3, -3}});
  // With one key there is no segment, so its slopes 3 and -3 have no effect.
  for (float t : {-2.0f, 1.0f, 4.0f}) EXPECT_FLOAT_EQ(single.Evaluate(t), 5);
  const AnimationCurve constant = AnimationCurve::Constant(0, 1, 7);
  for (float t : {0.0f, 0.25f, 0.9f}) EXPECT_FLOAT_EQ(constant.Evaluate(t), 7);
}

TEST(DataCurve, LinearIsAStraightLineAndEaseInOutIsFlatAtTheEnds) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
  for (float t : {0.2f, 0.7f, 1.3f}) EXPECT_NEAR(line.Evaluate(t), 5 * t, 1e-5f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow stop
}

TEST(DataGradient, BlendsColourAndAlphaKeysSeparately) {
  const Gradient g({{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {{0, 1}, {0.5f, 0}});
  // Red has faded a quarter of the way to blue, while alpha is halfway from 1 at 0 to 0 at 0.5.
  const Color quarter = g.Evaluate(0.25f);
  EXPECT_NEAR(quarter.r, 0.75f, 1e-6f);
  EXPECT_NEAR(quarter.b, 0.25f, 1e-6f);
  EXPECT_NEAR(quarter.a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 0}));
}

TEST(DataGradient, FixedModeStepsAtTheKeys) {
  const Gradient g({{0.5f, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {}, GradientMode::Fixed);
  EXPECT_EQ(g.Evaluate(0.1f), (Color{1, 0, 0, 1}));
  EXPECT_EQ(g.Evaluate(0.5f), (Color{1, 0, 0, 1}));
  // A key's colour holds up to and including its time; just past 0.5 the next key's applies.
  EXPECT_EQ(g.Evaluate(0.51f), (Color{0, 0, 1, 1}));
  EXPECT_EQ(g.Evaluate(3), (Color{0, 0, 1, 1}));
}

TEST(DataGradient, WithoutKeysIsOpaqueWhite) {
  EXPECT_EQ(Gradient().Evaluate(0.4f), (Color{1, 1, 1, 1}));
  const Gradient onlyAlpha({}, {{0, 0}, {1, 1}});
  EXPECT_EQ(onlyAlpha.Evaluate(0.5f), (Color{1, 1, 1, 0.5f}));
}

}  // namespace
}  // namespace platform
