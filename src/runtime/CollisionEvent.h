#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <string_view>

namespace Game {

// Forwards the contact and trigger callbacks of the object it sits on as events, so a component
// elsewhere can listen. Each event is raised only when it has subscribers.
class CollisionEvent : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "CollisionEvent";

  platform::Event<const platform::Collision&> CollisionEnter;  // first contact with a solid collider
  platform::Event<platform::Collider&> TriggerEnter;           // the other collider
  platform::Event<platform::Collider&> TriggerExit;
  // Twins for a separate flat physics; the one planar physics here reports through the three
  // above, so these exist for listeners written against them and are never raised.
  platform::Event<const platform::Collision&> CollisionEnter2D;
  platform::Event<platform::Collider&> TriggerEnter2D;

  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace Game
