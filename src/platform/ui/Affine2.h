#pragma once

#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/render/Rect.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// A planar affine map, x' = a x + c y + tx, y' = b x + d y + ty: an interface object's place on
// the screen. Interface trees turn only about the view axis, so a transform projected onto the
// screen plane loses nothing that is drawn.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend Affine2 operator*(const Affine2& m, const Affine2& n) {  // n first, then m
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  float Determinant() const { return a * d - b * c; }
  // False (and out untouched) for a map that squashes everything onto a line or a point.
  bool Invert(Affine2& out) const {
    const float det = Determinant();
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    const float k = 1 / det;
    out = {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
    return true;
  }
  // How long a unit of local y is on the screen (the text's raster scale).
  float ScaleY() const { return std::sqrt(c * c + d * d); }

  // The local position, rotation and scale of a transform as a map from its own units to its
  // parent's.
  static Affine2 Local(const Transform& t) {
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale();
    const Vector3 p = t.LocalPosition();
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z), r01 = 2 * (q.x * q.y - q.z * q.w);
    const float r10 = 2 * (q.x * q.y + q.z * q.w), r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    return {r00 * s.x, r10 * s.x, r01 * s.y, r11 * s.y, p.x, p.y};
  }

  // The screen bounds of a local rectangle.
  Rect Bounds(const Rect& r) const {
    const Vector2 p[4] = {Apply({r.xMin, r.yMin}), Apply({r.xMax, r.yMin}), Apply({r.xMax, r.yMax}),
                          Apply({r.xMin, r.yMax})};
    Rect out{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Vector2& v : p) {
      out.xMin = std::min(out.xMin, v.x);
      out.yMin = std::min(out.yMin, v.y);
      out.xMax = std::max(out.xMax, v.x);
      out.yMax = std::max(out.yMax, v.y);
    }
    return out;
  }
};

}  // namespace platform::ui
