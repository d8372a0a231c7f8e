#include "runtime/AnimationCurveUtils.h"

#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Utilities {
namespace {
constexpr float Step = 0.005f;
constexpr float Tolerance = 0.01f;
}  // namespace

float AnimationCurveUtils::EvaluateTime(const platform::AnimationCurve& curve, float value) {
  const auto keys = curve.Keys();
  if (keys.empty()) return 0;
  const float last = keys.back().time;
  float time = keys.front().time;
  while (last - time > Tolerance) {
    time = std::min(time + Step, last);
    if (std::abs(curve.Evaluate(time) - value) < Tolerance) return time;
  }
  // The steps stop short of the last key, so a value the curve reaches only at its end (the
  // whole way, 1) would be missed, and the press would jump back to its rest position.
  if (std::abs(curve.Evaluate(last) - value) < Tolerance) return last;
  return 0;
}

}  // namespace Utilities
