/*
 * Turns a local size and centre into the box that physics collides with and into world bounds. A
 * changed value goes through ShapeChanged, which rebuilds a live fixture; an equal one returns
 * early and spares that work.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/SceneObject.h"

#include <cmath>

namespace platform {

void BoxCollider::SetSize(Vector3 value) {
  if (size == value) return;
  size = value;
  ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 value) {
  if (center == value) return;
  center = value;
  ShapeChanged();
}

Collider::Shape BoxCollider::LocalShape(Vector3 scale) const {
  Shape shape;
  // The centre keeps the scale's sign, so a mirrored object mirrors its offset.
  shape.center = {center.x * scale.x, center.y * scale.y};
  shape.halfSize = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
  return shape;
}

Vector3 BoxCollider::BoundsCenter() const { return Object().GetTransform().TransformPoint(center); }

Vector3 BoxCollider::BoundsExtents() const {
  const Transform& t = Object().GetTransform();
  const Vector3 s = t.LossyScale();
  const Vector3 h{std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f};
  const Quaternion q = t.Rotation();
  const Vector3 ax = q * Vector3{1, 0, 0};
  const Vector3 ay = q * Vector3{0, 1, 0};
  const Vector3 az = q * Vector3{0, 0, 1};
  // Each row sums the rotated half axes' absolute reach: half extents of 1 turned 45 degrees about
  // z reach 0.707 + 0.707 = 1.414 in x.
  return {std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z,
          std::abs(ax.y) * h.x + std::abs(ay.y) * h.y + std::abs(az.y) * h.z,
          std::abs(ax.z) * h.x + std::abs(ay.z) * h.y + std::abs(az.z) * h.z};
}

}  // namespace platform
