#pragma once

#include "platform/Math.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the world values
// they make. World values are computed on demand by one walk up the parents.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 LocalPosition() const { return localPosition; }
  Quaternion LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vector3 p) { localPosition = p; }
  void SetLocalRotation(Quaternion r) { localRotation = r; }
  void SetLocalScale(Vector3 s) { localScale = s; }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Copies the local values (used when instantiating templates).
  void CopyLocal(const Transform& other);

 private:
  struct World {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  const Transform* ParentTransform() const;
  // Position, rotation and lossy scale together, so deep trees cost one walk, not one per level.
  World Compose() const;

  SceneObject& owner;
  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};
};

}  // namespace platform
