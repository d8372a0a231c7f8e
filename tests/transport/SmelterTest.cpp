// A smelter's batches, melt time and pace, the bar it drops, its looks while melting, and its
// ore types on its tube nodes.
#include "transport/Smelter.h"

#include "core/MoneyType.h"
#include "core/PlayCounters.h"
#include "transport/SmeltersWorld.h"
#include "transport/TubeNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using smelters_test::Bar;
using smelters_test::Piece;
using smelters_test::Smelter;
using smelters_test::SmelterParts;
using smelters_test::SmelterRows;

class SmelterTest : public ::testing::Test, public smelters_test::SmeltersWorld {
 protected:
  // Game seconds from now until the first bar appears (or -1 past maxSeconds).
  double SecondsUntilBar(double maxSeconds = 20) {
    const double start = Engine().Time().Time();
    if (!world.RunUntil([&] { return !Bars().empty(); }, maxSeconds)) return -1;
    return Engine().Time().Time() - start;
  }
};

TEST_F(SmelterTest, TheBatchCompletesAtTheTruncatedOreAmountAndTheBarFollowsAfterThePacedMeltTime) {
  struct Case {
    const char* name;
    float oreAmount;
    float speedMultiplier;  // the speed booster
    float meltMultiplier;   // the boost meter
    int batch;
    double seconds;
  };
  const Case cases[] = {
      {"five pieces, plain pace", 5, 1, 1, 5, 4.0},
      {"2.9 pieces make batches of 2", 2.9f, 1, 1, 2, 4.0},
      {"speed booster at 2", 5, 2, 1, 5, 2.0},
      {"booster and boost meter multiply", 5, 2, 1.5f, 5, 4.0 / 3},
      {"below one piece a bar still takes one", 0.5f, 1, 1, 1, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    smelters_test::SmeltersWorld w;
    w.Load({.barMeltTime = 4, .oreAmount = c.oreAmount, .barCost = 3});
    if (HasFatalFailure()) return;
    SmelterParts parts = w.MakeSmelter("Smelter");
    parts.smelter->SetSpeedMultiplier(c.speedMultiplier);
    parts.smelter->SetMeltTimeMultiplier(c.meltMultiplier);
    EXPECT_EQ(parts.smelter->RequiredAmount(), c.batch);

    w.DropMany(parts, 1, c.batch - 1);
    EXPECT_FALSE(parts.smelter->IsMelting());
    EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), c.batch - 1);
    w.Drop(parts, w.Ore(1, 40));
    EXPECT_TRUE(parts.smelter->IsMelting());

    const double start = w.Engine().Time().Time();
    ASSERT_TRUE(w.world.RunUntil([&] { return !w.Bars().empty(); }, 20));
    EXPECT_NEAR(w.Engine().Time().Time() - start, c.seconds, 2.5 / 60);
    EXPECT_FALSE(parts.smelter->IsMelting());
    EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 0);
    EXPECT_EQ(Game::PlayCounters::Of(w.Engine()).barsMade, 1);
  }
}

TEST_F(SmelterTest, TheBarIsWorthTheFirstPiecesInitialCostTimesBarCostAndWearsItsLook) {
  Load({.barMeltTime = 1, .oreAmount = 3, .barCost = 3});
  SmelterParts parts = MakeSmelter("Smelter", 1.5f);
  Drop(parts, Ore(2, 40, {0.9f, 0.5f, 0.1f, 1}));
  Drop(parts, Ore(2, 1000, {0, 0, 1, 1}));  // later pieces change nothing
  Drop(parts, Ore(2, 1000, {0, 0, 1, 1}));
  EXPECT_EQ(parts.smelter->CurrentTypeID(), 2);
  ASSERT_GT(SecondsUntilBar(), 0);

  Bar& bar = *Bars().at(0);
  EXPECT_FLOAT_EQ(bar.Cost(), 120);
  EXPECT_EQ(bar.GetMoneyType(), MoneyType::Money);
  EXPECT_EQ(bar.SoundType(), Game::Audio::SoundType::BarHitConveyour);
  const platform::Color color = bar.GetComponent<platform::MeshRenderer>()->GetMaterial().MainColor();
  EXPECT_EQ(color, (platform::Color{0.9f, 0.5f, 0.1f, 1}));
  // Dropped below the smelter, at depth 0, turned to show a side.
  EXPECT_FLOAT_EQ(bar.Position().x, 1.5f);
  EXPECT_FLOAT_EQ(bar.Position().z, 0);
  const platform::Quaternion expected = platform::Quaternion::AngleAxis(Smelter::BarTurnDegrees, {0, 1, 0});
  EXPECT_NEAR(std::abs(bar.Rotation().y), std::abs(expected.y), 1e-4f);
  // Drawn as an ingot when its renderer was given no shape.
  EXPECT_EQ(bar.GetComponent<platform::MeshRenderer>()->GetMesh(), Bar::IngotMesh().get());
}

TEST_F(SmelterTest, APieceDuringAMeltIsSwallowedUncountedAndTheNextBatchStartsAfterTheMelt) {
  Load({.barMeltTime = 2, .oreAmount = 2, .barCost = 1});
  SmelterParts parts = MakeSmelter("Smelter");
  int entered = 0;
  parts.smelter->PieceEnter.Subscribe([&](Smelter&, int) { ++entered; });
  DropMany(parts, 1, 2, 40);
  ASSERT_TRUE(parts.smelter->IsMelting());

  Piece& during = Ore(1, 500);
  Drop(parts, during);
  EXPECT_TRUE(during.IsRetiring());
  EXPECT_EQ(entered, 3);
  EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 2);

  ASSERT_GT(SecondsUntilBar(), 0);
  EXPECT_FLOAT_EQ(Bars().at(0)->Cost(), 40);  // the swallowed piece neither counts nor prices
  Drop(parts, Ore(1, 70));
  EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 1);
  EXPECT_FLOAT_EQ(parts.smelter->CurrentCost(), 70);
}

TEST_F(SmelterTest, OnlyPiecesNotAlreadyRetiringAreSwallowed) {
  Load({.barMeltTime = 2, .oreAmount = 5, .barCost = 1});
  SmelterParts parts = MakeSmelter("Smelter");
  int entered = 0;
  parts.smelter->PieceEnter.Subscribe([&](Smelter&, int) { ++entered; });

  platform::SceneObject& crate = Engine().CreateObject("Crate");
  parts.top->TriggerEnter.Raise(crate.AddComponent<platform::BoxCollider>());
  Piece& sold = Ore(1, 40);
  sold.Push(true);
  Drop(parts, sold);
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 0);

  Piece& piece = Ore(1, 40);
  Drop(parts, piece);
  Drop(parts, piece);  // the same piece once more in the same step
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 1);
}

TEST_F(SmelterTest, ASpeedBoosterEndingMidMeltReturnsThePaceToTheBoostMeters) {
  Load({.barMeltTime = 4, .oreAmount = 1, .barCost = 1});
  SmelterParts parts = MakeSmelter("Smelter");
  parts.smelter->SetMeltTimeMultiplier(1.5f);
  parts.smelter->SetSpeedMultiplier(2);
  EXPECT_FLOAT_EQ(parts.smelter->CombinedMeltMultiplier(), 3);
  Drop(parts, Ore(1, 40));
  world.RunFor(1);  // 3 of the 4 s counted
  parts.smelter->SetSpeedMultiplier(1);
  EXPECT_FLOAT_EQ(parts.smelter->CombinedMeltMultiplier(), 1.5f);
  EXPECT_NEAR(SecondsUntilBar(), 1 / 1.5, 2.5 / 60);
}

TEST_F(SmelterTest, WhileMeltingTheWheelTurnsTheGlowPulsesAndTheParticlesPlayThenAllSettle) {
  Load({.barMeltTime = 3, .oreAmount = 1, .barCost = 1});
  SmelterParts parts = MakeSmelter("Smelter");
  EXPECT_FLOAT_EQ(parts.glow->GetColor().a, 0);
  parts.smelter->SetSpeedMultiplier(2);  // the wheel's quarter turns are paced like the melt
  Drop(parts, Ore(1, 40));
  EXPECT_TRUE(parts.particles->IsPlaying());

  world.RunFor(0.25);  // an eighth of a turn at twice the pace
  const float angle = parts.wheel->GetTransform().Rotation().EulerAngles().z;
  EXPECT_NEAR(angle, 45, 4);
  world.RunFor(0.1);
  EXPECT_GT(parts.glow->GetColor().a, 0.3f);

  ASSERT_GT(SecondsUntilBar(), 0);
  EXPECT_FALSE(parts.particles->IsPlaying());
  const platform::Quaternion stopped = parts.wheel->GetTransform().Rotation();
  world.RunFor(0.6);  // past the glow's end fade
  EXPECT_FLOAT_EQ(parts.glow->GetColor().a, 0);
  EXPECT_EQ(parts.wheel->GetTransform().Rotation(), stopped);
}

TEST_F(SmelterTest, ASmelterSwitchedOffMidMeltMeltsItsBatchAgainWhenBackOn) {
  Load({.barMeltTime = 2, .oreAmount = 2, .barCost = 1});
  SmelterParts parts = MakeSmelter("Smelter");
  DropMany(parts, 1, 2, 40);
  world.RunFor(1);
  parts.object->SetActive(false);
  world.RunFor(3);
  EXPECT_TRUE(Bars().empty());
  parts.object->SetActive(true);
  EXPECT_TRUE(parts.smelter->IsMelting());
  EXPECT_NEAR(SecondsUntilBar(), 2, 2.5 / 60);
  EXPECT_FLOAT_EQ(Bars().at(0)->Cost(), 40);
}

class SmelterNodesTest : public SmelterTest {
 protected:
  void SetUp() override {
    Load({.barMeltTime = 2, .oreAmount = 5, .barCost = 2});
    buffer = &Engine().CreateObject("Buffer").AddComponent<Game::Tube::TubeNode>();
    buffer->SetSettings(&tubeSettings);
    gate = &Engine().CreateObject("Gate").AddComponent<Game::Tube::TubeNode>();
    gate->SetSettings(&tubeSettings);
    parts = MakeSmelter("Smelter", 0, buffer, gate);
  }
  Game::Tube::TubeSettings tubeSettings;
  Game::Tube::TubeNode* buffer = nullptr;
  Game::Tube::TubeNode* gate = nullptr;
  SmelterParts parts;
};

TEST_F(SmelterNodesTest, TypesAreAssignedInOrderTheBufferAsksForTheFirstAndTheGateAdmitsAll) {
  EXPECT_TRUE(gate->IsRestrictedByType());
  EXPECT_FALSE(gate->Admits(1));
  EXPECT_EQ(buffer->MaxAllowedPieces(), 5);

  parts.smelter->AddAllowedPieceTypeID(3);
  parts.smelter->AddAllowedPieceTypeID(1);
  parts.smelter->AddAllowedPieceTypeID(3);  // a repeat changes nothing
  EXPECT_EQ(parts.smelter->AllowedPieceTypeIDs(), (std::vector<int>{3, 1}));
  EXPECT_EQ(buffer->CurrentRequiredTypeID(), 3);
  EXPECT_TRUE(gate->Admits(3));
  EXPECT_TRUE(gate->Admits(1));
  EXPECT_FALSE(gate->Admits(2));
}

TEST_F(SmelterNodesTest, AForcedMeltDropsTheTypeStopsTheBufferUntilItEndsAndGivesAFullBar) {
  parts.smelter->AddAllowedPieceTypeID(3);
  parts.smelter->AddAllowedPieceTypeID(4);
  Drop(parts, Ore(3, 50));
  Drop(parts, Ore(3, 50));
  testing_support::LogCapture log;
  parts.smelter->ForceMelting();

  EXPECT_TRUE(parts.smelter->IsMelting());
  EXPECT_EQ(log.Count("Force Melting"), 1);
  EXPECT_EQ(parts.smelter->AllowedPieceTypeIDs(), std::vector<int>{4});
  EXPECT_EQ(buffer->CurrentRequiredTypeID(), 4);
  EXPECT_FALSE(gate->Admits(3));
  EXPECT_EQ(buffer->MaxAllowedPieces(), 0);

  parts.smelter->ForceMelting();  // while melting: nothing more
  EXPECT_EQ(log.Count("Force Melting"), 1);

  ASSERT_GT(SecondsUntilBar(), 0);
  EXPECT_FLOAT_EQ(Bars().at(0)->Cost(), 100);  // two pieces of five, a full bar all the same
  EXPECT_EQ(buffer->MaxAllowedPieces(), 5);
}

TEST_F(SmelterNodesTest, ASmelterLeftWithoutTypesKeepsTheBuffersTypeAndTheGateAdmitsAll) {
  parts.smelter->AddAllowedPieceTypeID(2);
  Drop(parts, Ore(2, 50));
  parts.smelter->ForceMelting();
  EXPECT_TRUE(parts.smelter->AllowedPieceTypeIDs().empty());
  EXPECT_EQ(buffer->CurrentRequiredTypeID(), 2);
  EXPECT_TRUE(gate->Admits(7));
}

}  // namespace

namespace {

// The buffer node above a smelter drops pieces through its top trigger under gravity, as in play.
class SmelterUnderBufferTest : public SmelterTest {
 protected:
  void SetUp() override {
    pieces_test::Data data = smelters_test::FourOreTypes();
    data.gravity = 20;
    // Dropped pieces fall past those still held in the tube and each other, into the trigger.
    physics = R"({"layers": ["Default", "Smelter Top", "Smallest Pieces"],
        "collisions": [["Default", "Default"], ["Smelter Top", "Smallest Pieces"]]})";
    Load({.barMeltTime = 1, .oreAmount = 3, .barCost = 1}, data);
    platform::SceneObject& nodeObject = Engine().CreateObject("Buffer");
    nodeObject.SetActive(false);
    nodeObject.GetTransform().SetPosition({0, 4, 0});
    buffer = &nodeObject.AddComponent<Game::Tube::TubeNode>();
    buffer->SetSettings(&tubeSettings);
    nodeObject.SetActive(true);
    parts = MakeSmelter("Smelter", 0, buffer);
    auto& trigger = parts.top->Object().AddComponent<platform::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({2, 1, 1});
    parts.top->Object().SetLayer(1);
    parts.smelter->AddAllowedPieceTypeID(1);
  }
  // A piece reaches the buffer at its place.
  Piece& Arrive(Piece& piece) {
    piece.SetPosition(buffer->Position());
    buffer->AddPiece(piece);
    return piece;
  }

  Game::Tube::TubeSettings tubeSettings;
  Game::Tube::TubeNode* buffer = nullptr;
  SmelterParts parts;
};

TEST_F(SmelterUnderBufferTest, TheBufferDropsOneBatchAndNothingMoreUntilTheBarThenTheNext) {
  Game::Tube::TubeNode& buffer = *this->buffer;

  int entered = 0;
  parts.smelter->PieceEnter.Subscribe([&](Smelter&, int) { ++entered; });
  Arrive(Ore(2, 40));  // another type waits in the buffer
  for (int i = 0; i < 5; ++i) Arrive(Ore(1, 40));
  EXPECT_EQ(buffer.CurrentPiecesAmount(), 3);  // a batch drops as soon as it is there

  ASSERT_TRUE(world.RunUntil([&] { return parts.smelter->IsMelting(); }, 3));
  world.RunFor(0.5);
  EXPECT_EQ(entered, 3);
  EXPECT_EQ(buffer.CurrentPiecesAmount(), 3);

  ASSERT_GT(SecondsUntilBar(), 0);
  ASSERT_TRUE(world.RunUntil([&] { return parts.smelter->PiecesInSmelterAmount() == 2; }, 3));
  EXPECT_EQ(entered, 5);
  EXPECT_EQ(buffer.CurrentPiecesAmount(), 1);  // the other type stays
  EXPECT_FALSE(parts.smelter->IsMelting());
}

// A dropped piece that never reaches the smelter (knocked out of the hopper by another, sold on
// the belt below) must not leave the batch short for ever, with the buffer full and the line still.
TEST_F(SmelterUnderBufferTest, ABatchShortOfADroppedPieceAsksTheBufferAgain) {
  std::vector<Piece*> arrived;
  for (int i = 0; i < 5; ++i) arrived.push_back(&Arrive(Ore(1, 40)));
  ASSERT_EQ(buffer->CurrentPiecesAmount(), 2);  // the first three were dropped
  arrived.front()->Push(false);                 // and one of them is gone before it arrives
  testing_support::LogCapture log;
  world.RunFor(1);
  EXPECT_EQ(parts.smelter->PiecesInSmelterAmount(), 2);
  EXPECT_FALSE(parts.smelter->IsMelting());

  ASSERT_TRUE(world.RunUntil([&] { return parts.smelter->IsMelting(); }, 3));
  EXPECT_EQ(buffer->CurrentPiecesAmount(), 1);
  EXPECT_EQ(log.Count("never arrived"), 1);
}

}  // namespace
