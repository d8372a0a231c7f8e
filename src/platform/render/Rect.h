#pragma once

#include "platform/Math.h"

#include <algorithm>

namespace platform {

// An axis-aligned rectangle in world units (y up).
struct Rect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  static Rect FromCenter(Vector2 center, Vector2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2, center.y + size.y / 2};
  }
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  Vector2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
  Vector2 Size() const { return {Width(), Height()}; }
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Overlaps(const Rect& o) const { return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax; }
  // The smallest rectangle holding both; an empty rectangle (all zero) counts as a point.
  Rect Encapsulate(Vector2 p) const {
    return {std::min(xMin, p.x), std::min(yMin, p.y), std::max(xMax, p.x), std::max(yMax, p.y)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
