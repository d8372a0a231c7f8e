#pragma once

#include <span>
#include <vector>

namespace platform {

// One key of a curve: at `time` the curve passes through `value`; the tangents are the slopes
// (value per unit of time) just before and just after the key.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A keyframed curve: cubic Hermite between neighbouring keys, each segment shaped by the out
// tangent of its left key and the in tangent of its right key; held at the end values outside
// the keys. No keys evaluates to 0, a single key to its value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are kept in ascending time order (sorted here if they are not).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  std::span<const Keyframe> Keys() const { return keys; }
  std::size_t Length() const { return keys.size(); }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys;
};

}  // namespace platform
