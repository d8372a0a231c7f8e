#pragma once

#include "runtime/Vector2Int.h"

#include <algorithm>

namespace Utilities {

// Helpers on integer pairs used as ranges.
struct Vector2IntUtils {
  Vector2IntUtils() = delete;

  // From range.x to range.y (taken as floats) at t clamped to [0, 1].
  static float Lerp(Vector2Int range, float t) {
    const float from = static_cast<float>(range.x);
    return from + (static_cast<float>(range.y) - from) * std::clamp(t, 0.0f, 1.0f);
  }
};

}  // namespace Utilities
