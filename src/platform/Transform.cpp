#include "platform/Transform.h"

#include "platform/SceneObject.h"

namespace platform {

const Transform* Transform::ParentTransform() const {
  const SceneObject* parent = owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Transform::World Transform::Compose() const {
  const Transform* parent = ParentTransform();
  if (!parent) return {localPosition, localRotation, localScale};
  const World p = parent->Compose();
  return {p.position + p.rotation * Vector3::Scale(p.scale, localPosition), p.rotation * localRotation,
          Vector3::Scale(p.scale, localScale)};
}

Vector3 Transform::Position() const { return Compose().position; }

Quaternion Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->Rotation() * localRotation : localRotation;
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* parent = ParentTransform();
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* parent = ParentTransform();
  localRotation = parent ? parent->Rotation().Inverse() * world : world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const World w = Compose();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const World w = Compose();
  const Vector3 s = w.scale;
  const Vector3 v = w.rotation.Inverse() * (world - w.position);
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::CopyLocal(const Transform& other) {
  localPosition = other.localPosition;
  localRotation = other.localRotation;
  localScale = other.localScale;
}

}  // namespace platform
