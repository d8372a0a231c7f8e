#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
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
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  std::span<const Keyframe> Keys() const {
    return heapKeys.empty() ? std::span<const Keyframe>(inlineKeys.data(), inlineCount) : std::span(heapKeys);
  }
  std::size_t Length() const { return Keys().size(); }

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return std::equal(a.Keys().begin(), a.Keys().end(), b.Keys().begin(), b.Keys().end());
  }

 private:
  void Assign(std::span<const Keyframe> keys);

  // A curve of a few keys (nearly every one) keeps them inline, so copying it, as every timed
  // move does, costs no heap.
  static constexpr std::size_t InlineKeys = 4;
  std::array<Keyframe, InlineKeys> inlineKeys{};
  std::uint8_t inlineCount = 0;
  std::vector<Keyframe> heapKeys;  // longer curves
};

}  // namespace platform
