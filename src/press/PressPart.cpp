/*
 * Works out where a part's stroke ends, moves the part's object and reports its contact with ore.
 * Initialize has to run before strokes are computed: it records the start position, finds the
 * colliders and subscribes to collisions. That subscription captures the address of this
 * PressPart, so copying takes over only the object, target and direction, and a copy needs its own
 * Initialize.
 */
#include "press/PressPart.h"

#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "runtime/CollisionEvent.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Game::Press {

using platform::Vector2;
using platform::Vector3;

PressPart::PressPart(platform::SceneObject* part, platform::SceneObject* moveTarget, MoveDirection moveDirection)
    : part(part), moveTarget(moveTarget), moveDirection(moveDirection) {}

PressPart::PressPart(const PressPart& other)
    : part(other.part), moveTarget(other.moveTarget), moveDirection(other.moveDirection) {}

PressPart& PressPart::operator=(const PressPart& other) {
  if (this == &other) return *this;
  // Comes before the fields are replaced, because the old object's forwarder would otherwise go on
  // reporting contacts to this part.
  Release();
  part = other.part;
  moveTarget = other.moveTarget;
  moveDirection = other.moveDirection;
  // The derived state belongs to the old object; clearing it keeps the part unmovable until
  // Initialize runs again.
  isMovable = false;
  direction = {};
  initialPosition = {};
  partCollider = nullptr;
  targetCollider = nullptr;
  body = nullptr;
  return *this;
}

PressPart::~PressPart() { Release(); }

std::string PressPart::Name() const {
  const platform::SceneObject* object = part.Get();
  return object ? object->Name() : std::string();
}

Vector3 PressPart::Position() const {
  const platform::SceneObject* object = part.Get();
  if (!object) return initialPosition;
  Vector3 p = object->GetTransform().Position();
  // Strokes run in the x-y plane, so the depth recorded at the start is kept here and in
  // SetPosition.
  p.z = initialPosition.z;
  return p;
}

void PressPart::SetPosition(Vector3 position) {
  platform::SceneObject* object = part.Get();
  if (!object) return;
  position.z = initialPosition.z;
  if (platform::PhysicsBody* b = body.Get())
    b->MovePosition(position);
  else
    object->GetTransform().SetPosition(position);
}

// For a downward part, back is (0, 1). A target box centred at y 0 with extent 0.5 puts the stop
// at 0.5; a part extent of 1 raises it to 1.5; a part box centred 0.2 above its node lowers it to
// 1.3. Across the travel nothing is added for extents, so with both boxes present the part's box
// lines up with the target's centre. Bounds are read at each call, so the result follows a target
// that moves.
Vector3 PressPart::TargetPosition() const {
  const platform::SceneObject* target = moveTarget.Get();
  const platform::SceneObject* self = part.Get();
  const Vector3 back{-direction.x, -direction.y, 0};
  const platform::BoxCollider* targetBox = targetCollider.Get();
  const platform::BoxCollider* partBox = partCollider.Get();
  // The face of the target's collider that the part travels towards...
  Vector3 stop = targetBox ? targetBox->BoundsCenter() : (target ? target->GetTransform().Position() : initialPosition);
  if (targetBox) stop += Vector3::Scale(targetBox->BoundsExtents(), back);
  // ...then the part's own collider in front of it, measured from where the part's node sits.
  if (partBox && self) {
    stop += Vector3::Scale(partBox->BoundsExtents(), back);
    stop -= partBox->BoundsCenter() - self->GetTransform().Position();
  }
  return stop;
}

// Gives the share of the way from start to target along the travel axis. The signs cancel, so one
// formula serves every direction: going left from x 4 to x -4, the point x 2 gives -2 / -8 = 0.25.
// The result is not clamped: a point before the start is negative and one past the target exceeds
// 1.
float PressPart::GetT(Vector3 point) const {
  const Vector3 target = TargetPosition();
  const bool vertical = moveDirection == MoveDirection::Up || moveDirection == MoveDirection::Down;
  const float from = vertical ? initialPosition.y : initialPosition.x;
  const float to = vertical ? target.y : target.x;
  const float at = vertical ? point.y : point.x;
  // A part already resting at its target has no way left to go.
  if (to == from) return 1;
  return (at - from) / (to - from);
}

void PressPart::Initialize() {
  switch (moveDirection) {
    case MoveDirection::Left:
      direction = {-1, 0};
      break;
    case MoveDirection::Up:
      direction = {0, 1};
      break;
    case MoveDirection::Right:
      direction = {1, 0};
      break;
    case MoveDirection::Down:
      direction = {0, -1};
      break;
    case MoveDirection::None:
      direction = {};
      break;
    default:
      // Reached when the stored number matches no enumerator; the part is then left without a
      // subscription of its own from this call.
      throw std::out_of_range(fmt::format("moveDirection: not a MoveDirection ({})", static_cast<int>(moveDirection)));
  }
  isMovable = moveDirection != MoveDirection::None;
  platform::SceneObject* self = part.Get();
  const platform::SceneObject* target = moveTarget.Get();
  initialPosition = self ? self->GetTransform().Position() : Vector3{};
  partCollider = self ? self->GetComponentInChildren<platform::BoxCollider>() : nullptr;
  targetCollider = target ? target->GetComponentInChildren<platform::BoxCollider>() : nullptr;
  body = self ? self->GetComponent<platform::PhysicsBody>() : nullptr;

  // Makes a repeated Initialize harmless: with two subscriptions each contact would be reported
  // twice.
  Release();
  if (!self) return;
  CollisionEvent* forwarder = self->GetComponentInChildren<CollisionEvent>();
  // The forwarder is added to the part's own object only when its subtree has none.
  if (!forwarder) forwarder = &self->AddComponent<CollisionEvent>();
  collisionEvent = forwarder;
  collisionToken = forwarder->CollisionEnter.Subscribe([this](const platform::Collision& collision) {
    // Contacts with objects that lack the tag, such as an untagged target, are ignored.
    if (collision.OtherObject().CompareTag(BallToCrushTag)) PressPartCollidedWithOre.Raise(*this);
  });
}

void PressPart::Release() {
  // The handle is cleared afterwards, so a second call, for instance from the destructor after
  // OnDestroy, does nothing.
  if (CollisionEvent* forwarder = collisionEvent.Get()) forwarder->CollisionEnter.Unsubscribe(collisionToken);
  collisionEvent = nullptr;
  collisionToken = {};
}

void PressPart::Validate(platform::DataIssues& issues) const {
  // The part presses ore with the box collider of its subtree and stops against its target's: an
  // object without one (the camera, a picture) cannot be either.
  const auto withoutCollider = [&](const char* field, const platform::SceneObject* object, const char* why) {
    // A null object passes here; a missing target is reported separately below.
    if (object && !object->GetComponentInChildren<platform::BoxCollider>())
      issues.Add(field, fmt::format("\"{}\" carries no BoxCollider, in itself or below, so {}", object->Name(), why));
  };
  withoutCollider("part", part.Get(), "it cannot press anything");
  // A fixed part needs no target, but its own collider has been checked by now.
  if (moveDirection == MoveDirection::None) return;
  withoutCollider("moveTarget", moveTarget.Get(), "the part has nothing to stop against");
  if (!moveTarget.Get())
    issues.Add("moveTarget", fmt::format("a part that moves {} needs a target", platform::EnumName(moveDirection)));
  else if (moveTarget.Get() == part.Get())
    issues.Add("moveTarget", "the part cannot be its own target");
}

}  // namespace Game::Press
