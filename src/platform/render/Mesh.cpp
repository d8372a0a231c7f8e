/*
 * Turns polygon outlines into an indexed triangle list by ear clipping. AddPolygon checks the
 * outline, cuts off corners into a local list, and appends to the mesh only once that has
 * succeeded, so a refused polygon leaves the mesh unchanged. Validate checks the counts and
 * indices of a mesh however it was filled.
 */
#include "platform/render/Mesh.h"

#include <cmath>

namespace platform {

namespace {

// Twice the signed area of triangle o, a, b; the sign tells which way the corner turns.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Works for either winding. A point on an edge counts as inside, since a zero product has neither
// sign.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace

std::string Mesh::AddPolygon(std::span<const Vector2> outline, std::span<const Color> outlineColors) {
  const std::size_t n = outline.size();
  if (n < 3) return "a polygon needs at least three points";
  if (!outlineColors.empty() && outlineColors.size() != n) return "a polygon needs one colour per point";

  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area: a counter-clockwise unit square gives 2, a clockwise one -2.
  if (std::abs(area) < 1e-9f) return "the polygon has no area";
  const float winding = area > 0 ? 1.0f : -1.0f;

  // Ear clipping: small outlines (tens of points) at load, so the quadratic walk is fine.
  std::vector<int> remaining(n);
  for (std::size_t i = 0; i < n; ++i) remaining[i] = static_cast<int>(i);
  std::vector<int> found;
  while (remaining.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      const std::size_t m = remaining.size();
      const int ia = remaining[(i + m - 1) % m], ib = remaining[i], ic = remaining[(i + 1) % m];
      const Vector2 a = outline[static_cast<std::size_t>(ia)], b = outline[static_cast<std::size_t>(ib)],
                    c = outline[static_cast<std::size_t>(ic)];
      // Multiplying by winding makes a convex corner positive for both outline directions.
      if (Cross(a, b, c) * winding <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int k : remaining) {
        if (k == ia || k == ib || k == ic) continue;
        if (InTriangle(outline[static_cast<std::size_t>(k)], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      // The ear keeps the outline's order. Removing its tip leaves a smaller polygon, so n points
      // end as n - 2 triangles.
      found.insert(found.end(), {ia, ib, ic});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // A whole pass without an ear means no further progress; without this exit the loop would not
    // end.
    if (!clipped) return "the polygon crosses itself";
  }
  found.insert(found.end(), remaining.begin(), remaining.end());

  // Colours are either absent or one per position, so the first shaded polygon gives white to the
  // vertices already there.
  if (colors.empty() && !positions.empty() && !outlineColors.empty()) colors.assign(positions.size(), Color{});
  const int base = static_cast<int>(positions.size());
  positions.insert(positions.end(), outline.begin(), outline.end());
  if (!outlineColors.empty())
    colors.insert(colors.end(), outlineColors.begin(), outlineColors.end());
  else if (!colors.empty())
    colors.resize(positions.size(), Color{});
  // Outline indices become mesh indices: with 4 positions already present, corner 0 becomes 4.
  for (int index : found) triangles.push_back(base + index);
  return {};
}

std::string Mesh::Validate() const {
  if (!colors.empty() && colors.size() != positions.size()) return "the mesh needs one colour per position";
  if (triangles.size() % 3 != 0) return "the triangle list is not a multiple of three";
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size())
      return "triangle index " + std::to_string(index) + " is out of range";
  return {};
}

Rect Mesh::Bounds() const {
  if (positions.empty()) return {};
  Rect r{positions[0].x, positions[0].y, positions[0].x, positions[0].y};
  for (const Vector2& p : positions) r = r.Encapsulate(p);
  return r;
}

}  // namespace platform
