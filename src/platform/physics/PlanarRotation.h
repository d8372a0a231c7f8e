#pragma once

#include "platform/Math.h"

#include <cmath>

namespace platform {

// The turn about z that a rotation makes, as seen looking down the depth axis: where it takes
// the x axis, or the y axis when the x axis ends up pointing along z. Radians.
inline float PlanarAngle(Quaternion q) {
  const float xx = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float xy = 2 * (q.x * q.y + q.w * q.z);
  if (xx * xx + xy * xy > 1e-8f) return std::atan2(xy, xx);
  const float yx = 2 * (q.x * q.y - q.w * q.z);
  const float yy = 1 - 2 * (q.x * q.x + q.z * q.z);
  return std::atan2(-yx, yy);
}

inline Quaternion AboutZ(float radians) { return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)}; }

}  // namespace platform
