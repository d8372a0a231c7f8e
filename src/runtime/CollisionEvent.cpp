/*
 * Passes three physics callbacks on to the matching events, handing listeners the same collision
 * or collider reference that the callback received.
 */
#include "runtime/CollisionEvent.h"

namespace Game {

void CollisionEvent::OnCollisionEnter(const platform::Collision& collision) {
  if (CollisionEnter.HasSubscribers()) CollisionEnter.Raise(collision);
}

void CollisionEvent::OnTriggerEnter(platform::Collider& other) {
  if (TriggerEnter.HasSubscribers()) TriggerEnter.Raise(other);
}

void CollisionEvent::OnTriggerExit(platform::Collider& other) {
  if (TriggerExit.HasSubscribers()) TriggerExit.Raise(other);
}

}  // namespace Game
