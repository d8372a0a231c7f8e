/*
 * Keeps local position, rotation and scale and derives the world values from them on demand. The
 * setters store a changed local value and mark the subtree stale; reading a world value then makes
 * Compose ask the parent, up to the nearest transform that is not stale. The world setters convert
 * into the parent's space and go through the local ones.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

namespace platform {

void Transform::SetLocalPosition(Vector3 p) {
  if (SameBits(p, localPosition)) return;
  localPosition = p;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion r) {
  if (SameBits(r, localRotation)) return;
  localRotation = r;
  Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
  if (SameBits(s, localScale)) return;
  localScale = s;
  Invalidate();
}

void Transform::Compose() const {
  const SceneObject* parent = owner.Parent();
  if (!parent) {
    world = {localPosition, localRotation, localScale};
  } else {
    const WorldValues& p = parent->GetTransform().World();
    // Scale, then rotate, then move: under an unrotated parent at x = 10 with scale 2, a local x
    // of 3 lands at 16.
    world = {p.position + p.rotation * Vector3::Scale(p.scale, localPosition), p.rotation * localRotation,
             Vector3::Scale(p.scale, localScale)};
  }
  stale = false;
}

void Transform::Invalidate() {
  // Can stop here because computing a child refreshes its parents first, so nothing below a stale
  // transform is up to date.
  if (stale) return;
  stale = true;
  for (std::size_t i = 0; i < owner.ChildCount(); ++i) owner.Child(i).GetTransform().Invalidate();
}

void Transform::SetPosition(Vector3 world) {
  const SceneObject* parent = owner.Parent();
  SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  const SceneObject* parent = owner.Parent();
  SetLocalRotation(parent ? parent->GetTransform().Rotation().Inverse() * world : world);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldValues& w = World();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldValues& w = World();
  const Vector3 s = w.scale;
  const Vector3 v = w.rotation.Inverse() * (world - w.position);
  // A zero scale cannot be undone, so that axis gives 0 instead of dividing by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::CopyLocal(const Transform& other) {
  SetLocalPosition(other.localPosition);
  SetLocalRotation(other.localRotation);
  SetLocalScale(other.localScale);
}

}  // namespace platform
