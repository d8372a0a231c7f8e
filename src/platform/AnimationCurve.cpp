/*
 * Keeps keyframes in time order and blends between the two around a requested time. Both
 * constructors hold up to four keys inline through Assign and longer lists in heapKeys; Keys()
 * reads heapKeys whenever it is not empty. The factory methods only choose keys and tangents, and
 * Evaluate does the interpolation.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) {
  std::stable_sort(k.begin(), k.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  if (k.size() > InlineKeys)
    heapKeys = std::move(k);
  else
    Assign(k);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) {
  if (k.size() > InlineKeys) {
    *this = AnimationCurve(std::vector<Keyframe>(k));
    return;
  }
  Assign(k);
  std::stable_sort(inlineKeys.begin(), inlineKeys.begin() + inlineCount,
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::Assign(std::span<const Keyframe> k) {
  std::copy(k.begin(), k.end(), inlineKeys.begin());
  inlineCount = static_cast<std::uint8_t>(k.size());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time get slope 0 instead of a division by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  const std::span<const Keyframe> keys = Keys();
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key strictly after `time`; the segment runs from the key before it.
  const auto right =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // Relies on the early returns above: a time before the first key, or from the last key on, would
  // lack a neighbour on one side.
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the dt factor.
  // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace platform
