/*
 * Runs the piece controller in a loaded scene and checks its two jobs: spawning balls by type,
 * interval and rarity, and passing the press's strikes on to the pieces under pressure. Strikes
 * come as raised events after a piece has been entered into the pressure zone, and their results
 * are read from the controller's list of active pieces. Spawning is checked by letting game time
 * run and comparing the order or the times of new entries in that list. Upgrade levels that a test
 * needs from the start are set before the scene loads.
 */
#include "pieces/PiecesController.h"

#include "core/GameData.h"
#include "pieces/FunnelController.h"
#include "pieces/Piece.h"
#include "pieces/PiecesData.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace {

using Game::BonusType;
using Game::BoosterType;
using Game::Pieces::Piece;
using pieces_test::Data;
using pieces_test::OreType;
using pieces_test::RareType;
using UI::ListItems::Upgrades::Piece::PieceListItem;

class PiecesControllerTest : public pieces_test::PiecesFixture {
 protected:
  // Announced incomes: a rare smallest piece is paid where it is crushed.
  std::vector<float> announced;
  // Subscribes before a test loads its scene, so incomes of the first frame are recorded too.
  PiecesControllerTest() {
    GameData::MoneyChangeWithAnimation().Subscribe(
        [this](platform::Vector3, bool, float cost, float, MoneyType) { announced.push_back(cost); });
  }

  // The index is the position in the data, not the type id: OreItem(0) is the type with id 1. A
  // wrong index or another kind of item throws.
  PieceListItem& OreItem(std::size_t i) {
    const auto& tab = platform::SettingsStore::Of(world.Engine()).Get<Settings::UI::Tabs::UpgradeSettings>();
    return dynamic_cast<PieceListItem&>(*tab.PiecesUpgrades().at(i));
  }
  // The list is in spawn order, so this shows the rotation as long as no ball has retired in
  // between.
  std::vector<int> SpawnedTypes() {
    std::vector<int> types;
    for (const auto& handle : Controller().CurrentActivePieces()) types.push_back(handle->TypeID());
    return types;
  }
  // The game times at which balls appear over `seconds`.
  std::vector<double> SpawnTimes(double seconds) {
    std::vector<double> times;
    // Starts at the balls already there, so only new ones are timed. The list must not shrink
    // meanwhile, or new balls would go unnoticed until it passes the old count again.
    std::size_t count = Controller().CurrentActivePieces().size();
    const double end = world.Engine().Time().Time() + seconds;
    while (world.Engine().Time().Time() < end) {
      world.Step();
      // Two balls in one step give the same time twice.
      for (; count < Controller().CurrentActivePieces().size(); ++count) times.push_back(world.Engine().Time().Time());
    }
    return times;
  }
  // Times 1, 2 and 4 give gaps 1 and 2. Fewer than two times give none.
  static std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
  }
};

TEST_F(PiecesControllerTest, AStrikeBelowTheThresholdCutsTheBallIntoItsHalvesEachWithItsShare) {
  LoadScene();  // value 100, threshold 0.5, two halves of three
  Piece& ball = FirstBall();
  // No piece has entered the pressure zone, so the strike reaches nobody.
  Strike(60);  // nothing under pressure yet
  EXPECT_EQ(ball.Health(), 100);
  EXPECT_TRUE(Live("Half").empty());

  Enter(ball);
  EXPECT_EQ(ball.Object().Tag(), Piece::BallToCrushTag);
  // 100 - 60 leaves 40, below the limit of 50, so the ball is cut.
  Strike(60);
  const auto halves = Live("Half");
  ASSERT_EQ(halves.size(), 2u);
  for (const Piece* half : halves) {
    // Cost and initial health are the half's share of 100, so 50. The health is the 40 the ball
    // had left, not a share of it, and the initial cost stays that of the whole ball.
    EXPECT_FLOAT_EQ(half->Cost(), 50);
    EXPECT_FLOAT_EQ(half->InitialHealth(), 50);
    EXPECT_FLOAT_EQ(half->Health(), 40);
    EXPECT_FLOAT_EQ(half->InitalCost(), 100);
    EXPECT_EQ(half->TypeID(), 1);
    EXPECT_EQ(half->GetMaterial().Name(), "iron");
    EXPECT_EQ(half->Object().Layer(), Piece::DefaultPiecesLayer());
  }
  EXPECT_TRUE(ball.IsRetiring());
  // The ball has left the zone by retiring, and its halves are not in it until they enter
  // themselves, so a second strike needs Enter again.
  EXPECT_TRUE(Controller().CurrentActivePiecesUnderPressure().empty());
  EXPECT_TRUE(announced.empty());

  // Struck again to 0, each half turns into its three smallest pieces.
  for (Piece* half : halves) Enter(*half);
  // 40 - 40 leaves 0, which brings out the smallest pieces, three from each half.
  Strike(40);
  const auto smallest = Live("Small");
  ASSERT_EQ(smallest.size(), 6u);
  for (const Piece* small : smallest) EXPECT_FLOAT_EQ(small->Cost(), 100.0f / 6);
}

TEST_F(PiecesControllerTest, AStrikeOfTheWholeHealthTurnsTheBallIntoAllItsSmallestPiecesPushedAwayFromThePress) {
  LoadScene();
  Piece& ball = FirstBall();
  const platform::Vector3 at = ball.Position();
  // The press stands at x = 1 between the spawn points at -2 and 2, so a ball on the left gives -1
  // and one on the right 1.
  const float side = at.x > Press().Object().GetTransform().Position().x ? 1 : -1;
  Enter(ball);
  // More than the 100 the ball has: the halves are skipped, and the surplus of 50 does not push
  // the health of the pieces below 0.
  Strike(150);
  EXPECT_TRUE(Live("Half").empty());
  const auto smallest = Live("Small");
  ASSERT_EQ(smallest.size(), 6u);
  float total = 0;
  for (const Piece* small : smallest) {
    // Six times 100/6 must add up to the ball's cost, so breaking neither makes nor loses money.
    total += small->Cost();
    EXPECT_EQ(small->Health(), 0);
    EXPECT_EQ(small->Object().Tag(), Piece::SmallestPiecesTag);
    EXPECT_EQ(small->Object().Layer(), Piece::SmallestPiecesLayer());
    EXPECT_EQ(small->GetComponent<platform::Collider>()->Material().friction, 0.9f);
    EXPECT_EQ(small->Position(), at) << "made where the ball was";
  }
  EXPECT_FLOAT_EQ(total, 100);
  // The push shows in the velocity only after the physics has stepped.
  world.Step(3);
  for (const Piece* small : smallest) {
    // Multiplying by the side makes one check do for both: away from the press is positive either
    // way.
    EXPECT_GT(small->GetComponent<platform::PhysicsBody>()->Velocity().x * side, 0);
    EXPECT_GT(small->GetComponent<platform::PhysicsBody>()->Velocity().y, 0);
  }

  // An ordinary smallest piece crushed again is lost, not sold.
  for (Piece* small : smallest) Enter(*small);
  // Their health is 0 already, so the weakest strike finishes them.
  Strike(1);
  for (const Piece* small : smallest) EXPECT_TRUE(small->IsRetiring());
  EXPECT_TRUE(announced.empty());
}

TEST_F(PiecesControllerTest, ARareSmallestPieceCrushedToNothingIsPaidAtOnce) {
  Data data;
  // A chance of 100 percent makes the first ball rare, without depending on luck.
  data.rareTypes = RareType(7, 100);  // every spawn is rare
  LoadScene(data);
  Piece& gem = FirstBall();
  EXPECT_EQ(gem.Object().Name(), "Gem");
  EXPECT_TRUE(gem.IsRare());
  EXPECT_EQ(gem.TypeID(), 7);
  // A rare piece has its own fixed price, pieceCost, unlike its health, which follows the ore
  // types.
  EXPECT_EQ(gem.Cost(), 500);
  EXPECT_EQ(gem.Health(), 200);  // the highest active value, 100, times the rare factor 2
  EXPECT_EQ(gem.InitialHealth(), 200);
  EXPECT_EQ(Controller().CountPieces(7), 0);  // rare pieces are not counted

  Enter(gem);
  Strike(150);
  // 200 - 150 leaves 50. The gem has no fragments to break into, so it simply stays.
  EXPECT_FALSE(gem.IsRetiring());
  Strike(100);
  EXPECT_TRUE(gem.IsRetiring());
  // Paid once and in full, although the last strike of 100 was larger than the 50 left.
  EXPECT_THAT(announced, testing::ElementsAre(500.0f));
}

TEST_F(PiecesControllerTest, TheHighestBoughtTypesTakeTurnsAndTheTypesBelowThemCountAsFullyUpgraded) {
  Data data;
  // Only type 1 is owned by its data; types 2 and 3 are bought through the levels stored below.
  data.oreTypes = OreType(1, true) + "," + OreType(2, false) + "," + OreType(3, false) + "," + OreType(4, false);
  data.maxPieceTypesSpawn = 2;
  data.spawnInterval = 1;
  // The number in the key is the position in the list, so piecesUpgrades1 is type 2 and
  // piecesUpgrades2 is type 3.
  GameData::SetUpgradeLevel("piecesUpgrades1", 1);
  GameData::SetUpgradeLevel("piecesUpgrades2", 1);
  LoadScene(data);
  std::vector<std::vector<int>> announcedTypes;
  Controller().ActivePieceTypesChange.Subscribe([&](const auto& types) {
    announcedTypes.emplace_back();
    for (const PieceListItem* type : types) announcedTypes.back().push_back(type->TypeID());
  });

  world.RunFor(2.5);
  // Balls appear in the first frame and after 1 and 2 seconds. The two highest types take turns,
  // the highest first.
  EXPECT_THAT(SpawnedTypes(), testing::ElementsAre(3, 2, 3));
  EXPECT_THAT(announcedTypes, testing::ElementsAre(testing::ElementsAre(3, 2)));
  // Type 1 lies below the two spawning types and is reported at the last row of its data, level 5,
  // though nobody bought it up.
  EXPECT_EQ(OreItem(0).CurrentLevelUpgrade().Level(), 5);
  EXPECT_EQ(OreItem(1).CurrentLevelUpgrade().Level(), 1);
  EXPECT_TRUE(OreItem(1).IsActiveInGame());

  // Buying the next type starts the rotation over at it.
  GameData::SetMoney(10, MoneyType::Money, false);
  OreItem(3).OnButtonClick();
  world.RunFor(2);
  // Two more balls, after 3 and 4 seconds. The new type 4 comes first, and type 3 follows as the
  // second highest.
  EXPECT_THAT(SpawnedTypes(), testing::ElementsAre(3, 2, 3, 4, 3));
  EXPECT_THAT(announcedTypes.back(), testing::ElementsAre(4, 3));
  // Type 2 has dropped out of the spawning window and now counts as fully upgraded, as type 1 did.
  EXPECT_EQ(OreItem(1).CurrentLevelUpgrade().Level(), 5);
  EXPECT_FALSE(OreItem(1).IsActiveInGame());
  EXPECT_TRUE(OreItem(3).IsActiveInGame());
  // Counts the balls of type 3 among the five spawned, from before and after the purchase.
  EXPECT_EQ(Controller().CountPieces(3), 3);
}

TEST_F(PiecesControllerTest, NothingSpawnsWhileSuspendedOrOnAnOccupiedSideButTheRotationMovesOn) {
  Data data;
  data.oreTypes = OreType(1, true) + "," + OreType(2, false);
  GameData::SetUpgradeLevel("piecesUpgrades1", 1);
  LoadScene(data);
  const auto& funnel = *SceneObject("Funnel").GetComponent<Game::Pieces::FunnelController>();
  // The references reach the funnel's own flags, so the test can mark a side as taken without
  // putting a piece in its trigger.
  Utilities::Reference<bool> left = funnel.IsLeftTouching();
  Utilities::Reference<bool> right = funnel.IsRightTouching();
  left.SetValue(true);
  right.SetValue(true);
  world.Step();  // the first step finds both sides taken and skips type 2
  left.SetValue(false);
  right.SetValue(false);
  // Just past the interval of 3 seconds. A skipped turn is not made up, so the next ball is type
  // 1.
  world.RunFor(3.1);
  EXPECT_THAT(SpawnedTypes(), testing::ElementsAre(1));

  // Suspending twice needs only one Resume; the calls are not counted.
  Controller().Suspend();
  Controller().Suspend();
  world.RunFor(10);
  EXPECT_EQ(SpawnedTypes().size(), 1u);
  Controller().Resume();
  // The interval ran out during the suspension, so one step is enough and no new wait of 3 seconds
  // begins first. Type 2 is next in turn.
  world.Step();
  EXPECT_THAT(SpawnedTypes(), testing::ElementsAre(1, 2));
}

TEST_F(PiecesControllerTest, TheSpawnIntervalIsDividedByTheGameSpeedBoosterAndTheSpeedBonus) {
  LoadScene();  // interval 3
  auto& boosters = platform::SettingsStore::Of(world.Engine()).Get<testing_support::FakeBoosters>();
  auto& bonusView = *SceneObject("Bonus").GetComponent<testing_support::FakeBonusView>();
  const testing_support::FakeBonus speed(BonusType::SpeedBoost, 1.5f);
  // A bonus of another type must leave the spawn speed alone.
  const testing_support::FakeBonus money(BonusType::Money, 4);
  boosters.event.Raise(BoosterType::GameSpeed, 2, 100, true);
  boosters.event.Raise(BoosterType::MultiplierIncome, 5, 100, true);  // not the spawner's
  bonusView.event.Raise(speed, true);
  bonusView.event.Raise(money, true);
  EXPECT_EQ(Controller().BallSpawnSpeedMultiplier(), 2);
  EXPECT_EQ(Controller().BonusBallSpawnSpeedMultiplier(), 1.5f);

  const auto fast = Gaps(SpawnTimes(4.5));
  ASSERT_EQ(fast.size(), 4u);
  // 3 seconds divided by 2 and by 1.5 make 1. Five balls, the first in the first frame, fit into
  // 4.5 seconds and give four gaps.
  for (double gap : fast) EXPECT_NEAR(gap, 1, 0.02);

  boosters.event.Raise(BoosterType::GameSpeed, 2, 100, false);
  EXPECT_EQ(Controller().BallSpawnSpeedMultiplier(), 1);
  const auto slower = Gaps(SpawnTimes(7));
  ASSERT_GE(slower.size(), 2u);
  // Without the booster the interval is 3 / 1.5 = 2. The first gap is left out, as a wait already
  // begun keeps its length.
  for (std::size_t i = 1; i < slower.size(); ++i) EXPECT_NEAR(slower[i], 2, 0.02);  // after the running wait
  bonusView.event.Raise(speed, false);
  EXPECT_EQ(Controller().BonusBallSpawnSpeedMultiplier(), 1);

  // A type the handler does not know throws, while MultiplierIncome above was merely ignored.
  EXPECT_THROW(Controller().OnChangeBoosterTypeMutiplier(static_cast<BoosterType>(7), 2, 1, true), std::out_of_range);
}

TEST_F(PiecesControllerTest, OneRareBallIsDueAMinuteAfterTheFirstStartAndNeverAgain) {
  Data data;
  data.rareTypes = RareType(7, 0);  // never by chance
  LoadScene(data);
  const auto rareCount = [&] {
    int n = 0;
    for (const auto& handle : Controller().CurrentActivePieces()) n += handle->IsRare() ? 1 : 0;
    return n;
  };
  world.RunFor(59.5);
  EXPECT_EQ(rareCount(), 0);
  EXPECT_FALSE(world.Engine().Store().HasKey("RareOreReleased"));
  // The rare ball takes the place of an ordinary spawn, so it can come up to one interval of 3
  // seconds after the minute.
  ASSERT_TRUE(world.RunUntil([&] { return rareCount() == 1; }, 3.5));
  EXPECT_GE(world.Engine().Time().Time(), 60);
  EXPECT_EQ(world.Engine().Store().GetString("RareOreReleased"), "True");
  // Longer than another minute, to show that the release does not repeat.
  world.RunFor(70);
  EXPECT_EQ(rareCount(), 1);

  // The flag is read without regard to case.
  testing_support::TestWorld restarted;
  // Stored before loading, as a saved game would have it when the controller starts.
  restarted.Engine().Store().SetString("RareOreReleased", "TRUE");
  ASSERT_THAT(pieces_test::Load(restarted.Engine(), data), testing::IsEmpty());
  auto& controller = *restarted.Engine().GetScene().Find("Pieces")->GetComponent<Game::Pieces::PiecesController>();
  restarted.RunFor(70);
  // Without this the loop below would pass on an empty list.
  EXPECT_FALSE(controller.CurrentActivePieces().empty());
  for (const auto& handle : controller.CurrentActivePieces()) EXPECT_FALSE(handle->IsRare());
}

TEST_F(PiecesControllerTest, WorldGravityFollowsTheGravityUpgrade) {
  Data data;
  data.gravity = 9.5f;
  LoadScene(data);
  // Set by loading alone, before any frame has run. The upgrade's value is positive and is applied
  // downwards.
  EXPECT_EQ(platform::PhysicsWorld::Of(world.Engine()).Gravity(), (platform::Vector3{0, -9.5f, 0}));
  auto& gravity = platform::SettingsStore::Of(world.Engine())
                      .Get<Settings::UI::Tabs::UpgradeSettings>()
                      .GetUpgradeListItem(UI::ListItems::UpgradeType::Gravity);
  GameData::SetMoney(1, MoneyType::Money, false);
  // Buys level 1, whose value is 12. The new gravity holds at once, without a step.
  gravity.OnButtonClick();
  EXPECT_EQ(platform::PhysicsWorld::Of(world.Engine()).Gravity(), (platform::Vector3{0, -12, 0}));
}

}  // namespace
