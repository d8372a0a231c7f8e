#pragma once

#include "platform/Math.h"

#include <array>

namespace platform {

class Collider;
class PhysicsBody;
class SceneObject;

// One point where two colliders touch, in the plane z = 0.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // pushes the receiver away from the other collider
};

// A contact as one of its two objects hears it: the other collider, where they touch and how
// fast they met. Valid during the callback only; keep a Handle to anything needed later.
class Collision {
 public:
  static constexpr int MaxContacts = 2;

  Collider& ThisCollider() const { return *self; }
  Collider& OtherCollider() const { return *other; }
  PhysicsBody* OtherBody() const;  // null when the other collider is static
  SceneObject& OtherObject() const;

  int ContactCount() const { return count; }
  const ContactPoint& Contact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
  Vector3 Normal() const { return normal; }
  // This body's velocity less the other's, as they met (before the step resolved the contact).
  Vector3 RelativeVelocity() const { return relativeVelocity; }

 private:
  friend class PhysicsWorld;
  Collision(Collider& self, Collider& other) : self(&self), other(&other) {}

  Collider* self;
  Collider* other;
  std::array<ContactPoint, MaxContacts> contacts{};
  int count = 0;
  Vector3 normal;
  Vector3 relativeVelocity;
};

}  // namespace platform
