// Particles: a fixed pool, emission by rate and bursts, lifetimes, and drawing.
#include "RenderTestScene.h"

#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

using namespace render_test;
using testing_support::TestWorld;

// The emitter's designer fields, set as the scene loader sets them (before the object wakes).
template <std::size_t I, typename V>
void SetField(ParticleEmitter& e, std::string_view name, V value) {
  // The index picks a field by position in Fields(), so a reordered list would aim at another
  // member; comparing the name first turns that into a clear failure.
  const auto field = std::get<I>(ParticleEmitter::Fields());
  // ASSERT_EQ returns from this helper only: on a mismatch the member stays unset and the calling
  // test runs on, already marked as failed.
  ASSERT_EQ(field.name, name);
  e.*(field.member) = value;
}

ParticleEmitter& MakeEmitter(TestWorld& world, int pool, float lifetime) {
  SceneObject& o = world.Engine().CreateObject("Sparks");
  // Switched off before the component is added, so the pool size and lifetime are in place when
  // SetActive(true) wakes it.
  o.SetActive(false);
  auto& e = o.AddComponent<ParticleEmitter>();
  SetField<3>(e, "maxParticles", pool);
  SetField<9>(e, "startLifetime", Vector2{lifetime, lifetime});
  o.SetActive(true);
  return e;
}

TEST(RenderParticles, ThePoolNeverGrowsAndItsSlotsAreReused) {
  TestWorld world;
  ParticleEmitter& e = MakeEmitter(world, 5, 0.5f);
  // 1000 per second living 0.5 s would need about 500 slots, a hundred times the pool.
  e.SetRateOverTime(1000);
  e.Play();
  int most = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    most = std::max(most, e.ParticleCount());
  }
  EXPECT_EQ(most, 5) << "full, never beyond";
  EXPECT_EQ(e.Capacity(), 5);

  e.Stop();
  e.Emit(10);
  EXPECT_EQ(e.ParticleCount(), 5) << "Emit beyond the pool drops the rest";
  // Longer than the 0.5 s lifetime, so even the youngest particle has expired, and after Stop the
  // rate adds no new ones.
  world.RunFor(0.55);
  EXPECT_EQ(e.ParticleCount(), 0) << "stopped: those in flight live out their lifetime";
  e.Emit(3);
  EXPECT_EQ(e.ParticleCount(), 3) << "freed slots are taken again";
  EXPECT_EQ(e.Capacity(), 5);
}

TEST(RenderParticles, RateAndBurstsFollowTime) {
  TestWorld world;
  // A lifetime of 10 s outlasts the whole test, so no particle expires and the counts are plain
  // sums of what was emitted.
  ParticleEmitter& e = MakeEmitter(world, 100, 10);
  e.SetRateOverTime(0);
  SetField<8>(e, "bursts", std::vector<ParticleBurst>{{0, 3}, {0.5f, 2}});
  SetField<5>(e, "duration", 1.0f);
  e.Play();
  world.Step();
  EXPECT_EQ(e.ParticleCount(), 3) << "the burst at 0 fires at the first frame";
  // The bursts add up: 3 at the start, 2 more at 0.5 s make 5, and the cycle that begins at 1 s
  // adds 3 again for 8.
  world.RunFor(0.5);
  EXPECT_EQ(e.ParticleCount(), 5);
  world.RunFor(0.5);
  EXPECT_EQ(e.ParticleCount(), 8) << "looping: the next cycle's first burst";

  e.Clear();
  e.SetRateOverTime(30);
  world.RunFor(0.4);  // the cycle runs from 0.02 to 0.42 s: no burst falls in it
  EXPECT_NEAR(e.ParticleCount(), 12, 1) << "30 per second for 0.4 s";
}

TEST(RenderParticles, ParticlesDrawInTheirColourOverLifetime) {
  RenderScene scene;
  SceneObject& o = scene.Engine().CreateObject("Glow");
  o.SetActive(false);
  auto& e = o.AddComponent<ParticleEmitter>();
  // Two units wide and without speed, the particle stays over -1 to 1 on both axes: (0.5, 0.5) is
  // inside it, (1.5, 1.5) outside.
  SetField<11>(e, "startSize", Vector2{2, 2});
  SetField<10>(e, "startSpeed", Vector2{0, 0});
  SetField<9>(e, "startLifetime", Vector2{1, 1});
  o.SetActive(true);
  e.SetStartColor(Red);
  // The colour keys stay white, so only alpha changes, from 1 to 0; at half its life, red at alpha
  // 0.5 over black gives about 128.
  e.SetColorOverLifetime(Gradient({{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}}}, {{0, 1}, {1, 0}}));
  e.Emit(1);
  scene.Frame();
  EXPECT_GT(scene.At({0.5f, 0.5f}).r, 240) << "young: nearly opaque red";
  scene.world.RunFor(0.5);
  const Rgba8 half = scene.At({0.5f, 0.5f});
  EXPECT_NEAR(half.r, 128, 12) << "half its life: half faded";
  EXPECT_EQ(scene.At({1.5f, 1.5f}), Rgba(Background)) << "outside the particle";
}

}  // namespace
}  // namespace platform
