/*
 * Replaces single components, divides axis by axis and converts to an array, working on copies so
 * the caller's vector stays unchanged.
 */
#pragma once

#include "platform/Math.h"

#include <array>

namespace Utilities {

// Small pure helpers on 3-vectors.
struct Vector3Utils {
  Vector3Utils() = delete;

  static platform::Vector3 SetX(platform::Vector3 v, float x) { return {x, v.y, v.z}; }
  static platform::Vector3 SetY(platform::Vector3 v, float y) { return {v.x, y, v.z}; }
  static platform::Vector3 SetZ(platform::Vector3 v, float z) { return {v.x, v.y, z}; }
  // {6, 8, 10} by {2, 4, 5} gives {3, 2, 2}; b needs nonzero components.
  static platform::Vector3 ScaleInverse(platform::Vector3 a, platform::Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
  }
  static std::array<float, 3> ToArray(platform::Vector3 v) { return {v.x, v.y, v.z}; }
};

}  // namespace Utilities
