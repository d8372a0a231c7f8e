#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/PhysicsMaterial.h"

class b2Body;
class b2Fixture;

namespace platform {

class PhysicsBody;
class PhysicsWorld;

// A shape in the physics world, solid or a trigger. It moves with the PhysicsBody on its own
// object; with none there it is static and follows its object's transform (moved by code).
// It is in the world while it is active and enabled, and takes its object's physics layer.
class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);
  const PhysicsMaterial& Material() const { return material; }
  void SetMaterial(const PhysicsMaterial& value);
  // The body it moves with; null for a static collider.
  PhysicsBody* AttachedBody() const { return host; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider() override;

 protected:
  // The shape in body space: centre and half extents, given the object's world scale.
  struct Box {
    Vector2 center;
    Vector2 halfSize;
  };
  virtual Box LocalBox(Vector3 scale) const = 0;
  // Derived types call this when the shape changed.
  void ShapeChanged();

  // Designer fields, listed by the concrete collider types.
  bool isTrigger = false;
  PhysicsMaterial material;

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;

  void CreateFixture(b2Body& body, const BodyLink& link);
  void DestroyFixture();
  void Rebuild();  // after a change of shape, scale or trigger switch
  void Refilter(const BodyLink& link);
  void Join(PhysicsBody& body);  // moves from its own static body onto body
  void WarnOfMaterial();

  PhysicsWorld* world = nullptr;
  PhysicsBody* host = nullptr;
  b2Fixture* fixture = nullptr;
  BodyLink own;  // the static body when no PhysicsBody carries it
  bool warnedMaterial = false;
};

}  // namespace platform
