#include "platform/physics/Collider.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarRotation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {
static_assert(Collider::MaxShapePoints == b2_maxPolygonVertices);

// Box2D cannot take a flat box; a zero size or scale still leaves a sliver it can handle.
constexpr float MinHalfSize = b2_linearSlop;

float HalfSize(float value) { return std::isfinite(value) ? std::max(std::abs(value), MinHalfSize) : MinHalfSize; }
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }
// Negative friction or bounciness would poison the solver; they count as none.
float Surface(float value) { return value >= 0 && std::isfinite(value) ? value : 0.0f; }

// Past this, in world units, the physics library's squared lengths overflow a float and its
// contact code aborts (from about 1e19). The designer's sizes stay far below; only scales
// multiplied in by code can reach it, and a shape is then held at it.
constexpr float MaxShapeExtent = 1e6f;

bool Fits(Vector2 v) { return std::abs(v.x) <= MaxShapeExtent && std::abs(v.y) <= MaxShapeExtent; }
Vector2 Held(Vector2 v) {
  return {std::clamp(v.x, -MaxShapeExtent, MaxShapeExtent), std::clamp(v.y, -MaxShapeExtent, MaxShapeExtent)};
}
}  // namespace

void Collider::SetTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  Rebuild();
}

void Collider::SetMaterial(const PhysicsMaterial& value) {
  material = value;
  warnedMaterial = false;
  if (!fixture) return;
  WarnOfMaterial();
  fixture->SetFriction(Surface(material.friction));
  fixture->SetRestitution(Surface(material.bounciness));
  // Touching contacts mixed the old values when they began.
  for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (c->GetFixtureA() != fixture && c->GetFixtureB() != fixture) continue;
    c->ResetFriction();
    c->ResetRestitution();
  }
}

void Collider::OnEnable() {
  world = &PhysicsWorld::Of(GetEngine());
  if (PhysicsBody* body = Object().GetComponent<PhysicsBody>()) {
    body->Attach(*this);
    return;
  }
  if (!own.body) {
    own.object = &Object();
    own.colliders.assign(1, this);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&own);
    own.body = world->World().CreateBody(&def);
  }
  world->Pull(own, true);
  CreateFixture(*own.body, own);
  world->Track(own);
  world->Wake(own);
}

void Collider::OnDisable() {
  if (PhysicsBody* body = host) {
    body->Detach(*this);
    return;
  }
  DestroyFixture();
  if (world) world->Untrack(own);
}

void Collider::OnDestroy() {
  if (world) world->ColliderDestroyed(*this);
}

Collider::~Collider() {
  if (host) std::erase(host->link.colliders, this);
  DestroyFixture();
  if (world) {
    world->Untrack(own);
    if (own.body) world->World().DestroyBody(own.body);
    world->Forget(*this);
  }
}

void Collider::ShapeChanged() { Rebuild(); }

void Collider::WarnOfMaterial() {
  if (warnedMaterial ||
      (Surface(material.friction) == material.friction && Surface(material.bounciness) == material.bounciness))
    return;
  warnedMaterial = true;
  Log::Warning("Collider on \"{}\": friction {} and bounciness {} must be numbers of 0 or more; others count as 0.",
               Object().Name(), material.friction, material.bounciness);
}

bool Collider::HoldToMaxExtent(Shape& shape) {
  bool fits = Fits(shape.center) && Fits(shape.halfSize);
  for (int i = 0; i < shape.pointCount; ++i) fits = fits && Fits(shape.points[static_cast<std::size_t>(i)]);
  if (fits) return false;
  // Clamped corners may no longer make an outline: the box around them stands in.
  if (shape.pointCount > 0) {
    Vector2 lo{MaxShapeExtent, MaxShapeExtent};
    Vector2 hi{-MaxShapeExtent, -MaxShapeExtent};
    for (int i = 0; i < shape.pointCount; ++i) {
      const Vector2 p = Held(shape.points[static_cast<std::size_t>(i)]);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    shape.center = (lo + hi) * 0.5f;
    shape.halfSize = (hi - lo) * 0.5f;
    shape.pointCount = 0;
  }
  shape.center = Held(shape.center);
  shape.halfSize = Held(shape.halfSize);
  return true;
}

void Collider::CreateFixture(b2Body& body, const BodyLink& link) {
  Shape local = LocalShape(link.scale);
  if (HoldToMaxExtent(local) && !warnedExtent) {
    warnedExtent = true;
    Log::Warning(
        "Collider on \"{}\": scaled by {} x {}, it is larger than the physics can take; it is held at {} "
        "world units from its centre.",
        Object().Name(), link.scale.x, link.scale.y, MaxShapeExtent);
  }
  b2PolygonShape shape;
  if (local.pointCount >= 3 && local.pointCount <= MaxShapePoints) {
    std::array<b2Vec2, MaxShapePoints> points;
    for (int i = 0; i < local.pointCount; ++i) {
      const Vector2 p = local.points[static_cast<std::size_t>(i)];
      points[static_cast<std::size_t>(i)] = b2Vec2(p.x, p.y);
    }
    shape.Set(points.data(), local.pointCount);  // takes the hull: either winding, centroid computed
  } else {
    shape.SetAsBox(HalfSize(local.halfSize.x), HalfSize(local.halfSize.y),
                   b2Vec2(Finite(local.center.x), Finite(local.center.y)), 0.0f);
  }
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;  // the body sets its own mass; density only shares it out between colliders
  WarnOfMaterial();
  def.friction = Surface(material.friction);
  def.restitution = Surface(material.bounciness);
  def.isSensor = isTrigger;
  def.filter.categoryBits = world->CategoryBits(link.layer);
  def.filter.maskBits = world->MaskBits(link.layer);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture = body.CreateFixture(&def);
}

void Collider::DestroyFixture() {
  if (!fixture) return;
  b2Fixture* f = fixture;
  fixture = nullptr;
  f->GetBody()->DestroyFixture(f);
}

void Collider::Rebuild() {
  if (!fixture) return;
  b2Body* body = fixture->GetBody();
  BodyLink& link = host ? host->link : own;
  DestroyFixture();
  CreateFixture(*body, link);
  if (host) host->RefreshMass();
  world->Wake(link);
}

void Collider::Refilter(const BodyLink& link) {
  if (!fixture) return;
  b2Filter filter;
  filter.categoryBits = world->CategoryBits(link.layer);
  filter.maskBits = world->MaskBits(link.layer);
  fixture->SetFilterData(filter);
}

void Collider::Join(PhysicsBody& body) {
  DestroyFixture();
  world->Untrack(own);
  body.Attach(*this);
}

}  // namespace platform
