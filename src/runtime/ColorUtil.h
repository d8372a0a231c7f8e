#pragma once

#include "platform/Math.h"

#include <array>

namespace Utilities {

class ColorUtil {
 public:
  ColorUtil() = delete;

  // The colour with its alpha replaced.
  static constexpr platform::Color SetAlpha(platform::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
  // r, g, b, a in that order.
  static constexpr std::array<float, 4> ToArray(platform::Color color) { return {color.r, color.g, color.b, color.a}; }
};

}  // namespace Utilities
