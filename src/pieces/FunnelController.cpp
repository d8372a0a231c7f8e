#include "pieces/FunnelController.h"

#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "runtime/CollisionEvent.h"

#include <algorithm>

namespace Game::Pieces {

void FunnelController::SetTriggers(platform::BoxCollider* leftValue, platform::BoxCollider* rightValue) {
  leftTrigger = leftValue;
  rightTrigger = rightValue;
}

void FunnelController::Awake() {
  left.trigger = leftTrigger;
  right.trigger = rightTrigger;
  for (Side* side : {&left, &right}) {
    platform::BoxCollider* trigger = side->trigger.Get();
    if (!trigger) continue;
    trigger->SetTrigger(true);
    side->forwarder = &trigger->Object().AddComponent<CollisionEvent>();
  }
}

void FunnelController::OnEnable() {
  for (Side* side : {&left, &right}) {
    CollisionEvent* forwarder = side->forwarder.Get();
    if (!forwarder) continue;
    // Every collider counts, whatever it is.
    side->enterToken = forwarder->TriggerEnter.Subscribe([side](platform::Collider&) { Count(*side, +1); });
    side->exitToken = forwarder->TriggerExit.Subscribe([side](platform::Collider&) { Count(*side, -1); });
  }
}

void FunnelController::OnDisable() {
  for (Side* side : {&left, &right}) {
    if (CollisionEvent* forwarder = side->forwarder.Get()) {
      forwarder->TriggerEnter.Unsubscribe(side->enterToken);
      forwarder->TriggerExit.Unsubscribe(side->exitToken);
    }
  }
}

void FunnelController::Count(Side& side, int change) {
  // An exit whose enter came while the funnel was not listening must not leave the count below
  // zero, where the next enter would not show.
  side.count = std::max(side.count + change, 0);
  side.touching.SetValue(side.count > 0);
}

}  // namespace Game::Pieces
