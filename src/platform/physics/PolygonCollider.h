#pragma once

#include "platform/physics/Collider.h"

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

class DataIssues;

// A convex polygon collider: an outline of 3 to 8 points in the object's local units, in either
// winding, scaled by its world scale. The outline need not surround the object's origin: a
// fragment's outline is given in the frame of the whole piece, so a fragment placed at the
// piece's pose sits where its part of the piece was, and its mass centres on its own area.
class PolygonCollider : public Collider {
 public:
  static constexpr std::string_view TypeName = "PolygonCollider";

  const std::vector<Vector2>& Points() const { return points; }
  // Refused with a warning, keeping the outline it had, when the points make no outline.
  bool SetPoints(std::vector<Vector2> value);

  // Why these points cannot be a collider's outline, or empty when they can: 3 to 8 finite
  // points, no two at one place, going round a convex outline with an area.
  static std::string OutlineProblem(std::span<const Vector2> points);

  // The world-space box that holds the outline (centre and half extents), from its transform.
  // The outline is flat: the depth extent is 0.
  Vector3 BoundsCenter() const;
  Vector3 BoundsExtents() const;

  static auto Fields() {
    return std::tuple{
        Field{"points", &PolygonCollider::points, FieldUse::Required, Range::Between(-MaxExtent, MaxExtent)},
        Field{"isTrigger", &PolygonCollider::isTrigger}, Field{"material", &PolygonCollider::material}};
  }
  void Validate(DataIssues& issues) const;

 protected:
  Shape LocalShape(Vector3 scale) const override;

 private:
  // A collider added by code starts as a unit square until it is given its outline.
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace platform
