// The box's money particles in both modes, its stored ore level, and its outlet and lamp.
#include "transport/Box.h"

#include "platform/KeyValueStore.h"
#include "transport/TransportWorld.h"

#include <gtest/gtest.h>

namespace {

using Game::Box;

// A plain struct rather than part of the fixture, so that a table-driven test can build a fresh
// world for each case.
struct BoxWorld {
  BoxWorld() : upgrades(transport_test::ReadUpgrades()), parts(transport_test::MakeBox(world.Engine())) {
    world.Step(6);  // sales come after the start of the game
  }

  // Tests choose the box's mode, and store any ore level, before calling this.
  void Activate() { parts.object->SetActive(true); }
  int Alive() const { return parts.particles->ParticleCount(); }
  // Ore types bought as their items announce it.
  void BuyOreType(int index) { upgrades->PiecesUpgrades()[static_cast<std::size_t>(index)]->LevelIncreased().Raise(); }

  // Declared before the world so that it is destroyed after it: a box in ore mode is given a raw
  // pointer to these settings.
  std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> upgrades;
  testing_support::TestWorld world;
  transport_test::BoxParts parts;
};

class BoxTest : public ::testing::Test, public BoxWorld {};

TEST_F(BoxTest, MoneyModeGathersSmallSalesAndSpacesTheParticlesOfOneSale) {
  // Ten money a particle, 0.05 s between particles and at most ten alive.
  parts.box->SetMoneyMode(10, 0.05f, 10);
  Activate();
  parts.box->AddMoney(4);
  parts.box->AddMoney(5);
  EXPECT_EQ(Alive(), 0);
  EXPECT_FLOAT_EQ(parts.box->CurrentMoney(), 9);

  parts.box->AddMoney(25);  // 34: three particles, the 4 left over is dropped
  EXPECT_FLOAT_EQ(parts.box->CurrentMoney(), 0);
  EXPECT_EQ(Alive(), 1);
  world.Step(3);  // 0.05 s
  EXPECT_EQ(Alive(), 2);
  world.Step(3);
  EXPECT_EQ(Alive(), 3);
  // Time for four more particles at this spacing, so a fourth one in the queue would show.
  world.RunFor(0.2);
  EXPECT_EQ(Alive(), 3);
}

TEST_F(BoxTest, MoneyModeNeverExceedsTheLiveParticleCapAndDropsTheMoneyOverIt) {
  parts.box->SetMoneyMode(10, 0.05f, 10);
  Activate();
  // One place is left under the cap of ten. The 50 money is worth five particles, of which one
  // fits. The waits add up to 0.6 s, less than a particle's life of 1 s, so none expires and
  // lowers the count.
  parts.particles->Emit(9);
  parts.box->AddMoney(50);
  world.RunFor(0.3);
  EXPECT_EQ(Alive(), 10);
  EXPECT_FLOAT_EQ(parts.box->CurrentMoney(), 0);

  parts.box->AddMoney(50);  // at the cap: nothing, and the money is gone too
  world.RunFor(0.3);
  EXPECT_EQ(Alive(), 10);
  EXPECT_FLOAT_EQ(parts.box->CurrentMoney(), 0);
}

TEST(BoxOreModeTest, SpacesParticlesByTheIntervalOfItsOreLevel) {
  struct Case {
    const char* name;
    int level;
    float maxWait;
    float interval;   // expected spacing of queued particles
    // With 0.25 s spacing the third sale waits 2 * 0.25 = 0.5 s: accepted at a limit of 0.5,
    // dropped at 0.4. A wait equal to the limit still counts as within it.
    int emittedSoon;  // of three sales at once, within the wait
  };
  // Levels 0..10 map to 0.4 .. 0.1 s; particles live 1 s.
  const Case cases[] = {
      {"level 5: 0.25 s", 5, 0.5f, 0.25f, 3},
      {"the third would wait too long", 5, 0.4f, 0.25f, 2},
      {"above the range: the fastest rate", 14, 0.2f, 0.1f, 3},
      {"below the range: the slowest rate", -3, 0.8f, 0.4f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxWorld fresh;
    // Stored before activation, since the box picks its level up from there. Levels outside 0..10
    // are clamped only for the interval: 14 gives 0.1 s, yet CurrentLevel() still reports 14.
    fresh.world.Engine().Store().SetInt(Box::CurrentOreLevelsKey, c.level);
    fresh.parts.box->SetOreMode(fresh.upgrades.get(), {0, 10}, {0.4f, 0.1f}, c.maxWait, 10);
    fresh.Activate();
    ASSERT_EQ(fresh.parts.box->CurrentLevel(), c.level);

    for (int i = 0; i < 3; ++i) fresh.parts.box->AddMoney(100);
    EXPECT_EQ(fresh.Alive(), 1) << "the first at once";
    // Checks 0.03 s before and 0.03 s after the expected moment, which leaves room for frames of
    // 1/60 s. The slowest case ends at about 0.83 s, before the first particle's life of 1 s is
    // over.
    fresh.world.RunFor(c.interval - 0.03);
    EXPECT_EQ(fresh.Alive(), 1);
    fresh.world.RunFor(0.06);
    EXPECT_EQ(fresh.Alive(), 2) << "the second one interval later";
    fresh.world.RunFor(c.interval);
    EXPECT_EQ(fresh.Alive(), c.emittedSoon);
  }
}

TEST_F(BoxTest, OreModeCountsEveryOreTypeBoughtAndKeepsTheLevelAcrossRestarts) {
  world.Engine().Store().SetInt(Box::CurrentOreLevelsKey, 2);
  parts.box->SetOreMode(upgrades.get(), {0, 10}, {1, 0.2f}, 1, 10);
  Activate();
  EXPECT_EQ(parts.box->CurrentLevel(), 2);
  // Each purchase adds one level whatever its index: 2 + 1 + 1 = 4, written to the store as well.
  BuyOreType(1);
  BuyOreType(2);
  EXPECT_EQ(parts.box->CurrentLevel(), 4);
  EXPECT_EQ(world.Engine().Store().GetInt(Box::CurrentOreLevelsKey), 4);

  // A box in money mode neither reads nor counts the level.
  transport_test::BoxParts money = transport_test::MakeBox(world.Engine());
  money.box->SetMoneyMode(10, 0.05f, 10);
  money.object->SetActive(true);
  // The first box is still alive and in ore mode, so it takes the stored level from 4 to 5 while
  // the money box stays at 0.
  BuyOreType(0);
  EXPECT_EQ(money.box->CurrentLevel(), 0);
  EXPECT_EQ(world.Engine().Store().GetInt(Box::CurrentOreLevelsKey), 5);

  // A destroyed box hears no more purchases.
  world.Engine().Destroy(*parts.object);
  world.Step();
  BuyOreType(0);
  EXPECT_EQ(world.Engine().Store().GetInt(Box::CurrentOreLevelsKey), 5);
}

TEST_F(BoxTest, HidingTheOutletLetsParticlesFinishAndLightsTheLampThatFlashesWhilePaused) {
  parts.box->SetMoneyMode(10, 0.05f, 10);
  Activate();
  parts.box->Initialize(true);
  world.Step();
  EXPECT_TRUE(parts.tube->Enabled());
  EXPECT_FALSE(parts.lamp->Object().ActiveSelf()) << "the lamp is off while the box sells";

  parts.box->Suspend();  // the outlet is shown: nothing to show
  EXPECT_FALSE(parts.box->IsSuspended());
  EXPECT_FALSE(parts.lamp->IsFlickering());

  // Exactly one particle is in flight when the outlet is hidden. After 0.2 s the tube has faded
  // but the particle, living 1 s, has not finished; at 1.2 s it has, and its renderer goes off.
  parts.box->AddMoney(10);
  parts.box->HideTube();
  EXPECT_TRUE(parts.lamp->Object().ActiveSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(parts.tube->Enabled());
  EXPECT_FLOAT_EQ(parts.tube->GetColor().a, 0);
  EXPECT_TRUE(parts.particles->Enabled()) << "the particle in flight finishes first";
  world.RunFor(1);
  EXPECT_FALSE(parts.particles->Enabled());

  parts.box->Suspend();
  EXPECT_TRUE(parts.box->IsSuspended());
  EXPECT_TRUE(parts.lamp->IsFlickering());
  // A repeated call must leave the lamp flashing rather than toggle it.
  parts.box->Suspend();
  EXPECT_TRUE(parts.lamp->IsFlickering());
  parts.box->Resume();
  EXPECT_FALSE(parts.box->IsSuspended());
  EXPECT_FALSE(parts.lamp->IsFlickering());
  // Resuming ends the flashing only; the lamp stays lit because the outlet is still hidden.
  EXPECT_TRUE(parts.lamp->Object().ActiveSelf());
}

TEST_F(BoxTest, AnInitiallyHiddenOutletShowsTheLampAndIsNotHiddenAgain) {
  parts.box->SetMoneyMode(10, 0.05f, 10);
  Activate();
  parts.box->Initialize(false);
  EXPECT_FALSE(parts.tube->Enabled());
  EXPECT_TRUE(parts.lamp->Object().ActiveSelf());
  parts.box->HideTube();
  // Longer than the 1.2 s after which a real hiding has switched the particles off, so a second
  // hiding would be noticed.
  world.RunFor(1.5);
  EXPECT_TRUE(parts.particles->Enabled()) << "nothing was switched";
  parts.box->Suspend();
  EXPECT_TRUE(parts.lamp->IsFlickering());
}

}  // namespace
