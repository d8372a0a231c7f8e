#pragma once

#include "platform/Math.h"

#include <algorithm>

namespace Utilities {

// Small pure helpers on 2-vectors. Lerp reads the vector as a range from x to y.
struct Vector2Utils {
  Vector2Utils() = delete;

  static platform::Vector2 SetX(platform::Vector2 v, float x) { return {x, v.y}; }
  static platform::Vector2 SetY(platform::Vector2 v, float y) { return {v.x, y}; }
  static platform::Vector3 SetZ(platform::Vector2 v, float z) { return {v.x, v.y, z}; }
  static platform::Vector2 MoveX(platform::Vector2 v, float x) { return {v.x + x, v.y}; }
  static platform::Vector2 MoveY(platform::Vector2 v, float y) { return {v.x, v.y + y}; }
  static float Lerp(platform::Vector2 range, float t) {
    return range.x + (range.y - range.x) * std::clamp(t, 0.0f, 1.0f);
  }
  static platform::Vector2 ScaleInverse(platform::Vector2 a, platform::Vector2 b) { return {a.x / b.x, a.y / b.y}; }
};

}  // namespace Utilities
