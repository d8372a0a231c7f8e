#pragma once

#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "press/MoveDirection.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class BoxCollider;
class DataIssues;
class PhysicsBody;
class SceneObject;
}  // namespace platform

namespace Game {
class CollisionEvent;
}

namespace Game::Press {

// One element of a press: a part that travels between its rest position and its target, or one
// that stays put (direction None). A plain record in its press's list; copies take the designer
// fields only, so a copied press starts with no listeners and no state.
class PressPart {
 public:
  static constexpr std::string_view TypeName = "PressPart";
  static constexpr std::string_view BallToCrushTag = "Ball To Crush";

  PressPart() = default;
  PressPart(platform::SceneObject* part, platform::SceneObject* moveTarget, MoveDirection moveDirection);
  PressPart(const PressPart& other);
  PressPart& operator=(const PressPart& other);
  ~PressPart();

  // The part touched a piece tagged "Ball To Crush".
  platform::Event<PressPart&> PressPartCollidedWithOre;

  bool IsMovable() const { return isMovable; }
  MoveDirection GetMoveDirection() const { return moveDirection; }
  platform::Vector2 Direction() const { return direction; }
  platform::Vector3 InitialPosition() const { return initialPosition; }
  platform::SceneObject* Part() const { return part.Get(); }
  platform::SceneObject* MoveTarget() const { return moveTarget.Get(); }
  std::string Name() const;  // the element's name; empty when there is none

  // World position; its depth is always the rest position's. A part carried by a physics body is
  // moved by that body, so what it pushes is pushed (a kinematic body reaches it at the next step).
  platform::Vector3 Position() const;
  void SetPosition(platform::Vector3 position);
  // Where the part stops with its collider resting against the target's collider.
  platform::Vector3 TargetPosition() const;
  // How far point lies along the way from rest (0) to target (1), measured along the travel axis.
  float GetT(platform::Vector3 point) const;

  // Takes the rest position and the colliders, and listens to the part's contacts (adding a
  // collision forwarder to the part when it has none). std::out_of_range ("moveDirection") for
  // a value outside the enumeration.
  void Initialize();
  // Stops listening to the part's contacts.
  void Release();

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"part", &PressPart::part, FieldUse::Required}, Field{"moveTarget", &PressPart::moveTarget},
                      Field{"moveDirection", &PressPart::moveDirection, FieldUse::Required}};
  }
  // A travelling part needs a target other than itself.
  void Validate(platform::DataIssues& issues) const;

 private:
  platform::Handle<platform::SceneObject> part;
  platform::Handle<platform::SceneObject> moveTarget;
  MoveDirection moveDirection = MoveDirection::None;

  bool isMovable = false;
  platform::Vector2 direction;
  platform::Vector3 initialPosition;
  platform::Handle<platform::BoxCollider> partCollider;
  platform::Handle<platform::BoxCollider> targetCollider;
  platform::Handle<platform::PhysicsBody> body;
  platform::Handle<CollisionEvent> collisionEvent;
  platform::EventToken collisionToken;
};

}  // namespace Game::Press
