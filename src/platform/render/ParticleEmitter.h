#pragma once

#include "platform/Gradient.h"
#include "platform/Random.h"
#include "platform/render/Drawable.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `count` particles at `time` seconds into each cycle of a playing emitter.
struct ParticleBurst {
  float time = 0;
  int count = 1;
  static auto Fields() {
    return std::tuple{Field{"time", &ParticleBurst::time, Range::AtLeast(0)},
                      Field{"count", &ParticleBurst::count, Range::AtLeast(0)}};
  }
  friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

// CPU particles from a fixed pool of maxParticles: emission at a rate and in bursts while
// playing, or on demand with Emit. Each particle starts at the emitter (within shapeRadius, and
// anywhere along a horizontal line of shapeWidth, for rain over a whole screen),
// heads along `direction` turned by up to half of `spread` degrees either way, and falls with
// `gravity`; its colour is startColor times colorOverLifetime at its age / lifetime. Ranges are
// [min, max] pairs. Simulated in Update, so counts are the same headless.
class ParticleEmitter : public Drawable {
 public:
  static constexpr std::string_view TypeName = "ParticleEmitter";
  // The largest pool a designer may ask for: the pool is allocated whole.
  static constexpr int MaxParticles = 100000;
  static auto Fields() {
    using E = ParticleEmitter;
    return std::tuple_cat(
        DrawableFields(),
        std::tuple{Field{"maxParticles", &E::maxParticles, Range::Between(0, MaxParticles)},
                   Field{"looping", &E::looping}, Field{"duration", &E::duration, Range::Positive()},
                   Field{"playOnAwake", &E::playOnAwake}, Field{"rateOverTime", &E::rateOverTime, Range::AtLeast(0)},
                   Field{"bursts", &E::bursts}, Field{"startLifetime", &E::startLifetime, Range::Positive()},
                   Field{"startSpeed", &E::startSpeed}, Field{"startSize", &E::startSize, Range::AtLeast(0)},
                   Field{"startColor", &E::startColor}, Field{"direction", &E::direction}, Field{"spread", &E::spread},
                   Field{"shapeRadius", &E::shapeRadius, Range::AtLeast(0)},
                   Field{"shapeWidth", &E::shapeWidth, Range::AtLeast(0)}, Field{"gravity", &E::gravity},
                   Field{"colorOverLifetime", &E::colorOverLifetime}, Field{"sprite", &E::sprite, FieldUse::Sprite},
                   Field{"worldSpace", &E::worldSpace}});
  }

  void Play();   // from the start of a cycle
  void Stop();   // no new particles; those in flight live out their lifetime
  void Clear();  // removes every particle
  // Starts count particles now, playing or not; beyond the pool's size the rest are dropped.
  void Emit(int count);

  bool IsPlaying() const { return playing; }
  int ParticleCount() const { return alive; }
  int Capacity() const { return static_cast<int>(pool.size()); }
  void SetMaxParticles(int count);  // resizes the pool (allocates; not while emitting)
  float MaxStartLifetime() const { return startLifetime.y; }
  const Gradient& ColorOverLifetime() const { return colorOverLifetime; }
  void SetColorOverLifetime(Gradient gradient) { colorOverLifetime = std::move(gradient); }
  float RateOverTime() const { return rateOverTime; }
  void SetRateOverTime(float rate) { rateOverTime = rate; }
  Color StartColor() const { return startColor; }
  void SetStartColor(Color c) { startColor = c; }

  void Awake() override;
  void Update() override;
  Rect WorldBounds() const override;
  void Draw(DrawContext& context, const WorldPose& pose) override;

 private:
  struct Particle {
    Vector3 position;  // world or emitter-local, as worldSpace says
    Vector3 velocity;
    float age = 0, lifetime = 1, size = 0.1f;
  };
  void Spawn(int count);
  void FireBursts(float from, float to);

  int maxParticles = 100;
  bool looping = true;
  float duration = 5;
  bool playOnAwake = false;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  Vector2 startLifetime{1, 1};
  Vector2 startSpeed{1, 1};
  Vector2 startSize{0.1f, 0.1f};
  Color startColor{1, 1, 1, 1};
  Vector2 direction{0, 1};
  float spread = 30;
  float shapeRadius = 0;
  float shapeWidth = 0;
  Vector2 gravity{0, 0};
  Gradient colorOverLifetime;
  std::string sprite;  // empty: plain squares
  bool worldSpace = false;

  std::vector<Particle> pool;  // [0, alive) are alive
  int alive = 0;
  bool playing = false;
  float cycleTime = 0;
  float emitDebt = 0;
  Random random;
};

}  // namespace platform
