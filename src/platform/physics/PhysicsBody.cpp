/*
 * Keeps one Box2D body in step with the component's settings and its object's transform.
 * EnsureBody makes the body on first need, disabled; OnEnable places it, gives it its velocities
 * and tracks it, while OnDisable untracks it but keeps it for the next enabling. Velocities live
 * in the fields while the body is untracked and in Box2D while it is tracked. Pose travels from
 * transform to body through PhysicsWorld::Pull, and the world's step writes movement back, so work
 * that depends on the body's pose pulls first.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarRotation.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {
namespace {
constexpr float NoDirection = 1e-5f;

// Box2D aborts on a negative or not-a-number damping; such a setting counts as none.
float Damping(float value, const SceneObject& object, const char* what) {
  // Not-a-number fails the first test and infinity the second.
  if (value >= 0 && std::isfinite(value)) return value;
  Log::Warning("PhysicsBody on \"{}\": {} {} is refused; it is 0.", object.Name(), what, value);
  return 0;
}

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}
}  // namespace

void PhysicsBody::SetBodyType(BodyType value) {
  if (bodyType == value) return;
  bodyType = value;
  if (value == BodyType::Kinematic) {
    // A body handed over to code stops; it no longer carries what physics gave it.
    velocity = {};
    angularVelocity = 0;
  }
  if (!link.body) return;
  link.body->SetType(ToBox2D(value));
  if (value == BodyType::Kinematic) {
    link.body->SetLinearVelocity(b2Vec2(0, 0));
    link.body->SetAngularVelocity(0);
    // A pending move would otherwise have its saved velocities put back after the next step,
    // setting the stopped body going again.
    link.moved = false;
  }
  // Box2D recomputes mass from the fixtures when the type changes, so the set mass has to be
  // applied again.
  RefreshMass();
}

void PhysicsBody::SetKinematic(bool value) { SetBodyType(value ? BodyType::Kinematic : BodyType::Dynamic); }

Vector3 PhysicsBody::Velocity() const {
  if (!InWorld()) return {velocity.x, velocity.y, 0};
  const b2Vec2& v = link.body->GetLinearVelocity();
  return {v.x, v.y, 0};
}

void PhysicsBody::SetVelocity(Vector3 value) {
  if (!InWorld()) {
    velocity = {value.x, value.y, 0};
    return;
  }
  link.body->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float PhysicsBody::AngularVelocity() const { return InWorld() ? link.body->GetAngularVelocity() : angularVelocity; }

void PhysicsBody::SetAngularVelocity(float radiansPerSecond) {
  if (!InWorld()) {
    angularVelocity = radiansPerSecond;
    return;
  }
  link.body->SetAngularVelocity(radiansPerSecond);
}

void PhysicsBody::SetMass(float value) {
  // Written as a negated comparison so that not-a-number is refused along with zero and negatives.
  if (!(value > 0) || !std::isfinite(value)) {
    Log::Warning("PhysicsBody on \"{}\": mass {} is refused; it stays {}.", Object().Name(), value, mass);
    return;
  }
  mass = value;
  RefreshMass();
}

void PhysicsBody::SetGravityScale(float value) {
  if (!std::isfinite(value)) {
    Log::Warning("PhysicsBody on \"{}\": gravity scale {} is refused; it stays {}.", Object().Name(), value,
                 gravityScale);
    return;
  }
  gravityScale = value;
  if (link.body) link.body->SetGravityScale(value);
}

void PhysicsBody::SetLinearDamping(float value) {
  linearDamping = Damping(value, Object(), "linear damping");
  if (link.body) link.body->SetLinearDamping(value);
}

void PhysicsBody::SetAngularDamping(float value) {
  angularDamping = Damping(value, Object(), "angular damping");
  if (link.body) link.body->SetAngularDamping(value);
}

void PhysicsBody::SetCollisionDetection(CollisionDetection value) {
  collisionDetection = value;
  if (link.body) link.body->SetBullet(value == CollisionDetection::Continuous);
}

Quaternion PhysicsBody::Rotation() const { return Object().GetTransform().Rotation(); }

void PhysicsBody::SetRotation(Quaternion value) {
  Object().GetTransform().SetRotation(value);
  // Pulling now lets the body turn at once instead of at the next step; out of the world, OnEnable
  // does the pull.
  if (InWorld()) world->Pull(link);
}

Vector3 PhysicsBody::WorldCenterOfMass() const {
  // Works from the transform, since the body lags behind a move made by code until the next pull.
  // The local centre is turned and then shifted: centre (1, 0), a quarter turn and position (2, 3)
  // give (2, 4).
  const Transform& t = Object().GetTransform();
  const Vector3 p = t.Position();
  if (!link.body) return p;
  const b2Vec2 local = link.body->GetLocalCenter();
  const float angle = PlanarAngle(t.Rotation());
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {p.x + c * local.x - s * local.y, p.y + s * local.x + c * local.y, p.z};
}

void PhysicsBody::AddForce(Vector3 force) {
  // Out of the world the force is dropped, not kept for later.
  if (!InWorld() || bodyType != BodyType::Dynamic) return;
  link.body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void PhysicsBody::AddExplosionForce(float force, Vector3 position, float radius) {
  if (!InWorld() || bodyType != BodyType::Dynamic) return;
  if (!std::isfinite(force) || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(radius))
    return;
  world->Pull(link);  // the object may have been placed by code this frame
  const b2Vec2 offset = link.body->GetWorldCenter() - b2Vec2(position.x, position.y);
  const float distance = offset.Length();
  if (radius > 0 && distance >= radius) return;
  // Centred on the blast (up to the rounding of the centre of mass): no way to push it.
  if (!(distance > NoDirection)) return;
  // With force 10, radius 4 and distance 1 the strength is 7.5. Dividing by distance below makes
  // the offset a unit vector, so only strength sets the size of the push.
  const float strength = radius > 0 ? force * (1 - distance / radius) : force;
  link.body->ApplyForceToCenter((strength / distance) * offset, true);
}

void PhysicsBody::MovePosition(Vector3 target) {
  Transform& t = Object().GetTransform();
  if (!InWorld() || bodyType != BodyType::Kinematic) {
    t.SetPosition(target);
    if (InWorld()) world->Pull(link);
    return;
  }
  // Brings link.position up to date, as the velocity below is measured from it.
  world->Pull(link);
  if (target.z != link.position.z) {  // depth is not physics' business: set it now
    t.SetPosition({link.position.x, link.position.y, target.z});
    link.position = t.Position();
  }
  // Only the first move before a step saves the velocities; a second call would save the temporary
  // ones. PhysicsStep puts them back and clears the flag, which MoveRotation shares.
  if (!link.moved) {
    link.restoreVelocity = Velocity();
    link.restoreAngularVelocity = AngularVelocity();
    link.moved = true;
  }
  constexpr float dt = Clock::FixedDeltaTime;
  link.body->SetLinearVelocity(b2Vec2((target.x - link.position.x) / dt, (target.y - link.position.y) / dt));
}

void PhysicsBody::MoveRotation(Quaternion target) {
  Transform& t = Object().GetTransform();
  if (!InWorld() || bodyType != BodyType::Kinematic) {
    t.SetRotation(target);
    if (InWorld()) world->Pull(link);
    return;
  }
  world->Pull(link);
  const float angle = PlanarAngle(target);
  // Takes the short way round: from 170 to -170 degrees the plain difference is -340, the
  // remainder 20.
  const float turn = std::remainder(angle - link.angle, 2 * std::numbers::pi_v<float>);
  // Only the tilt can still differ. The step writes rotation back only when the body's angle
  // changes, so a new tilt has to be set here.
  if (turn == 0) {
    t.SetRotation(target);
    world->Pull(link);
    return;
  }
  if (!link.moved) {
    link.restoreVelocity = Velocity();
    link.restoreAngularVelocity = AngularVelocity();
    link.moved = true;
  }
  // The target with its turn about z taken out; after the step the rotation is rebuilt as the
  // reached angle applied to this tilt.
  link.tilt = AboutZ(-angle) * target;
  link.body->SetAngularVelocity(turn / Clock::FixedDeltaTime);
}

void PhysicsBody::OnEnable() {
  b2Body& body = EnsureBody();
  world->Pull(link, true);
  // Colliders that stood alone on this object until now move onto the body.
  for (std::size_t i = 0; i < Object().ComponentCount(); ++i)
    if (auto* c = dynamic_cast<Collider*>(&Object().ComponentAt(i)); c && c->IsActiveAndEnabled() && !c->host)
      c->Join(*this);
  // Not tracked yet, so the fields still hold what was set while out of the world. Track, at the
  // end, switches the accessors over to the body.
  body.SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  body.SetAngularVelocity(angularVelocity);
  body.SetEnabled(true);
  body.SetAwake(true);
  world->Track(link);
}

void PhysicsBody::OnDisable() {
  world->Untrack(link);
  link.moved = false;
  // Box2D ends the body's contacts inside this call, which is where the world records trigger
  // exits.
  link.body->SetEnabled(false);
  velocity = {};
  angularVelocity = 0;
}

PhysicsBody::~PhysicsBody() { Release(); }

// Attach may call this before the component is enabled, so the body can exist while out of the
// world. Settings are checked again because Fields exposes the members directly, past the setters.
b2Body& PhysicsBody::EnsureBody() {
  if (link.body) return *link.body;
  world = &PhysicsWorld::Of(GetEngine());
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("PhysicsBody on \"{}\": mass {} is refused; it weighs 1.", Object().Name(), mass);
    mass = 1;
  }
  link.object = &Object();
  link.owner = this;
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  def.enabled = false;  // enters the world when the component is enabled
  def.bullet = collisionDetection == CollisionDetection::Continuous;
  if (!std::isfinite(gravityScale)) gravityScale = 1;
  linearDamping = Damping(linearDamping, Object(), "linear damping");
  angularDamping = Damping(angularDamping, Object(), "angular damping");
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  // Box2D keeps this address, so link must not move while the body exists.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&link);
  link.body = world->World().CreateBody(&def);
  world->Pull(link, true);
  return *link.body;
}

void PhysicsBody::Attach(Collider& collider) {
  b2Body& body = EnsureBody();
  collider.host = this;
  link.colliders.push_back(&collider);
  collider.CreateFixture(body, link);
  RefreshMass();
  world->Wake(link);
}

void PhysicsBody::Detach(Collider& collider) {
  collider.DestroyFixture();
  collider.host = nullptr;
  std::erase(link.colliders, &collider);
  RefreshMass();
  world->Wake(link);
}

// Makes the body weigh the set mass whatever its shapes add up to, keeping their centre. Call it
// after any change of fixtures or type.
void PhysicsBody::RefreshMass() {
  b2Body* body = link.body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData data;
  body->GetMassData(&data);
  if (!body->GetFixtureList() || !(data.mass > 0)) return;
  const float wanted = mass;
  // Box2D gives inertia about the body origin; scale the part about the centre of mass.
  const float arm = b2Dot(data.center, data.center);
  // Shapes of mass 4 with inertia 10 and centre (1, 0) have 6 about that centre. For a wanted mass
  // of 2 that halves to 3, and moving back to the origin adds 2, giving 5.
  const float centralInertia = data.I - data.mass * arm;
  data.I = centralInertia * (wanted / data.mass) + wanted * arm;
  data.mass = wanted;
  body->SetMassData(&data);
}

void PhysicsBody::Release() {
  if (!link.body) return;
  // Must come before the body is destroyed, as the step uses the body of each tracked link.
  world->Untrack(link);
  // Destroying the body frees its fixtures too, so the colliders let go of theirs first.
  for (Collider* c : link.colliders) {
    c->DestroyFixture();
    c->host = nullptr;
  }
  link.colliders.clear();
  world->World().DestroyBody(link.body);
  link.body = nullptr;
}

}  // namespace platform
