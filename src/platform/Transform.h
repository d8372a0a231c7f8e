#pragma once

#include "platform/Math.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the world values
// they make. World values are kept once computed; a change to the local values, to an
// ancestor's or to the parent marks the subtree for a new walk up the parents.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 LocalPosition() const { return localPosition; }
  Quaternion LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion r);
  void SetLocalScale(Vector3 s);

  Vector3 Position() const { return World().position; }
  Quaternion Rotation() const { return World().rotation; }
  Vector3 LossyScale() const { return World().scale; }
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Copies the local values (used when instantiating templates).
  void CopyLocal(const Transform& other);

 private:
  friend class SceneObject;  // tells of a new parent
  struct WorldValues {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
  };
  const WorldValues& World() const {
    if (stale) Compose();
    return world;
  }
  // One walk up the parents for position, rotation and lossy scale together.
  void Compose() const;
  // Marks this transform and its subtree stale; a stale transform's subtree is stale already.
  void Invalidate();

  SceneObject& owner;
  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};
  mutable WorldValues world;
  mutable bool stale = true;
};

}  // namespace platform
