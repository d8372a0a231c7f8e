#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "runtime/Reference.h"

#include <string_view>
#include <tuple>

namespace platform {
class BoxCollider;
class Collider;
}  // namespace platform

namespace Game {
class CollisionEvent;
}

namespace Game::Pieces {

// Watches the two spawn openings above the funnel, one trigger volume each, and publishes per
// side whether anything is inside, so the spawner never drops a ball onto another.
class FunnelController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "FunnelController";

  // Shared cells: the spawner holds them and always sees the current value. They exist from
  // the funnel's construction on, before any spawner starts.
  const Utilities::Reference<bool>& IsLeftTouching() const { return left.touching; }
  const Utilities::Reference<bool>& IsRightTouching() const { return right.touching; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"leftTrigger", &FunnelController::leftTrigger, FieldUse::Required},
                      Field{"rightTrigger", &FunnelController::rightTrigger, FieldUse::Required}};
  }
  // Set before the funnel wakes.
  void SetTriggers(platform::BoxCollider* left, platform::BoxCollider* right);

  // Both volumes become triggers, each with a forwarder of its contacts.
  void Awake() override;
  // Counts follow the triggers only while enabled; they are not reset on enable.
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Side {
    platform::Handle<platform::BoxCollider> trigger;
    Utilities::Reference<bool> touching{false};
    int count = 0;
    platform::Handle<CollisionEvent> forwarder;
    platform::EventToken enterToken;
    platform::EventToken exitToken;
  };
  static void Count(Side& side, int change);

  platform::Handle<platform::BoxCollider> leftTrigger;
  platform::Handle<platform::BoxCollider> rightTrigger;
  Side left;
  Side right;
};

}  // namespace Game::Pieces
