/*
 * Compares vectors axis by axis and rotations by their quaternion dot product, recording
 * mismatches as non-fatal failures.
 */
#pragma once

#include "platform/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_support {

inline void ExpectNear(platform::Vector3 actual, platform::Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same turn.
inline void ExpectSameRotation(platform::Quaternion actual, platform::Quaternion expected) {
  // For unit quaternions this is the cosine of half the angle between the turns, so equal turns
  // give 1 or -1.
  const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
}

}  // namespace testing_support
