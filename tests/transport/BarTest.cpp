// A bar's sale, its counters and its return to the pool.
#include "transport/Bar.h"

#include "core/PlayCounters.h"
#include "transport/SmeltersWorld.h"

#include <gtest/gtest.h>

namespace {

using smelters_test::Bar;

class BarTest : public ::testing::Test, public smelters_test::SmeltersWorld {};

TEST_F(BarTest, ASoldBarPaysAndCountsOnceAndIsReusedFromThePool) {
  Load();
  Bar* bar = Utilities::ObjectPool::PullOrCreate(barTemplate);
  bar->GetComponent<platform::PhysicsBody>()->SetVelocity({3, 1, 0});
  bar->Initialize(250, platform::Material("copper", {0.8f, 0.4f, 0.2f, 1}));
  EXPECT_EQ(bar->GetComponent<platform::PhysicsBody>()->Velocity(), (platform::Vector3{0, 0, 0}));

  int paid = 0;
  bar->AddMoney.Subscribe([&](Game::Costable& c) { paid += static_cast<int>(c.Cost()); });
  bar->Push(true);
  bar->Push(true);
  EXPECT_EQ(paid, 250);
  EXPECT_EQ(Game::PlayCounters::Of(Engine()).barsSold, 1);
  EXPECT_EQ(bar->Position(), Game::Costable::ParkingPosition);

  world.Step(2);  // back in the pool after the next physics step
  EXPECT_FALSE(bar->Object().ActiveInHierarchy());
  EXPECT_EQ(Utilities::ObjectPool::PullOrCreate(barTemplate), bar);

  bar->Push(false);  // swallowed or lost: no sale
  EXPECT_EQ(Game::PlayCounters::Of(Engine()).barsSold, 1);
}

}  // namespace
