// The lamp's fades and its flashing, and the gauge that fills and flashes its lamp when full.
#include "transport/Gauge.h"
#include "transport/Lamp.h"

#include "transport/TransportWorld.h"

#include <gtest/gtest.h>

namespace {

using transport_test::Near;

// Drives a lamp, and a gauge wired to that lamp, through simulated time and checks what the
// sprites show. The fixture builds a fresh world and lamp for each test and reads the alpha of the
// "On" and "Off" child sprites. Tests issue a command, advance the world by steps or seconds, then
// compare alpha, renderer and object state. Sample times are chosen to fall inside a fade or a
// hold.
class LampTest : public ::testing::Test {
 protected:
  LampTest() : lamp(transport_test::MakeLamp(world.Engine(), nullptr)) {
    on = lamp.Object().FindChild("On")->GetComponent<platform::SpriteRenderer>();
    off = lamp.Object().FindChild("Off")->GetComponent<platform::SpriteRenderer>();
  }
  float OnAlpha() const { return on->GetColor().a; }
  float OffAlpha() const { return off->GetColor().a; }

  // Must stay declared before lamp: members initialise in declaration order, and the lamp is made
  // from this world's engine.
  testing_support::TestWorld world;
  Game::Lamp& lamp;
  platform::SpriteRenderer* on = nullptr;
  platform::SpriteRenderer* off = nullptr;
};

TEST_F(LampTest, TheOnPictureStartsHiddenAndTheLampFadesInAndOutAsAWhole) {
  EXPECT_FALSE(on->Enabled());
  EXPECT_FLOAT_EQ(OnAlpha(), 0);

  lamp.SetActive(false, 0.2f);
  world.Step(6);
  EXPECT_TRUE(lamp.Object().ActiveSelf()) << "hidden only once the fade is over";
  EXPECT_GT(OffAlpha(), 0);
  EXPECT_LT(OffAlpha(), 1);
  world.RunFor(0.2);
  EXPECT_FALSE(lamp.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(OffAlpha(), 0);

  lamp.SetActive(true, 0.1f);
  EXPECT_TRUE(lamp.Object().ActiveSelf());
  world.Step(3);
  EXPECT_GT(OffAlpha(), 0);
  EXPECT_LT(OffAlpha(), 1);
  world.RunFor(0.1);
  EXPECT_FLOAT_EQ(OffAlpha(), 1);
  EXPECT_FALSE(on->Enabled());

  // Switched back on during a fade-out: the fade's hiding never comes.
  lamp.SetActive(false, 0.2f);
  world.Step(3);
  lamp.SetActive(true, 0);
  // Runs well past the abandoned 0.2 s fade, so a leftover hide would have fired by now.
  world.RunFor(0.5);
  EXPECT_TRUE(lamp.Object().ActiveSelf());
  EXPECT_FLOAT_EQ(OffAlpha(), 1);
}

TEST_F(LampTest, FlashingComesOnOverTheChangeTimeHoldsAndGoesOffUntilStopped) {
  lamp.StartFlashing();
  EXPECT_TRUE(lamp.IsFlickering());
  EXPECT_TRUE(on->Enabled());
  EXPECT_FLOAT_EQ(OffAlpha(), 1);
  const double start = world.Engine().Time().Time();
  // Takes seconds since the flashing began and runs only the remaining difference, so calls must
  // go in rising order: 0.12 after 0.05 advances 0.07 s.
  const auto alphaAt = [&](double t) {
    world.RunFor(start + t - world.Engine().Time().Time());
    return OnAlpha();
  };
  EXPECT_GT(alphaAt(0.05), 0);
  EXPECT_FLOAT_EQ(alphaAt(0.12), 1) << "on after 0.1 s";
  EXPECT_FLOAT_EQ(alphaAt(0.58), 1) << "holds for 0.5 s";
  // One cycle is 0.1 s on, 0.5 s held, 0.1 s off, 0.5 s held, so 0.64 falls within the 0.6 to 0.7
  // fade-out.
  const float goingOff = alphaAt(0.64);
  EXPECT_GT(goingOff, 0);
  EXPECT_LT(goingOff, 1);
  EXPECT_FLOAT_EQ(alphaAt(0.72), 0);
  EXPECT_FLOAT_EQ(alphaAt(1.18), 0) << "holds off for 0.5 s";
  EXPECT_GT(alphaAt(1.25), 0) << "and on again";

  // Asked again while flashing: one loop, from the start.
  lamp.StartFlashing();
  EXPECT_LT(OnAlpha(), 0.2f) << "just begun coming on again";
  lamp.Stop();
  EXPECT_FALSE(lamp.IsFlickering());
  EXPECT_FALSE(on->Enabled());
  const float stoppedAt = OnAlpha();
  // Longer than a full 1.2 s cycle, so a surviving loop would have moved the alpha.
  world.RunFor(1.5);
  EXPECT_FALSE(on->Enabled());
  EXPECT_FLOAT_EQ(OnAlpha(), stoppedAt) << "no loop left running";
  EXPECT_TRUE(lamp.Object().ActiveSelf());
}

TEST_F(LampTest, TheGaugeFillsTowardsItsCountAndFlashesItsLampOnlyWhileFull) {
  platform::SceneObject& gaugeObject = world.Engine().CreateObject("Gauge");
  gaugeObject.SetActive(false);
  platform::SceneObject& inner = world.Engine().CreateObject("Inner", &gaugeObject);
  inner.GetTransform().SetLocalPosition({0, 0.5f, 0});
  inner.GetTransform().SetLocalScale({0.2f, 0.8f, 1});
  auto& gauge = gaugeObject.AddComponent<Game::Gauge>();
  gauge.SetParts(&transport_test::AddSprite(inner, {1, 1}), &lamp);
  gaugeObject.SetActive(true);
  EXPECT_FLOAT_EQ(gauge.MaxYPosition(), 0.5f);
  // The full position 0.5 less the inner part's height of 0.8.
  EXPECT_FLOAT_EQ(gauge.MinYPosition(), -0.3f);
  EXPECT_FLOAT_EQ(inner.GetTransform().LocalPosition().y, -0.3f) << "empty at once";

  gauge.SetMaxCount(10);
  gauge.SetCurrentCount(5);
  world.RunFor(0.25);
  // Half full: -0.3 + 5/10 * 0.8 = 0.1.
  EXPECT_NEAR(inner.GetTransform().LocalPosition().y, 0.1f, 1e-4);
  EXPECT_FALSE(lamp.IsFlickering());

  gauge.SetCurrentCount(10);
  EXPECT_TRUE(lamp.IsFlickering());
  world.RunFor(0.3);
  // Taken 0.3 s into the flashing, during the lit hold; a restart would drop the alpha back
  // towards 0.
  const float onAlpha = OnAlpha();
  gauge.SetCurrentCount(12);  // still full: the flashing goes on undisturbed
  EXPECT_TRUE(lamp.IsFlickering());
  EXPECT_FLOAT_EQ(OnAlpha(), onAlpha);
  world.RunFor(0.25);
  // Unclamped, 12 of 10 would give -0.3 + 1.2 * 0.8 = 0.66.
  EXPECT_NEAR(inner.GetTransform().LocalPosition().y, 0.5f, 1e-4) << "clamped at full";

  gauge.SetCurrentCount(9);
  EXPECT_FALSE(lamp.IsFlickering());

  gauge.SetColor({0.2f, 0.4f, 1, 1});
  EXPECT_TRUE(Near(inner.GetComponent<platform::SpriteRenderer>()->GetColor().b, 1));
}

}  // namespace
