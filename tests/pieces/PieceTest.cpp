/*
 * Checks single pieces: what a template knows of its tree, when a fragment is due, and what a live
 * piece carries from spawning to retirement and into its next life from the pool. Template tests
 * load the scene and ask the templates without running a frame; the others take the first spawned
 * ball and step the world. The default gravity of 0 keeps a piece where a test puts it.
 */
#include "pieces/Piece.h"

#include "pieces/PiecesData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Game::Pieces::Piece;
using pieces_test::Data;

class PieceTest : public pieces_test::PiecesFixture {};

// A ball of two halves of three smallest pieces each.
TEST_F(PieceTest, TemplatesKnowHowManySmallestPiecesTheyHoldAndTheirShareOfTheBall) {
  LoadScene();
  Piece& ball = Template("Ball");
  Piece& half = Template("Half");
  Piece& small = Template("Small");
  EXPECT_EQ(ball.GetLastPiecesAmount(), 6);
  EXPECT_EQ(half.GetLastPiecesAmount(), 3);
  EXPECT_EQ(small.GetLastPiecesAmount(), 1);
  // A share is a piece's smallest pieces over those of the whole ball: 6/6, 3/6 and 1/6.
  EXPECT_FLOAT_EQ(ball.HealthMultiplier(), 1);
  EXPECT_FLOAT_EQ(half.HealthMultiplier(), 0.5f);
  EXPECT_FLOAT_EQ(small.HealthMultiplier(), 1.0f / 6);
  EXPECT_EQ(ball.Parent(), nullptr);
  EXPECT_EQ(half.Parent(), &ball);
  EXPECT_EQ(small.Parent(), &half);

  std::vector<Piece*> below;
  ball.GetChildren(below);
  // A template used twice is listed twice, and the level directly below comes first: 2 halves,
  // then 2 times 3 smallest pieces, 8 entries in all.
  EXPECT_THAT(below, testing::ElementsAre(&half, &half, &small, &small, &small, &small, &small, &small));

  // Marked breakable but with nothing to break into: a smallest piece.
  Piece& lone = Template("Lone");
  EXPECT_FALSE(lone.IsBreakable());
  EXPECT_EQ(lone.GetLastPiecesAmount(), 1);
}

TEST_F(PieceTest, AFragmentIsMadeOnceTheHealthFallsBelowTheThresholdShareOfTheLevelAbove) {
  LoadScene();  // threshold 0.5
  const Piece& half = Template("Half");
  const Piece& small = Template("Small");
  // The limit is 0.5 of the 100 above, so 50. It must be undercut: 49.9 makes a half, 50 itself
  // does not.
  EXPECT_TRUE(half.ShouldCreateBreakPart(100, 49.9f));
  EXPECT_FALSE(half.ShouldCreateBreakPart(100, 50));
  // Smallest pieces appear only when the health is gone, and then only they.
  EXPECT_FALSE(small.ShouldCreateBreakPart(100, 0.1f));
  EXPECT_TRUE(small.ShouldCreateBreakPart(100, 0));
  // At 0 the halves give way to the smallest pieces, so one strike never yields both levels.
  EXPECT_FALSE(half.ShouldCreateBreakPart(100, 0));

  // The ball is the top of its tree, so it is no fragment of anything, whatever health is left.
  Piece& ball = FirstBall();
  EXPECT_FALSE(ball.ShouldCreateBreakPart(100, 0));
  EXPECT_FALSE(ball.ShouldCreateBreakPart(100, 10));
}

TEST_F(PieceTest, APieceTakesUpItsLookAndSurfaceAndAPieceThatFellOutOfTheWorldIsRetiredUnpaidAtTheNextCheck) {
  LoadScene();
  Piece& ball = FirstBall();
  EXPECT_EQ(ball.Object().Tag(), "Untagged");
  EXPECT_EQ(ball.Object().Layer(), Piece::DefaultPiecesLayer());
  // 0.4 is the friction of defaultPieceMaterial in the test's settings; smallest pieces get 0.9.
  EXPECT_EQ(ball.GetComponent<platform::Collider>()->Material().friction, 0.4f);  // the breakable surface
  EXPECT_EQ(ball.GetMaterial().Name(), "iron");
  EXPECT_EQ(ball.TypeID(), 1);
  EXPECT_FALSE(ball.IsRare());
  EXPECT_EQ(ball.Cost(), 100);
  EXPECT_EQ(ball.Health(), 100);
  EXPECT_EQ(ball.InitialHealth(), 100);
  EXPECT_EQ(ball.InitalCost(), 100);
  EXPECT_EQ(ball.Body()->GetCollisionDetection(), platform::CollisionDetection::Continuous);

  int paid = 0;
  ball.AddMoney.Subscribe([&](Game::Costable&) { ++paid; });
  // Just above the height at which a piece counts as fallen out. Two seconds cover at least one
  // check, since the wait further down allows a check only one second to come.
  ball.SetPosition({0, -29.9f, 0});
  world.RunFor(2);
  EXPECT_FALSE(ball.IsRetiring());

  ball.SetPosition({0, -30.1f, 0});
  world.Step();
  EXPECT_FALSE(ball.IsRetiring());  // not before the next check
  EXPECT_TRUE(world.RunUntil([&] { return ball.IsRetiring(); }, 1.0));
  EXPECT_EQ(paid, 0);
  // Retiring also takes the ball off the controller's list of active pieces, which Live reads.
  EXPECT_THAT(Live("Ball"), testing::Not(testing::Contains(&ball)));
}

TEST_F(PieceTest, APieceTakenFromThePoolAgainCarriesNoSubscriberNorScreenFromItsPreviousLife) {
  Data data;
  // A short interval brings the next spawn, and with it the reuse of this ball, within the two
  // seconds waited below.
  data.spawnInterval = 1;
  LoadScene(data);
  Piece& ball = FirstBall();
  int old = 0;
  // All four events add to one counter, so a single leftover subscriber would show in the last
  // check.
  ball.AddMoney.Subscribe([&](Game::Costable&) { ++old; });
  ball.CrossedPressureZone.Subscribe([&](Piece&, bool) { ++old; });
  ball.SmallestPieceTouchedConveyorPiece.Subscribe([&](Piece&) { ++old; });
  ball.PieceDestroyed.Subscribe([&](Piece&) { ++old; });
  auto* mesh = ball.GetComponent<platform::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  // Kept before the layer is changed, to compare with after the reuse.
  const std::string drawnOn = mesh->SortingLayer();
  ball.SetScreenLayer("Game Screen 2");  // carried off to the second screen
  EXPECT_EQ(mesh->SortingLayer(), "Game Screen 2");
  ball.Push();
  EXPECT_EQ(old, 1);  // its own retirement
  // Retirement takes some time; the subscribers are checked once the object has been switched off.
  world.RunUntil([&] { return !ball.Object().ActiveSelf(); }, 1);
  EXPECT_FALSE(ball.AddMoney.HasSubscribers());
  EXPECT_FALSE(ball.CrossedPressureZone.HasSubscribers());
  EXPECT_FALSE(ball.SmallestPieceTouchedConveyorPiece.HasSubscribers());
  EXPECT_FALSE(ball.PieceDestroyed.HasSubscribers());

  // The pool hands out the same object, so the reference to the ball still holds in its second
  // life.
  ASSERT_TRUE(world.RunUntil([&] { return ball.Object().ActiveSelf(); }, 2));  // spawned again
  EXPECT_EQ(mesh->SortingLayer(), drawnOn);
  // Raising each event again, the last one through Push, must leave the counter at the 1 from the
  // first life.
  ball.AddMoney.Raise(ball);
  ball.CrossedPressureZone.Raise(ball, true);
  ball.SmallestPieceTouchedConveyorPiece.Raise(ball);
  ball.Push();
  EXPECT_EQ(old, 1);
}

}  // namespace
