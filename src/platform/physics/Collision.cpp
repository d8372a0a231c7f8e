/*
 * Looks up the other side through its collider, which must still be alive.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace platform {

PhysicsBody* Collision::OtherBody() const { return other->AttachedBody(); }

SceneObject& Collision::OtherObject() const { return other->Object(); }

}  // namespace platform
