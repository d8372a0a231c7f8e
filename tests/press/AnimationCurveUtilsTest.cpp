/*
 * Checks the inverse lookup on animation curves: given a value, EvaluateTime returns a time at
 * which the curve reaches it. One test compares the times with known answers, and the other feeds
 * them back through Evaluate.
 */
#include "runtime/AnimationCurveUtils.h"

#include "platform/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using platform::AnimationCurve;
using Utilities::AnimationCurveUtils;

TEST(AnimationCurveUtilsTest, EvaluateTimeFindsTheFirstTimeTheCurveComesWithinTolerance) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  const AnimationCurve late = AnimationCurve::Linear(2, 0, 4, 1);
  struct Case {
    const char* label;
    const AnimationCurve* curve;
    float value;
    float expected;
    float tolerance;
  };
  // On the late curve 0.25 is a quarter of the way from time 2 to time 4, hence 2.5. Values out of
  // reach give 0, even for the curve that starts at 2.
  const Case cases[] = {
      {"middle of a line", &line, 0.5f, 0.495f, 0.006f},
      {"start of a line: the first step", &line, 0, 0.005f, 1e-4f},
      {"eased curve", &ease, 0.5f, 0.5f, 0.01f},
      {"curve starting at time 2", &late, 0.25f, 2.5f, 0.02f},
      // The steps stop short of the last key; the value reached only there is still found.
      {"the whole way", &line, 1, 1, 0.006f},
      {"a value the curve never reaches", &line, 1.5f, 0, 0},
      {"a value below the curve", &late, -1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AnimationCurveUtils::EvaluateTime(*c.curve, c.value), c.expected, c.tolerance) << c.label;
  EXPECT_EQ(AnimationCurveUtils::EvaluateTime(AnimationCurve(), 0), 0) << "no keys";
}

TEST(AnimationCurveUtilsTest, EvaluateTimeInvertsTheCurve) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The bound of 0.95 makes 0.9 the last sample whatever rounding the repeated 0.1 adds up.
  for (float t = 0.1f; t < 0.95f; t += 0.1f)
    EXPECT_NEAR(ease.Evaluate(AnimationCurveUtils::EvaluateTime(ease, ease.Evaluate(t))), ease.Evaluate(t), 0.01f)
        << "at " << t;
}

}  // namespace
