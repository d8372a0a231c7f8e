/*
 * Builds quaternions from angles in degrees, turns them back into angles and blends between two of
 * them. Euler composes three AngleAxis turns, and EulerAngles brings its results into one turn
 * with Wrap360. The functions keep no state.
 */
#include "platform/Math.h"

#include <algorithm>
#include <numbers>

namespace platform {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
  // 360, which the next line turns into 0.
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float len = axis.Length();
  if (len == 0) return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  // Dividing by the length lets axis have any length but zero: 90 degrees about (0, 0, 2) gives z
  // = 0.707 and w = 0.707.
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // The usual engine order: roll about z first, then pitch about x, then yaw about y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() above (y * x * z order).
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::abs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    // asin yields -90 to 90, so a pitch of -30 leaves this function as 330.
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal rotations make sin(theta) almost zero, so plain linear weights avoid that
  // division; the normalising below restores unit length.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(dot);
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

}  // namespace platform
