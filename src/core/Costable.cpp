#include "core/Costable.h"

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "runtime/ObjectPool.h"

namespace Game {

platform::PhysicsBody* Costable::Body() {
  if (platform::PhysicsBody* cached = body.Get()) return cached;
  body = GetComponent<platform::PhysicsBody>();
  return body.Get();
}

platform::Vector3 Costable::Position() const { return Object().GetTransform().Position(); }

void Costable::SetPosition(platform::Vector3 value) { Object().GetTransform().SetPosition(value); }

void Costable::Push(bool addMoney) {
  // Two retirements in the same step (a crush and a sale zone, say) must not pay twice, nor
  // file the object in the pool twice.
  if (retiring) return;
  retiring = true;

  if (addMoney) AddMoney.Raise(*this);
  SetPosition(ParkingPosition);
  if (IsActiveAndEnabled())
    StartCoroutine(ReturnToPool());
  else
    Utilities::ObjectPool::Push<Costable>(this);  // an inactive host runs no routine
}

platform::Routine Costable::ReturnToPool() {
  // The body leaves its contacts at the parking position during the step before it is pooled.
  co_await platform::NextPhysicsStep{};
  Utilities::ObjectPool::Push<Costable>(this);
}

void Costable::OnEnable() { retiring = false; }

void Costable::OnDisable() { AddMoney.Clear(); }

}  // namespace Game
