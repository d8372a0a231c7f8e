#pragma once

#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/BodyType.h"
#include "platform/physics/CollisionDetection.h"

#include <string_view>
#include <tuple>

namespace platform {

class Collider;
class PhysicsWorld;

// A rigid body in the planar world: it moves its object in x and y and turns it about z; the
// object keeps its depth and any tilt. The colliders on the same object give it its shape.
//
// In the world while active and enabled: disabling (or deactivating, or pooling) takes it out
// at once; enabling puts it back where its transform is, at rest unless a velocity was set
// meanwhile. Moving the transform by code teleports the body before the next step.
class PhysicsBody : public Component {
 public:
  static constexpr std::string_view TypeName = "PhysicsBody";
  // Designer limits: a piece weighs about 1; far past these the solver's numbers lose all sense.
  static constexpr float MaxMass = 1e6f;
  static constexpr float MaxGravityScale = 1000;

  BodyType GetBodyType() const { return bodyType; }
  void SetBodyType(BodyType value);
  bool IsKinematic() const { return bodyType == BodyType::Kinematic; }
  // Kinematic, or back to dynamic. Made kinematic, a body stops.
  void SetKinematic(bool value);

  Vector3 Velocity() const;  // z is always 0
  void SetVelocity(Vector3 value);
  float AngularVelocity() const;  // radians per second about z
  void SetAngularVelocity(float radiansPerSecond);

  float Mass() const { return mass; }
  void SetMass(float value);  // above 0
  float GravityScale() const { return gravityScale; }
  void SetGravityScale(float value);
  float LinearDamping() const { return linearDamping; }
  void SetLinearDamping(float value);
  float AngularDamping() const { return angularDamping; }
  void SetAngularDamping(float value);
  CollisionDetection GetCollisionDetection() const { return collisionDetection; }
  void SetCollisionDetection(CollisionDetection value);

  // The object's rotation; setting it turns the body (about z) at once.
  Quaternion Rotation() const;
  void SetRotation(Quaternion value);

  // Where forces act: the centre of mass of the colliders' shapes in world space, from the
  // transform as it is now (the object's position for a body that is not dynamic); z is its depth.
  Vector3 WorldCenterOfMass() const;

  // A force applied through the next step (dynamic bodies only; z is ignored).
  void AddForce(Vector3 force);
  // A push away from position through the next step: force at the centre of mass, falling
  // linearly to nothing at radius (radius 0: full force at any distance). Distances are taken
  // in the plane; a body centred exactly on position has no direction and gets nothing.
  void AddExplosionForce(float force, Vector3 position, float radius);

  // For kinematic bodies moved by code: reach the target at the end of the next step, with the
  // velocity that takes (so what it hits is pushed properly). Other bodies are placed at once.
  void MovePosition(Vector3 target);
  void MoveRotation(Quaternion target);

  static auto Fields() {
    return std::tuple{
        Field{"bodyType", &PhysicsBody::bodyType},
        Field{"mass", &PhysicsBody::mass, Range::Positive(MaxMass)},
        Field{"gravityScale", &PhysicsBody::gravityScale, Range::Between(-MaxGravityScale, MaxGravityScale)},
        Field{"linearDamping", &PhysicsBody::linearDamping, Range::AtLeast(0)},
        Field{"angularDamping", &PhysicsBody::angularDamping, Range::AtLeast(0)},
        Field{"collisionDetection", &PhysicsBody::collisionDetection}};
  }

  void OnEnable() override;
  void OnDisable() override;
  ~PhysicsBody() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;

  b2Body& EnsureBody();
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void RefreshMass();
  void Release();
  bool InWorld() const { return link.tracked >= 0; }

  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  CollisionDetection collisionDetection = CollisionDetection::Discrete;

  // Held while out of the world and given to the body when it comes back.
  Vector3 velocity;
  float angularVelocity = 0;

  PhysicsWorld* world = nullptr;
  BodyLink link;
};

}  // namespace platform
