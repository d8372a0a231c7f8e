#pragma once

#include "platform/Math.h"

#include <vector>

class b2Body;

namespace platform {

class Collider;
class PhysicsBody;
class SceneObject;

// One Box2D body and the scene object it follows: the pose physics last read from or wrote to
// the object's transform, so a move made by code since then is told apart and picked up before
// the next step. Owned by a PhysicsBody, or by a collider standing alone (a static body).
struct BodyLink {
  b2Body* body = nullptr;
  SceneObject* object = nullptr;
  PhysicsBody* owner = nullptr;      // null for a lone collider's static body
  std::vector<Collider*> colliders;  // those whose fixtures sit on the body
  Vector3 position;                  // world values, as the transform holds them
  Quaternion rotation;
  Quaternion tilt;  // what is left of the rotation once the turn about z is taken out
  Vector3 scale{1, 1, 1};
  // The pose as Box2D holds it. Through a parent the transform may round it differently, so a
  // step is told to have moved the body by this, not by the transform's values.
  Vector2 bodyPosition;
  float angle = 0;  // radians about z
  int layer = 0;
  unsigned filterGeneration = 0;
  int tracked = -1;     // place in the world's list of bodies in the world, -1 when out
  bool warned = false;  // a bad transform or setting has been reported once
  // Kinematic MovePosition / MoveRotation: the velocity set for one step and what to restore.
  bool moved = false;
  Vector3 restoreVelocity;
  float restoreAngularVelocity = 0;
};

}  // namespace platform
