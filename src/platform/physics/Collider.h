#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/PhysicsMaterial.h"

#include <array>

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
  // The most corners a convex shape may have (the physics library's limit).
  static constexpr int MaxShapePoints = 8;
  // The most a designer's collider may measure along an axis, or lie from its object, in world
  // units: far beyond any sensible shape in a world a few units across.
  static constexpr float MaxExtent = 1000;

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
  // The shape in body space, given the object's world scale: a box (centre and half extents)
  // when pointCount is 0, else the convex outline points[0..pointCount) in either winding,
  // which the concrete collider has checked (see PolygonCollider::OutlineProblem).
  struct Shape {
    Vector2 center;
    Vector2 halfSize;
    std::array<Vector2, MaxShapePoints> points{};
    int pointCount = 0;
  };
  virtual Shape LocalShape(Vector3 scale) const = 0;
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
  // Brings a shape that a scale has blown past what the physics can take back within it; true
  // when it had to.
  static bool HoldToMaxExtent(Shape& shape);

  PhysicsWorld* world = nullptr;
  PhysicsBody* host = nullptr;
  b2Fixture* fixture = nullptr;
  BodyLink own;  // the static body when no PhysicsBody carries it
  bool warnedMaterial = false;
  bool warnedExtent = false;
};

}  // namespace platform
