// The tube nodes: travel along the graph, restriction by ore type, the buffer of a last node and
// its release, the pause ramps, and pieces or nodes that leave play while a piece is on its way.
#include "transport/TubeNode.h"

#include "pieces/Piece.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "transport/Gauge.h"
#include "transport/TransportWorld.h"
#include "transport/TubeWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Game::Pieces::Piece;
using Game::Tube::TubeNode;
using platform::Vector3;

// The nodes and pieces of these tests come from TubeWorld, with a tube speed of 6 units per second
// and a buffer of 10; the distances and waiting times below are worked out from those two numbers.
// Nodes are made from the end of the line backwards, because a node is given its next nodes when
// it is made.
class TubeNodeTest : public ::testing::Test, public transport_test::TubeWorld {
 protected:
  int LayerOf(std::string_view name) { return platform::PhysicsWorld::Of(world.Engine()).GetLayers().IndexOf(name); }
  // A last node holding `count` pieces of `type`, at rest where they arrived.
  std::vector<Piece*> Fill(TubeNode& node, int type, int count) {
    // The result is in order of arrival, so pieces[0] is the first that a release should pick.
    // Placing each piece on the node itself leaves it no way to travel.
    std::vector<Piece*> added;
    for (int i = 0; i < count; ++i) {
      Piece& p = Ore(type, node.Position());
      node.AddPiece(p);
      added.push_back(&p);
    }
    return added;
  }
};

// From the entrance, gate A lies 3 units straight down, while gate B is 6 across and 3 down, about
// 6.7 units away. Both pieces start at the same spot, so only their types send them different
// ways.
TEST_F(TubeNodeTest, APieceTravelsAtTheTubeSpeedToTheGateOfItsTypeAndCountsAsTheSendersOnTheWay) {
  TubeNode& lastA = Node("Last A", {-3, -6, 0});
  TubeNode& lastB = Node("Last B", {3, -6, 0});
  TubeNode& gateA = Node("Gate A", {-3, -3, 0}, {&lastA});
  TubeNode& gateB = Node("Gate B", {3, -3, 0}, {&lastB});
  gateA.AddAllowedPieceTypeID(1);
  gateB.AddAllowedPieceTypeID(2);
  TubeNode& entrance = Node("Entrance", {-3, 0, -5}, {&gateA, &gateB});

  Piece& a = Ore(1, {-3, 0, 0});
  Piece& b = Ore(2, {-3, 0, 0});
  entrance.AddPiece(a);
  entrance.AddPiece(b);
  entrance.AddPiece(a);  // already held: nothing changes
  EXPECT_EQ(entrance.CurrentPiecesAmount(), 2);
  // While a node holds a piece, physics no longer drives it, and its tag and layer are neutral
  // ones.
  EXPECT_TRUE(a.Body()->IsKinematic());
  EXPECT_EQ(a.Object().Tag(), Piece::UntaggedTag);
  EXPECT_EQ(a.Object().Layer(), LayerOf("Default"));

  // 3 units at 6 per second: half a second to gate A, depth ignored.
  world.RunFor(0.25);
  // A quarter of a second at 6 per second is 1.5 units; the tolerance stands for less than 0.02 s
  // of travel.
  EXPECT_NEAR(a.Position().y, -1.5f, 0.11f);
  EXPECT_TRUE(entrance.Holds(a));
  EXPECT_FALSE(gateA.Holds(a));
  world.RunFor(0.3);
  EXPECT_FALSE(entrance.Holds(a));
  // Either holder is accepted, so the check does not depend on how long a gate keeps a piece
  // before sending it on.
  EXPECT_TRUE(gateA.Holds(a) || lastA.Holds(a));
  EXPECT_EQ(entrance.CurrentPiecesAmount(), 1) << "b's way to the far gate is longer";

  // Piece b has about 9.7 units to go in all, some 1.6 s; with the 0.55 s already run this leaves
  // plenty of time.
  world.RunFor(2);
  EXPECT_TRUE(lastA.Holds(a));
  EXPECT_TRUE(lastB.Holds(b)) << "b went the long way, to the only gate of its type";
  EXPECT_EQ(gateA.CurrentPiecesAmount() + gateB.CurrentPiecesAmount(), 0);
  EXPECT_FLOAT_EQ(b.Position().x, 3);
  EXPECT_FLOAT_EQ(b.Position().y, -6);
  EXPECT_TRUE(b.Body()->IsKinematic()) << "a last node keeps what it holds";
}

TEST_F(TubeNodeTest, APieceNoNextNodeAdmitsStaysWhereItArrivedAndIsNotOfferedAgain) {
  TubeNode& last = Node("Last", {0, -3, 0});
  TubeNode& gate = Node("Gate", {0, -2, 0}, {&last});
  gate.AddAllowedPieceTypeID(1);
  TubeNode& entrance = Node("Entrance", {0, 0, 0}, {&gate});
  Piece& stray = Ore(3);
  entrance.AddPiece(stray);
  // The stray lies at the entrance from the start, so it was turned away during AddPiece. Opening
  // the gate afterwards must not move it, because the next node is chosen on arrival and not
  // looked for again.
  gate.AddAllowedPieceTypeID(3);
  world.RunFor(1);
  EXPECT_TRUE(entrance.Holds(stray));
  EXPECT_EQ(gate.CurrentPiecesAmount() + last.CurrentPiecesAmount(), 0);
}

TEST_F(TubeNodeTest, RestrictionAdmitsTheListedTypesAndALastRemovalOpensTheGateToAll) {
  TubeNode& gate = Node("Gate", {});
  EXPECT_TRUE(gate.Admits(7));
  // The list keeps duplicates: it grows to 1, 1, 2, and the removals below take it to 1, 2, then
  // to 2, then to nothing. An empty list means no restriction, so the last removal admits type 1
  // again.
  gate.AddAllowedPieceTypeID(1);
  gate.AddAllowedPieceTypeID(1);
  gate.AddAllowedPieceTypeID(2);
  EXPECT_TRUE(gate.IsRestrictedByType());
  EXPECT_FALSE(gate.Admits(7));
  gate.RemoveAllowedPieceTypeID(1);
  EXPECT_TRUE(gate.Admits(1)) << "one occurrence removed, one left";
  gate.RemoveAllowedPieceTypeID(1);
  EXPECT_FALSE(gate.Admits(1));
  // Removing a type that is not listed must leave the gate restricted; only taking out the last
  // entry opens it.
  gate.RemoveAllowedPieceTypeID(9);  // never listed
  EXPECT_TRUE(gate.IsRestrictedByType());
  gate.RemoveAllowedPieceTypeID(2);
  EXPECT_FALSE(gate.IsRestrictedByType());
  EXPECT_TRUE(gate.Admits(1));
  EXPECT_TRUE(gate.Admits(7));
}

TEST_F(TubeNodeTest, TheBufferIsFullAtBufferSizePiecesOfTheRequiredTypeOnly) {
  TubeNode& last = Node("Last", {});
  last.SetCurrentRequiredTypeID(1);
  int changes = 0;
  // Subscribed after the required type is set, because a change of type raises this event as well.
  last.BufferStateChange.Subscribe([&] { ++changes; });
  Fill(last, 2, 5);
  Fill(last, 1, 9);
  EXPECT_EQ(last.CurrentPiecesAmount(), 14);
  EXPECT_FALSE(last.IsBufferFull()) << "other types do not count";
  Fill(last, 1, 1);
  EXPECT_TRUE(last.IsBufferFull());
  // One change for each piece added, whatever its type: 5 + 9 + 1.
  EXPECT_EQ(changes, 15);

  // The smelter turning to another type changes what counts, and says so.
  last.SetCurrentRequiredTypeID(2);
  // Only the five pieces of type 2 count now, half of what fills the buffer. Setting the same type
  // again below raises nothing.
  EXPECT_FALSE(last.IsBufferFull());
  EXPECT_EQ(changes, 16);
  last.SetCurrentRequiredTypeID(2);
  EXPECT_EQ(changes, 16);

  TubeNode& middle = Node("Middle", {}, {&last});
  middle.SetCurrentRequiredTypeID(1);
  EXPECT_FALSE(middle.IsBufferFull()) << "only a last node has a buffer";
}

TEST_F(TubeNodeTest, ReleaseDropsTheFirstArrivalsOfTheRequiredTypeSpacedApartAndCountsDown) {
  TubeNode& last = Node("Last", {0, 2, 0});
  last.SetCurrentRequiredTypeID(1);
  // This piece arrives before the others but is of another type, so a release that went by arrival
  // alone would take it first.
  Piece& other = Ore(2, last.Position());
  last.AddPiece(other);
  const std::vector<Piece*> pieces = Fill(last, 1, 5);
  int changes = 0;
  last.BufferStateChange.Subscribe([&] { ++changes; });

  last.SetMaxAllowedPieces(3);
  // The allowance of 3 is used up within the call, one for each piece released, and three of the
  // six pieces remain. The node gives up all three at once, even though two of them have yet to
  // drop.
  EXPECT_EQ(last.MaxAllowedPieces(), 0);
  EXPECT_EQ(last.CurrentPiecesAmount(), 3);
  EXPECT_EQ(changes, 3) << "one change per piece let go";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(last.Holds(*pieces[i])) << i;
  EXPECT_TRUE(last.Holds(*pieces[3]));
  EXPECT_TRUE(last.Holds(other)) << "another type waits for its turn";

  // The first drops at once; the others follow 0.025 s apart.
  const int smallest = Piece::SmallestPiecesLayer();
  // A negative index would make the layer comparisons below meaningless.
  ASSERT_GE(smallest, 0);
  EXPECT_FALSE(pieces[0]->Body()->IsKinematic());
  EXPECT_EQ(pieces[0]->Object().Layer(), smallest);
  EXPECT_TRUE(pieces[1]->Body()->IsKinematic());
  // -1 marks a piece that has not dropped yet. The first one dropped during the release call, so
  // its time is the start from which the others are measured.
  std::vector<double> droppedAt(3, -1);
  droppedAt[0] = world.Engine().Time().Time();
  const double start = droppedAt[0];
  while (world.Engine().Time().Time() < start + 0.2) {
    // Frames of 0.005 s are short enough to tell drops 0.025 s apart, and the tolerance of 0.006
    // is just over one of them.
    world.Engine().Frame(0.005f);
    for (int i = 1; i < 3; ++i)
      if (droppedAt[i] < 0 && !pieces[i]->Body()->IsKinematic()) droppedAt[i] = world.Engine().Time().Time();
  }
  EXPECT_NEAR(droppedAt[1] - start, 0.025, 0.006);
  EXPECT_NEAR(droppedAt[2] - start, 0.05, 0.006);
  EXPECT_EQ(pieces[2]->Object().Layer(), smallest);
  EXPECT_TRUE(pieces[3]->Body()->IsKinematic());

  // Nothing more until the smelter asks again.
  Piece& late = Ore(1, last.Position());
  // The allowance is back at 0, so a new arrival of the right type is kept. When one more is
  // allowed, pieces[3] goes first, having arrived earlier.
  last.AddPiece(late);
  EXPECT_TRUE(last.Holds(late));
  last.SetMaxAllowedPieces(1);
  EXPECT_FALSE(last.Holds(*pieces[3]));
  EXPECT_TRUE(last.Holds(late));
}

TEST_F(TubeNodeTest, AnArrivalIsReleasedAtOnceWhileTheSmelterStillAsks) {
  TubeNode& last = Node("Last", {0, -1, 0});
  last.SetCurrentRequiredTypeID(1);
  // With nothing to release yet, the allowance of 2 stays open. The arrival about 0.17 s after the
  // start uses one, which leaves 1.
  last.SetMaxAllowedPieces(2);
  TubeNode& entrance = Node("Entrance", {0, 0, 0}, {&last});
  Piece& p = Ore(1);
  entrance.AddPiece(p);
  world.RunFor(0.3);
  EXPECT_FALSE(last.Holds(p));
  EXPECT_FALSE(p.Body()->IsKinematic());
  EXPECT_EQ(last.MaxAllowedPieces(), 1);
}

TEST_F(TubeNodeTest, SuspendRampsAPieceInFlightToStillWithinHalfASecondAndResumeCarriesItOn) {
  TubeNode& far = Node("Far", {30, 0, 0});
  TubeNode& near = Node("Near", {0, 0, 0}, {&far});
  Piece& p = Ore(1);
  near.AddPiece(p);
  world.RunFor(0.5);
  const float before = p.Position().x;
  EXPECT_NEAR(before, 3, 0.15f);

  near.Suspend();
  near.Suspend();  // in a row: the ramp starts over from where it is, still about 0.5 s
  world.RunFor(0.25);
  // Halfway through a ramp of half a second the multiplier is about 0.5.
  EXPECT_NEAR(near.SpeedMultiplier(), 0.5f, 0.05f);
  near.Suspend();  // a repeat later restarts it from the value reached
  world.RunFor(0.25);
  // The repeated call began a new half second from 0.5, so about 0.25 is left here. Had the first
  // ramp simply run on, the value would be 0 by now.
  EXPECT_GT(near.SpeedMultiplier(), 0.15f);
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(near.SpeedMultiplier(), 0);
  const float stopped = p.Position().x;
  EXPECT_GT(stopped, before);
  world.RunFor(1);
  EXPECT_FLOAT_EQ(p.Position().x, stopped) << "stands still while suspended";
  EXPECT_TRUE(near.Holds(p));

  near.Resume();
  world.RunFor(0.3);
  // Full speed is back within 0.3 s.
  EXPECT_FLOAT_EQ(near.SpeedMultiplier(), 1);
  EXPECT_GT(p.Position().x, stopped);
  // About 25 of the 30 units are left, a little over 4 s at full speed.
  world.RunFor(5);
  EXPECT_TRUE(far.Holds(p)) << "continued from where it stopped";
}

TEST_F(TubeNodeTest, APieceRetiredWhileHeldIsForgottenAndNoLongerMoved) {
  TubeNode& far = Node("Far", {10, 0, 0});
  TubeNode& near = Node("Near", {0, 0, 0}, {&far});
  Piece& p = Ore(1);
  near.AddPiece(p);
  int changes = 0;
  // Subscribed after the piece was added, so the one change counted below is the one caused by its
  // retirement.
  near.BufferStateChange.Subscribe([&] { ++changes; });
  world.RunFor(0.2);
  p.Push();
  EXPECT_FALSE(near.Holds(p));
  EXPECT_EQ(near.CurrentPiecesAmount(), 0);
  EXPECT_EQ(changes, 1);
  world.RunFor(0.1);  // back in the pool

  // The pool hands the same object out again, to someone else.
  Piece& again = Ore(1, {-4, 4, 0});
  // The rest of the test means something only if the pool hands back this very object. A leftover
  // move would have had time to show, as the whole 10 units take about 1.7 s and the run lasts 2.
  ASSERT_EQ(&again, &p);
  world.RunFor(2);
  EXPECT_FALSE(far.Holds(again));
  EXPECT_FLOAT_EQ(again.Position().x, -4) << "no move of the tubes drags it off";
}

TEST_F(TubeNodeTest, ANodeDestroyedWhileItsPieceTravelsLeavesThePieceWhereItWas) {
  TubeNode& far = Node("Far", {10, 0, 0});
  TubeNode& near = Node("Near", {0, 0, 0}, {&far});
  Piece& p = Ore(1);
  near.AddPiece(p);
  world.RunFor(0.2);
  world.Engine().Destroy(near.Object());
  // The step lets the destruction take effect before the position is read. The reference "near"
  // must not be used from here on.
  world.Step();
  const float x = p.Position().x;
  world.RunFor(3);
  EXPECT_FLOAT_EQ(p.Position().x, x);
  EXPECT_FALSE(far.Holds(p));
}

TEST_F(TubeNodeTest, ANodeSwitchedOffAndOnAgainCarriesItsPiecesOnFromWhereTheyStopped) {
  TubeNode& far = Node("Far", {6, 0, 0});
  TubeNode& near = Node("Near", {0, 0, 0}, {&far});
  Piece& p = Ore(1);
  near.AddPiece(p);
  // Half of the 6 units are covered by the time the node is switched off.
  world.RunFor(0.5);
  near.Object().SetActive(false);
  const float x = p.Position().x;
  Piece& waiting = Ore(1);
  near.AddPiece(waiting);  // taken in while asleep: it waits for the node to wake
  far.Object().SetActive(false);
  far.SetCurrentRequiredTypeID(1);
  far.SetMaxAllowedPieces(1);  // asked while asleep: released on waking
  world.RunFor(1);
  EXPECT_FLOAT_EQ(p.Position().x, x);
  EXPECT_FLOAT_EQ(waiting.Position().x, 0);
  near.Object().SetActive(true);
  far.Object().SetActive(true);
  // The first piece has 3 units left and the waiting one all 6, so they arrive after about 0.5 s
  // and 1 s. The first uses up the single release asked for, and the second finds none left and is
  // kept.
  world.RunFor(1.5);
  EXPECT_FALSE(far.Holds(p)) << "the first to arrive was released";
  EXPECT_FALSE(p.Body()->IsKinematic());
  EXPECT_TRUE(far.Holds(waiting));
  EXPECT_EQ(near.CurrentPiecesAmount(), 0);
}

TEST_F(TubeNodeTest, TheGaugeShowsTheCountAndTheBrightenedColourOfTheFirstTypeHeld) {
  platform::SceneObject& gaugeObject = world.Engine().CreateObject("Gauge");
  // The gauge, like the node below, stays switched off until its parts are set, so that it starts
  // with them in place.
  gaugeObject.SetActive(false);
  platform::SceneObject& inner = world.Engine().CreateObject("Inner", &gaugeObject);
  auto& gauge = gaugeObject.AddComponent<Game::Gauge>();
  auto& bar = transport_test::AddSprite(inner, {1, 1});
  gauge.SetParts(&bar, nullptr);
  gaugeObject.SetActive(true);

  // Built by hand instead of with Node, because the gauge has to be attached before the node is
  // switched on. The gauge's maximum of 10 is the buffer size and is set before a piece arrives.
  platform::SceneObject& object = world.Engine().CreateObject("Last");
  object.SetActive(false);
  auto& last = object.AddComponent<TubeNode>();
  last.SetSettings(&settings);
  last.SetGauge(&gauge);
  object.SetActive(true);
  EXPECT_EQ(gauge.MaxCount(), 10);

  last.AddPiece(Ore(4, {}, {0.5f, 0.25f, 0.125f, 0.5f}));
  last.AddPiece(Ore(5, {}, {0, 0, 1, 1}));
  // The colour of the first piece comes out doubled, from 0.5, 0.25, 0.125 to 1, 0.5, 0.25, with
  // its alpha raised from 0.5 to 1. The second piece, of another type, leaves the bar as it was.
  EXPECT_FLOAT_EQ(bar.GetColor().r, 1);
  EXPECT_FLOAT_EQ(bar.GetColor().g, 0.5f);
  EXPECT_FLOAT_EQ(bar.GetColor().b, 0.25f);
  EXPECT_FLOAT_EQ(bar.GetColor().a, 1);
  last.SetCurrentRequiredTypeID(4);
  // Releasing the only piece of type 4 leaves type 5 as the first one held, and the bar takes its
  // blue without a new arrival.
  last.SetMaxAllowedPieces(1);
  EXPECT_FLOAT_EQ(bar.GetColor().b, 1) << "the first type held is now the other one";
  EXPECT_EQ(last.CurrentPiecesAmount(), 1);
}

}  // namespace
