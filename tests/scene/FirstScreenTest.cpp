// The first screen on the real assets, headless, from an empty store: ore spawns on both sides,
// falls through the funnel into the press, is struck and breaks along its template tree, and
// nothing leaves the play area except through the sale past the right edge.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "pieces/PiecesController.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/PhysicsBody.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Game::PlayCounters;
using Game::Pieces::Piece;
using Game::Pieces::PiecesController;
using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

class FirstScreen : public ::testing::Test {
 protected:
  explicit FirstScreen(std::uint64_t seed = 11) : world(seed) {
    scene::GameScene::Load(world.Engine(), kAssets);
    controller = world.Engine().GetScene().FindObjectOfType<PiecesController>();
    screen = world.Engine().GetScene().Find("Screen 1");
  }
  void SetUp() override {
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(screen, nullptr);
  }

  // A piece's centre of mass relative to the first screen's centre (the screens are laid out
  // around the world origin, so the first one is off to the left).
  platform::Vector3 Local(const Piece& piece) const {
    const platform::PhysicsBody* body = piece.Object().GetComponent<platform::PhysicsBody>();
    const platform::Vector3 c = body ? body->WorldCenterOfMass() : piece.Position();
    return c - screen->GetTransform().Position();
  }
  template <typename F>
  void ForEachPiece(F&& f) const {
    for (const auto& handle : controller->CurrentActivePieces())
      if (const Piece* p = handle.Get(); p && !p->IsRetiring()) f(*p);
  }
  const PlayCounters& Counters() { return PlayCounters::Of(world.Engine()); }

  TestWorld world;
  PiecesController* controller = nullptr;
  platform::SceneObject* screen = nullptr;
};

TEST_F(FirstScreen, BallsFromBothSidesReachThePressAreStruckAndBreak) {
  bool left = false, right = false, underPressure = false;
  std::set<const Piece*> seen;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        ForEachPiece([&](const Piece& p) {
          if (seen.insert(&p).second && p.IsBreakable()) (Local(p).x < 0 ? left : right) = true;
        });
        underPressure = underPressure || !controller->CurrentActivePiecesUnderPressure().empty();
        return left && right && underPressure && Counters().piecesBroken >= 3;
      },
      15))
      << "left " << left << ", right " << right << ", pressed " << underPressure << ", broken "
      << Counters().piecesBroken;
  EXPECT_GE(Counters().strikes, 2);
  EXPECT_GE(Counters().piecesSpawned, 4);
}

TEST_F(FirstScreen, AStrikeThatTakesAllHealthTurnsABallIntoSmallestPiecesWorthTheBall) {
  const Piece* ball = nullptr;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        for (const auto& handle : controller->CurrentActivePiecesUnderPressure())
          if (const Piece* p = handle.Get(); p && p->HealthMultiplier() == 1 && p->Health() == p->InitialHealth())
            ball = p;
        return ball != nullptr;
      },
      15));
  const float value = ball->Cost();
  std::set<const Piece*> before;
  ForEachPiece([&](const Piece& p) { before.insert(&p); });

  controller->OnPressCrush(1e9f);

  float fragments = 0;
  int count = 0;
  ForEachPiece([&](const Piece& p) {
    if (before.count(&p)) return;
    EXPECT_FALSE(p.IsBreakable()) << p.Object().Name();
    EXPECT_EQ(p.Health(), 0);
    fragments += p.Cost();
    ++count;
  });
  EXPECT_GT(count, 1);
  EXPECT_NEAR(fragments, value, value * 1e-4f);
}

TEST_F(FirstScreen, EveryOreTypesSmallestPiecesShareTheWholeBall) {
  // The shares are prepared once, on the templates, when the controller is created.
  const auto* upgrades = platform::SettingsStore::Of(world.Engine()).Find<Settings::UI::Tabs::UpgradeSettings>();
  ASSERT_NE(upgrades, nullptr);
  for (const auto* items : {&upgrades->PiecesUpgrades(), &upgrades->RarePieceUpgrades()}) {
    for (const auto& item : *items) {
      auto* type = dynamic_cast<const UI::ListItems::Upgrades::Piece::PieceListItem*>(item.get());
      ASSERT_NE(type, nullptr);
      const platform::SceneObject* ballObject = type->Piece().Get();
      ASSERT_NE(ballObject, nullptr);
      Piece* ball = ballObject->GetComponent<Piece>();
      SCOPED_TRACE(ballObject->Name());
      std::vector<Piece*> below;
      ball->GetChildren(below);
      float share = 0;
      for (const Piece* p : below)
        if (!p->IsBreakable()) share += p->HealthMultiplier();
      EXPECT_NEAR(share, 1.0f, 1e-4f);
      EXPECT_EQ(ball->HealthMultiplier(), 1);
    }
  }
}

TEST_F(FirstScreen, NothingLeavesThePlayAreaButThroughTheSaleAndTheFlowDoesNotJam) {
  // The screen is 9 x 16 around its centre; the sale zone starts 1 unit past the right edge.
  std::string escaped;
  for (int frame = 0; frame < 60 * 60 && escaped.empty(); ++frame) {
    world.Step();
    ForEachPiece([&](const Piece& p) {
      const platform::Vector3 at = Local(p);
      // Never below the belt, past the walls, or thrown far above the screen.
      if (escaped.empty() && (at.x < -4.5f || at.x > 5.7f || at.y < -4.0f || at.y > 9.0f))
        escaped = p.Object().Name() + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") in frame " +
                  std::to_string(frame);
    });
  }
  EXPECT_EQ(escaped, "");
  // A minute of coal: most of what spawned has been sold, little is crushed to nothing.
  const double sold = GameData::GetMoneyPrecise(MoneyType::Money);
  EXPECT_GT(Counters().piecesSpawned, 30);
  EXPECT_GT(sold, 0.5 * static_cast<double>(Counters().piecesSpawned));
}

TEST(FirstScreenRuns, TheSameSeedGivesTheSameCounts) {
  struct Result {
    std::int64_t spawned, strikes, broken;
    double money;
  };
  auto run = [](std::uint64_t seed) {
    TestWorld world(seed);
    scene::GameScene::Load(world.Engine(), kAssets);
    world.RunFor(30);
    const PlayCounters& c = PlayCounters::Of(world.Engine());
    return Result{c.piecesSpawned, c.strikes, c.piecesBroken, GameData::GetMoneyPrecise(MoneyType::Money)};
  };
  const Result a = run(21), b = run(21);
  EXPECT_EQ(a.spawned, b.spawned);
  EXPECT_EQ(a.strikes, b.strikes);
  EXPECT_EQ(a.broken, b.broken);
  EXPECT_EQ(a.money, b.money);
  EXPECT_GT(a.money, 0);
}

}  // namespace
