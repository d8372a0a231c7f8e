/*
 * Simulates particles on the CPU and draws them as squares in one batch. Awake sizes the pool;
 * Update then ages and moves the live particles before it emits at the rate and fires bursts, so
 * new ones start the frame at age 0. Emission by rate, burst or Emit goes through Spawn, which
 * fills slots from alive upwards. The order of particles in the pool is not kept.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr int MaxPool = 100000;
}

void ParticleEmitter::Awake() {
  // Its own stream, seeded from the run's: repeatable, and particles do not shift the game's.
  random.Seed(GetEngine().Rng().Next());
  // Loading the field sets the number but not the pool, so the storage is made here; until then
  // the capacity is 0 and Spawn adds nothing.
  SetMaxParticles(maxParticles);
  if (playOnAwake) Play();
}

void ParticleEmitter::SetMaxParticles(int count) {
  maxParticles = std::clamp(count, 0, MaxPool);
  pool.resize(static_cast<std::size_t>(maxParticles));
  // Shrinking drops the particles in the slots cut off.
  alive = std::min(alive, maxParticles);
}

// Also restarts a playing emitter; live particles stay, and the unspent fraction of a particle is
// discarded.
void ParticleEmitter::Play() {
  playing = true;
  cycleTime = 0;
  emitDebt = 0;
}

void ParticleEmitter::Stop() { playing = false; }

void ParticleEmitter::Clear() { alive = 0; }

void ParticleEmitter::Emit(int count) { Spawn(count); }

void ParticleEmitter::Spawn(int count) {
  // Limits the count to the free slots; a negative count ends at the check below.
  count = std::min(count, Capacity() - alive);
  if (count <= 0) return;
  const WorldPose pose = WorldPose::Of(Object().GetTransform());
  const float baseAngle = std::atan2(direction.y, direction.x);
  // Half the spread, in radians: 30 degrees gives 15 either way, about 0.26.
  const float halfSpread = spread * std::numbers::pi_v<float> / 360.0f;
  for (int i = 0; i < count; ++i) {
    Particle& p = pool[static_cast<std::size_t>(alive++)];
    const float angle = baseAngle + random.Range(-halfSpread, halfSpread);
    const float speed = random.Range(startSpeed.x, startSpeed.y);
    Vector3 offset{};
    if (shapeRadius > 0) {
      const float a = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
      // The square root spreads points evenly over the disc; a plain random radius would crowd the
      // centre.
      const float r = shapeRadius * std::sqrt(random.Value());
      offset = {r * std::cos(a), r * std::sin(a), 0};
    }
    if (shapeWidth > 0) offset.x += random.Range(-shapeWidth / 2, shapeWidth / 2);
    Vector3 velocity{std::cos(angle) * speed, std::sin(angle) * speed, 0};
    // World-space particles take the pose once, at birth, and then stay behind when the emitter
    // moves. Local ones get the current pose at each draw and follow it.
    if (worldSpace) {
      p.position = pose.position + pose.rotation * offset;
      velocity = pose.rotation * velocity;
    } else {
      p.position = offset;
    }
    p.velocity = velocity;
    p.age = 0;
    // The floor keeps age / lifetime in Draw from dividing by zero.
    p.lifetime = std::max(random.Range(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = random.Range(startSize.x, startSize.y);
  }
}

// The range includes from but not to, so a burst on the boundary between two frames fires once.
void ParticleEmitter::FireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Spawn(b.count);
}

void ParticleEmitter::Update() {
  if (alive == 0 && !playing) return;
  const float dt = GetEngine().Time().DeltaTime();

  // Age and move; a dead particle's slot takes the last live one, so the pool stays packed.
  const Vector3 g{gravity.x, gravity.y, 0};
  for (int i = 0; i < alive;) {
    Particle& p = pool[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool[static_cast<std::size_t>(--alive)];
      // Without advancing i: the slot now holds a particle not yet aged this frame.
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!playing) return;
  emitDebt += std::max(rateOverTime, 0.0f) * dt;
  // Whole particles are emitted and the fraction carries over: at rate 10 and dt 0.0625, the debt
  // is 0.625, then 1.25, which emits one and leaves 0.25.
  const int due = static_cast<int>(emitDebt);
  emitDebt -= static_cast<float>(due);
  Spawn(due);

  const float from = cycleTime;
  cycleTime += dt;
  const float length = std::max(duration, 1e-3f);
  if (cycleTime < length) {
    FireBursts(from, cycleTime);
    return;
  }
  // Finishes the old cycle before wrapping: with duration 5, a step from 4.9 to 5.1 covers [4.9,
  // 5) here and about [0, 0.1) below. A burst timed at the cycle's length or later does not fire.
  FireBursts(from, length);
  if (!looping) {
    playing = false;
    return;
  }
  cycleTime = std::fmod(cycleTime - length, length);
  FireBursts(0, cycleTime);
}

Rect ParticleEmitter::WorldBounds() const {
  const WorldPose pose = WorldPose::Of(Object().GetTransform());
  // Starts from the emitter's own position, so with no live particles the bounds are that point.
  Rect r{pose.position.x, pose.position.y, pose.position.x, pose.position.y};
  for (int i = 0; i < alive; ++i) {
    const Particle& p = pool[static_cast<std::size_t>(i)];
    const Vector3 c = worldSpace ? p.position : pose.Apply(p.position);
    r = r.Encapsulate({c.x - p.size / 2, c.y - p.size / 2}).Encapsulate({c.x + p.size / 2, c.y + p.size / 2});
  }
  return r;
}

void ParticleEmitter::Draw(DrawContext& context, const WorldPose& pose) {
  if (alive == 0) return;
  TextureId texture = 0;
  if (!sprite.empty()) {
    const SpriteAtlas* atlas = context.World().Sprites();
    const Sprite* s = atlas ? atlas->Find(sprite) : nullptr;
    if (!s) return;  // a missing sprite is caught when the scene loads
    texture = s->texture;
  }
  const DrawContext::Space space = context.Reserve(texture, 4 * alive, 6 * alive);
  constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < alive; ++i) {
    const Particle& p = pool[static_cast<std::size_t>(i)];
    const Vector3 c = worldSpace ? p.position : pose.Apply(p.position);
    const Color life = colorOverLifetime.Evaluate(p.age / p.lifetime);
    const Rgba8 color =
        Rgba8::From({startColor.r * life.r, startColor.g * life.g, startColor.b * life.b, startColor.a * life.a});
    const float h = p.size / 2;
    // The half size is added after the pose, so the emitter's rotation does not turn the squares.
    const Vector2 lo = context.ToOutput({c.x - h, c.y - h, c.z});
    const Vector2 hi = context.ToOutput({c.x + h, c.y + h, c.z});
    Vertex* v = space.vertices + static_cast<std::ptrdiff_t>(4) * i;
    v[0] = {lo.x, lo.y, color, 0, 1};
    v[1] = {hi.x, lo.y, color, 1, 1};
    v[2] = {hi.x, hi.y, color, 1, 0};
    v[3] = {lo.x, hi.y, color, 0, 0};
    // Two triangles per square; for the second particle the offsets are 4, 5, 6 and 4, 6, 7.
    for (int k = 0; k < 6; ++k) space.indices[6 * i + k] = space.first + 4 * i + quad[k];
  }
}

}  // namespace platform
