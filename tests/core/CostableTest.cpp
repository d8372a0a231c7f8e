/*
 * Follows a costable from the pool through its retirement and back. Push raises AddMoney when
 * asked to, moves the piece to the parking position and leaves it active until a physics step has
 * run, after which it is switched off and pooled. The fixture builds one template with a body and
 * a collider, and the tests pull instances from it, step the world and compare the pool's count
 * before and after.
 */
#include "core/Costable.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "runtime/ObjectPool.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using platform::Vector3;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Utilities::ObjectPool;

class Ore : public Game::Costable {
 public:
  static constexpr std::string_view TypeName = "CostableTestOre";
};

class CostableTest : public ::testing::Test {
 protected:
  CostableTest() : templ(MakeTemplate()) {}

  Ore& MakeTemplate() {
    platform::SceneObject& object = world.Engine().CreateTemplate("Ore");
    object.AddComponent<platform::PhysicsBody>();
    object.AddComponent<platform::BoxCollider>();
    Ore& ore = object.AddComponent<Ore>();
    ore.SetCost(10);
    return ore;
  }
  Ore& Pull(Vector3 at = {1, 2, 0}) {
    Ore* ore = ObjectPool::PullOrCreate(&templ);
    ore->SetPosition(at);
    return *ore;
  }
  // Frames until one with a physics step has run; true if the predicate held before it.
  bool HeldUntilNextPhysicsStep(const std::function<bool()>& predicate) {
    // Counts physics steps rather than frames, since a frame need not contain one. The predicate
    // is sampled before each frame, so the state left by the frame that runs the step is not part
    // of the answer.
    const auto steps = world.Engine().Time().PhysicsStepCount();
    bool held = true;
    while (world.Engine().Time().PhysicsStepCount() == steps) {
      held = held && predicate();
      world.Step();
    }
    return held;
  }

  // Must stay declared before templ: members are initialised in declaration order, and
  // MakeTemplate creates the template in this world.
  TestWorld world;
  Ore& templ;
};

TEST_F(CostableTest, PushWithMoneyRaisesAddMoneyOnceAtTheSalePositionThenParksAndPoolsAfterThePhysicsStep) {
  Ore& ore = Pull({3, 4, 0});
  EXPECT_EQ(ore.Body(), ore.GetComponent<platform::PhysicsBody>());
  std::vector<Vector3> raisedAt;
  ore.AddMoney.Subscribe([&](Game::Costable& c) { raisedAt.push_back(c.Position()); });
  const int pooledBefore = ObjectPool::CurrentObjectsCount();

  ore.Push(true);
  ASSERT_EQ(raisedAt.size(), 1u);
  // The handler recorded the place of the sale, so the event has to be raised before the piece is
  // moved to the parking position.
  EXPECT_EQ(raisedAt[0], (Vector3{3, 4, 0}));
  EXPECT_EQ(ore.Position(), Game::Costable::ParkingPosition);
  EXPECT_TRUE(HeldUntilNextPhysicsStep([&] { return ore.Object().ActiveSelf(); }));
  EXPECT_FALSE(ore.Object().ActiveSelf());
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), pooledBefore + 1);
  EXPECT_EQ(raisedAt.size(), 1u);
}

TEST_F(CostableTest, PushWithoutMoneyRetiresSilently) {
  Ore& ore = Pull();
  int raised = 0;
  ore.AddMoney.Subscribe([&](Game::Costable&) { ++raised; });
  ore.Push();
  // Long enough for the physics step that ends the retirement; without it the piece would still be
  // active.
  world.RunFor(0.1);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(ore.Object().ActiveSelf());
}

// A crush and a sale zone can both retire the same piece before it reaches the pool.
TEST_F(CostableTest, RetiringTwiceSellsAndPoolsOnce) {
  Ore& ore = Pull();
  int raised = 0;
  ore.AddMoney.Subscribe([&](Game::Costable&) { ++raised; });
  const int pooledBefore = ObjectPool::CurrentObjectsCount();
  // Captures the log to show that repeated pushes are dropped before they reach the pool, rather
  // than being turned away there with a message.
  LogCapture log;

  ore.Push(true);
  ore.Push(true);
  world.RunFor(0.1);
  ore.Push(true);  // already in the pool
  world.RunFor(0.1);

  EXPECT_EQ(raised, 1);
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), pooledBefore + 1);
  EXPECT_EQ(log.Count("already in pool"), 0);
}

TEST_F(CostableTest, ATakenAgainCostableStartsWithoutItsFormerSubscribersAndCanBeSoldAgain) {
  Ore& ore = Pull();
  int former = 0;
  ore.AddMoney.Subscribe([&](Game::Costable&) { ++former; });
  ore.Push();
  world.RunFor(0.1);

  Ore& again = Pull();
  // The pool hands back the same instance, so what follows checks that its old state was cleared
  // and not that a new object is blank.
  ASSERT_EQ(&again, &ore);
  EXPECT_FALSE(again.AddMoney.HasSubscribers());
  EXPECT_FALSE(again.IsRetiring());
  int fresh = 0;
  again.AddMoney.Subscribe([&](Game::Costable&) { ++fresh; });
  again.Push(true);
  EXPECT_EQ(former, 0);
  EXPECT_EQ(fresh, 1);
}

TEST_F(CostableTest, AnInactiveCostableGoesToThePoolAtOnce) {
  Ore& ore = Pull();
  // An inactive piece has no physics step to wait for, so the count rises within Push itself, with
  // no frame run in between.
  ore.Object().SetActive(false);
  const int pooledBefore = ObjectPool::CurrentObjectsCount();
  ore.Push();
  EXPECT_EQ(ObjectPool::CurrentObjectsCount(), pooledBefore + 1);
  EXPECT_EQ(&Pull(), &ore);
}

}  // namespace
