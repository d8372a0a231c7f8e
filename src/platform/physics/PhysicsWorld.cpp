#include "platform/physics/PhysicsWorld.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PlanarRotation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// What Box2D reported, kept until it is safe to run game code. Handles, so a record outlives
// nothing it names.
struct ContactRecord {
  enum class Kind : std::uint8_t { Collision, TriggerEnter, TriggerExit };
  Kind kind = Kind::Collision;
  bool done = false;
  Handle<Collider> a;
  Handle<Collider> b;
  int count = 0;
  std::array<Vector2, Collision::MaxContacts> points{};
  Vector2 normal;  // from a towards b
  Vector2 velocityA;
  Vector2 velocityB;
};

// A trigger overlap whose enter was delivered, and to which side, so each exit matches one enter.
struct TriggerPair {
  Handle<Collider> a;
  Handle<Collider> b;
  bool toldA = false;
  bool toldB = false;
};

Collider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

Vector2 ToVector(const b2Vec2& v) { return {v.x, v.y}; }

// Runs inside Box2D (during the step, or while a body or fixture is removed): only records.
class Recorder final : public b2ContactListener {
 public:
  explicit Recorder(std::vector<ContactRecord>& out) : records(out) {}

  void BeginContact(b2Contact* contact) override {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactRecord& r = records.emplace_back();
    r.a = a;
    r.b = b;
    if (fa->IsSensor() || fb->IsSensor()) {
      r.kind = ContactRecord::Kind::TriggerEnter;
      return;
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    r.count = std::min(contact->GetManifold()->pointCount, Collision::MaxContacts);
    for (int i = 0; i < r.count; ++i) r.points[static_cast<std::size_t>(i)] = ToVector(manifold.points[i]);
    r.normal = ToVector(manifold.normal);
    r.velocityA = ToVector(fa->GetBody()->GetLinearVelocity());
    r.velocityB = ToVector(fb->GetBody()->GetLinearVelocity());
  }

  void EndContact(b2Contact* contact) override {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid contacts have no exit callback
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactRecord& r = records.emplace_back();
    r.kind = ContactRecord::Kind::TriggerExit;
    r.a = a;
    r.b = b;
  }

 private:
  std::vector<ContactRecord>& records;
};

// Wakes the dynamic bodies a static body now overlaps: a sleeping body never looks at a static
// one, so it would not notice one moved onto it.
class Waker final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    return true;
  }
};

bool Receptive(const Collider* c) { return c && c->IsActiveAndEnabled() && !c->Object().IsDestroyed(); }

// Calls the contact hooks of the object's live components, stopping if the object goes.
template <typename Call>
void Notify(SceneObject& object, Call&& call) {
  const Handle<SceneObject> guard(&object);
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if ((c.Type().hooks & HookContacts) && c.IsActiveAndEnabled()) call(c);
    if (!guard.Get() || object.IsDestroyed()) return;
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<ContactRecord> records;
  Recorder recorder{records};
  std::vector<BodyLink*> links;
  std::vector<TriggerPair> inside;
  Layers layers;
  bool stepping = false;

  Impl() {
    world.SetContactListener(&recorder);
    records.reserve(256);
    links.reserve(256);
    inside.reserve(64);
  }

  void HandleExit(const Handle<Collider>& a, const Handle<Collider>& b);
  void DeliverCollision(const ContactRecord& r);
  void DeliverTriggerEnter(const ContactRecord& r);
};

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  PhysicsWorld& world = engine.State<PhysicsWorld>();
  if (!world.engine) {
    world.engine = &engine;
    engine.AddService(world);
  }
  return world;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  if (engine) engine->RemoveService(*this);
}

Vector3 PhysicsWorld::Gravity() const {
  const b2Vec2 g = impl->world.GetGravity();
  return {g.x, g.y, 0};
}

void PhysicsWorld::SetGravity(Vector3 value) {
  impl->world.SetGravity(b2Vec2(value.x, value.y));
  // Resting bodies sleep and would not feel the change.
  for (BodyLink* link : impl->links)
    if (link->body->GetType() == b2_dynamicBody) link->body->SetAwake(true);
}

Layers& PhysicsWorld::GetLayers() { return impl->layers; }
const Layers& PhysicsWorld::GetLayers() const { return impl->layers; }
std::size_t PhysicsWorld::BodyCount() const { return impl->links.size(); }
bool PhysicsWorld::InStep() const { return impl->stepping; }
b2World& PhysicsWorld::World() { return impl->world; }
const b2World& PhysicsWorld::Box2DWorld() const { return impl->world; }
unsigned short PhysicsWorld::CategoryBits(int layer) const { return impl->layers.CategoryBits(layer); }
unsigned short PhysicsWorld::MaskBits(int layer) const { return impl->layers.MaskBits(layer); }

void PhysicsWorld::Track(BodyLink& link) {
  if (link.tracked >= 0) return;
  link.tracked = static_cast<int>(impl->links.size());
  impl->links.push_back(&link);
}

void PhysicsWorld::Untrack(BodyLink& link) {
  if (link.tracked < 0) return;
  auto& links = impl->links;
  const auto index = static_cast<std::size_t>(link.tracked);
  links[index] = links.back();
  links[index]->tracked = static_cast<int>(index);
  links.pop_back();
  link.tracked = -1;
}

void PhysicsWorld::Pull(BodyLink& link, bool force) {
  const Transform& t = link.object->GetTransform();
  // Most bodies are roots: their local values are the world ones, read without a walk.
  const bool root = link.object->Parent() == nullptr;
  bool changed = false;
  const Vector3 p = root ? t.LocalPosition() : t.Position();
  const Quaternion q = root ? t.LocalRotation() : t.Rotation();
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.x) && std::isfinite(q.y) &&
                      std::isfinite(q.z) && std::isfinite(q.w);
  if (!finite) {
    // Box2D would abort on it; the body stays where it was until the transform is sound again.
    if (!link.warned)
      Log::Warning("Physics: \"{}\" has a position or rotation that is not a number; its body stays put.",
                   link.object->Name());
    link.warned = true;
  } else if (force || p != link.position || q != link.rotation) {
    link.position = p;
    if (force || q != link.rotation) {
      link.rotation = q;
      link.angle = PlanarAngle(q);
      link.tilt = AboutZ(-link.angle) * q;
    }
    link.body->SetTransform(b2Vec2(p.x, p.y), link.angle);
    link.bodyPosition = {p.x, p.y};
    changed = true;
  }
  const Vector3 s = root ? t.LocalScale() : t.LossyScale();
  if (s != link.scale) {
    link.scale = s;
    for (Collider* c : link.colliders) c->Rebuild();
    changed = true;
  }
  const int layer = link.object->Layer();
  const unsigned generation = impl->layers.Generation();
  if (layer != link.layer || generation != link.filterGeneration) {
    link.layer = layer;
    link.filterGeneration = generation;
    for (Collider* c : link.colliders) c->Refilter(link);
    changed = true;
  }
  if (changed) Wake(link);
}

void PhysicsWorld::Wake(BodyLink& link) {
  b2Body* body = link.body;
  if (!body || !body->IsEnabled()) return;
  if (body->GetType() != b2_staticBody) {
    body->SetAwake(true);
    return;
  }
  // What lay against it may have lost its support; what it now overlaps must notice it.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  b2Fixture* f = body->GetFixtureList();
  if (!f) return;
  b2AABB box = f->GetAABB(0);
  for (f = f->GetNext(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
  Waker waker;
  impl->world.QueryAABB(&waker, box);
}

void PhysicsWorld::PhysicsStep(float dt) {
  // Every body is looked at every step, so the common case (an object nobody moved, nor its
  // parents) is decided here with bitwise compares; anything else takes the full look. Roots
  // are read through their local values; the others' world values are kept by the transform.
  const unsigned generation = impl->layers.Generation();
  for (BodyLink* link : impl->links) {
    const SceneObject& o = *link->object;
    const Transform& t = o.GetTransform();
    const bool root = o.Parent() == nullptr;
    if (SameBits(root ? t.LocalPosition() : t.Position(), link->position) &&
        SameBits(root ? t.LocalRotation() : t.Rotation(), link->rotation) &&
        SameBits(root ? t.LocalScale() : t.LossyScale(), link->scale) && o.Layer() == link->layer &&
        link->filterGeneration == generation)
      continue;
    Pull(*link);
  }
  impl->stepping = true;
  impl->world.Step(dt, VelocityIterations, PositionIterations);
  impl->stepping = false;

  for (BodyLink* link : impl->links) {
    b2Body* body = link->body;
    if (!link->owner || body->GetType() == b2_staticBody) continue;
    if (link->moved) {
      body->SetLinearVelocity(b2Vec2(link->restoreVelocity.x, link->restoreVelocity.y));
      body->SetAngularVelocity(link->restoreAngularVelocity);
      link->moved = false;
    }
    // Only what the step moved is written back, against the pose Box2D had before it. Asleep or
    // not: a body that fell asleep in this step moved in it too.
    Transform& t = link->object->GetTransform();
    const bool root = link->object->Parent() == nullptr;
    const b2Vec2& p = body->GetPosition();
    if (p.x != link->bodyPosition.x || p.y != link->bodyPosition.y) {
      link->bodyPosition = {p.x, p.y};
      const Vector3 world{p.x, p.y, link->position.z};
      if (root) {
        t.SetLocalPosition(world);
        link->position = world;
      } else {
        t.SetPosition(world);
        link->position = t.Position();  // read back: through a parent it may round differently
      }
    }
    const float angle = body->GetAngle();
    if (angle != link->angle) {
      link->angle = angle;
      const Quaternion q = AboutZ(angle) * link->tilt;
      if (root) {
        t.SetLocalRotation(q);
        link->rotation = q;
      } else {
        t.SetRotation(q);
        link->rotation = t.Rotation();
      }
    }
  }
}

void PhysicsWorld::DispatchContacts() {
  auto& records = impl->records;
  // Handlers may add records (a collider disabled from a callback); they are handled here too.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].done) continue;
    records[i].done = true;
    const ContactRecord r = records[i];  // a copy: the list may grow while handlers run
    switch (r.kind) {
      case ContactRecord::Kind::Collision:
        impl->DeliverCollision(r);
        break;
      case ContactRecord::Kind::TriggerEnter:
        impl->DeliverTriggerEnter(r);
        break;
      case ContactRecord::Kind::TriggerExit:
        impl->HandleExit(r.a, r.b);
        break;
    }
  }
  records.clear();
}

void PhysicsWorld::Impl::DeliverCollision(const ContactRecord& r) {
  Collider* a = r.a.Get();
  Collider* b = r.b.Get();
  if (!Receptive(a) || !Receptive(b)) return;
  auto deliver = [&r](Collider& self, Collider& other, bool selfIsA) {
    Collision collision(self, other);
    const float sign = selfIsA ? -1.0f : 1.0f;  // the record's normal pushes b away from a
    collision.normal = {r.normal.x * sign, r.normal.y * sign, 0};
    collision.count = r.count;
    for (int i = 0; i < r.count; ++i) {
      const Vector2 p = r.points[static_cast<std::size_t>(i)];
      collision.contacts[static_cast<std::size_t>(i)] = {{p.x, p.y, 0}, collision.normal};
    }
    const Vector2 v = selfIsA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
    collision.relativeVelocity = {v.x, v.y, 0};
    Notify(self.Object(), [&](Component& c) { c.OnCollisionEnter(collision); });
  };
  deliver(*a, *b, true);
  a = r.a.Get();
  b = r.b.Get();
  if (a && Receptive(b)) deliver(*b, *a, false);
}

void PhysicsWorld::Impl::DeliverTriggerEnter(const ContactRecord& r) {
  Collider* a = r.a.Get();
  Collider* b = r.b.Get();
  if (!Receptive(a) || !Receptive(b)) return;
  inside.push_back({r.a, r.b, true, false});
  Notify(a->Object(), [&](Component& c) { c.OnTriggerEnter(*b); });
  // The first side's handlers may have ended the overlap already (the pair is gone then).
  auto it = std::find_if(inside.begin(), inside.end(), [&](const TriggerPair& p) { return p.a == r.a && p.b == r.b; });
  a = r.a.Get();
  b = r.b.Get();
  if (it == inside.end() || !a || !Receptive(b)) return;
  it->toldB = true;
  Notify(b->Object(), [&](Component& c) { c.OnTriggerEnter(*a); });
}

void PhysicsWorld::Impl::HandleExit(const Handle<Collider>& ha, const Handle<Collider>& hb) {
  auto it = std::find_if(inside.begin(), inside.end(),
                         [&](const TriggerPair& p) { return (p.a == ha && p.b == hb) || (p.a == hb && p.b == ha); });
  if (it == inside.end()) return;  // its enter was never delivered
  const TriggerPair pair = *it;
  inside.erase(it);
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  if (pair.toldA && b && Receptive(a)) Notify(a->Object(), [&](Component& c) { c.OnTriggerExit(*b); });
  a = pair.a.Get();
  b = pair.b.Get();
  if (pair.toldB && a && Receptive(b)) Notify(b->Object(), [&](Component& c) { c.OnTriggerExit(*a); });
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
  const Handle<Collider> gone(&collider);
  auto& records = impl->records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ContactRecord& r = records[i];
    if (r.done || r.kind != ContactRecord::Kind::TriggerExit || !(r.a == gone || r.b == gone)) continue;
    r.done = true;
    const Handle<Collider> a = r.a;
    const Handle<Collider> b = r.b;
    impl->HandleExit(a, b);
  }
}

void PhysicsWorld::Forget(Collider& collider) {
  const Handle<Collider> gone(&collider);
  for (ContactRecord& r : impl->records)
    if (r.a == gone || r.b == gone) r.done = true;
  std::erase_if(impl->inside, [&](const TriggerPair& p) { return p.a == gone || p.b == gone; });
}

}  // namespace platform
