#pragma once

namespace platform {
class AnimationCurve;
}

namespace Utilities {

class AnimationCurveUtils {
 public:
  AnimationCurveUtils() = delete;

  // The inverse of a curve by forward stepping: the first time, in steps of 0.005 from the first
  // key, at which the curve comes within 0.01 of value; 0 when it never does (or has no keys).
  static float EvaluateTime(const platform::AnimationCurve& curve, float value);
};

}  // namespace Utilities
