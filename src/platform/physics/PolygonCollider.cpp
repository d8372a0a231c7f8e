#include "platform/physics/PolygonCollider.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {
namespace {

// Box2D merges points closer than this, and needs some area to find a centre of mass: an outline
// below either would come out as another shape than the one given.
constexpr float MergeDistance = 0.5f * b2_linearSlop;
constexpr float MinArea = b2_linearSlop * b2_linearSlop;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The world-space corners of the box around the outline.
std::pair<Vector3, Vector3> WorldBounds(const Transform& t, const std::vector<Vector2>& points) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  Vector3 lo{inf, inf, inf};
  Vector3 hi{-inf, -inf, -inf};
  for (const Vector2 p : points) {
    const Vector3 w = t.TransformPoint({p.x, p.y, 0});
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  if (points.empty()) lo = hi = t.Position();
  return {lo, hi};
}

}  // namespace

std::string PolygonCollider::OutlineProblem(std::span<const Vector2> points) {
  const std::size_t n = points.size();
  if (n < 3 || n > static_cast<std::size_t>(MaxShapePoints))
    return fmt::format("an outline has 3 to {} points, not {}", MaxShapePoints, n);
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
      return fmt::format("point {} is not a finite number", i);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if ((points[i] - points[j]).Length() < MergeDistance)
        return fmt::format("points {} and {} are at one place (closer than {})", i, j, MergeDistance);
  // Taken about the first point, which keeps the rounding of far-off outlines small.
  float twiceArea = 0;
  for (std::size_t i = 1; i + 1 < n; ++i) twiceArea += Cross(points[i] - points[0], points[i + 1] - points[0]);
  const bool hasArea = std::abs(twiceArea) * 0.5f >= MinArea;
  const float inner = twiceArea >= 0 ? 1.0f : -1.0f;  // the side of each edge the outline lies on
  // A dent: a point lying inside the line from its neighbour before to its neighbour after.
  if (hasArea)
    for (std::size_t k = 0; k < n; ++k) {
      const Vector2 before = points[(k + n - 1) % n];
      const Vector2 after = points[(k + 1) % n];
      const float chord = (after - before).Length();
      if (-inner * Cross(points[k] - before, after - points[k]) / chord > MergeDistance)
        return fmt::format("the outline turns inward at point {}: it must be convex", k);
    }
  // Once round, in order: every point lies on the inner side of every edge (or on its line).
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    const Vector2 edge = points[next] - points[i];
    const float length = edge.Length();
    for (std::size_t k = 0; k < n; ++k)
      if (k != i && k != next && -inner * Cross(edge, points[k] - points[i]) / length > MergeDistance)
        return "the points do not go once round the outline in order (its edges cross)";
  }
  if (!hasArea) return "the outline has no area to speak of: its points lie on one line";
  return {};
}

bool PolygonCollider::SetPoints(std::vector<Vector2> value) {
  if (const std::string problem = OutlineProblem(value); !problem.empty()) {
    Log::Warning("PolygonCollider on \"{}\": outline refused ({}); it keeps its outline.", Object().Name(), problem);
    return false;
  }
  if (value == points) return true;
  points = std::move(value);
  ShapeChanged();
  return true;
}

void PolygonCollider::Validate(DataIssues& issues) const {
  if (const std::string problem = OutlineProblem(points); !problem.empty()) issues.Add("points", problem);
}

Collider::Shape PolygonCollider::LocalShape(Vector3 scale) const {
  Shape shape;
  const std::size_t n = std::min(points.size(), static_cast<std::size_t>(MaxShapePoints));
  if (n == 0) return shape;  // a sliver at the origin
  constexpr float inf = std::numeric_limits<float>::infinity();
  Vector2 lo{inf, inf};
  Vector2 hi{-inf, -inf};
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p{points[i].x * scale.x, points[i].y * scale.y};
    shape.points[i] = p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  if (OutlineProblem(std::span(shape.points.data(), n)).empty()) {
    shape.pointCount = static_cast<int>(n);
    return shape;
  }
  // Squeezed by its scale below what the physics can take: the box around it stands in, thinning
  // to a sliver as a box collider does.
  shape.center = (lo + hi) * 0.5f;
  shape.halfSize = (hi - lo) * 0.5f;
  return shape;
}

Vector3 PolygonCollider::BoundsCenter() const {
  const auto [lo, hi] = WorldBounds(Object().GetTransform(), points);
  return (lo + hi) * 0.5f;
}

Vector3 PolygonCollider::BoundsExtents() const {
  const auto [lo, hi] = WorldBounds(Object().GetTransform(), points);
  return (hi - lo) * 0.5f;
}

}  // namespace platform
