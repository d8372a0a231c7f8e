#pragma once

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/physics/Layers.h"

#include <cstddef>
#include <memory>

class b2World;

namespace platform {

class Collider;
struct BodyLink;

// The planar physics of one engine, over Box2D. One physics step: pick up transforms moved by
// code, step the Box2D world, write the bodies' poses back to their transforms. Contacts and
// trigger enters and exits found meanwhile are kept as plain records and handed to the
// components of both objects afterwards (DispatchContacts), in the order found, never from
// inside Box2D; records whose colliders died or went inactive meanwhile are dropped.
//
// Trigger exits: an exit is heard by whoever heard the enter, when the other collider leaves,
// or is disabled (delivered with the next dispatch), or is destroyed (delivered as it goes, so
// the collider still exists for the callback). Box2D pairs nothing without a dynamic body: a
// kinematic body passes a static or kinematic trigger unseen, and two such bodies never touch.
class PhysicsWorld final : public EngineService {
 public:
  static constexpr int VelocityIterations = 8;
  static constexpr int PositionIterations = 3;

  // The world of an engine, made and registered with it on first use.
  static PhysicsWorld& Of(Engine& engine);

  PhysicsWorld();  // for Engine::State; reach it through Of()
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 Gravity() const;
  void SetGravity(Vector3 value);  // z is ignored; wakes every body
  Layers& GetLayers();
  const Layers& GetLayers() const;
  // Bodies in the world now (dynamic, kinematic and static).
  std::size_t BodyCount() const;
  bool InStep() const;
  // The Box2D world underneath, read only: for benchmarks and diagnostics between frames.
  const b2World& Box2DWorld() const;

  void PhysicsStep(float dt) override;
  void DispatchContacts() override;

 private:
  friend class Collider;
  friend class PhysicsBody;
  struct Impl;

  b2World& World();
  void Track(BodyLink& link);
  void Untrack(BodyLink& link);
  // Takes in a transform moved by code (pose, scale, layer); force: whatever was last seen.
  void Pull(BodyLink& link, bool force = false);
  void Wake(BodyLink& link);
  unsigned short CategoryBits(int layer) const;
  unsigned short MaskBits(int layer) const;
  // A collider about to be destroyed: its pending trigger exits are delivered now.
  void ColliderDestroyed(Collider& collider);
  // A collider whose memory goes: nothing may refer to it any more.
  void Forget(Collider& collider);

  std::unique_ptr<Impl> impl;
  Engine* engine = nullptr;
};

}  // namespace platform
