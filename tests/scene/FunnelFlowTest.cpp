// The funnel of the first screen on the real assets, headless, in a late-game state (the fastest
// press and spawning, the strongest gravity, the widest press): every ore type, alone and all
// mixed, slides off the funnel into the press instead of heaping on the slopes, and the balls
// reach the press as fast as they are spawned.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "pieces/PieceSettings.h"
#include "pieces/PiecesController.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/PhysicsBody.h"
#include "progression/RarePieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Game::PlayCounters;
using Game::Pieces::Piece;
using Game::Pieces::PiecesController;
using testing_support::TestWorld;
using UI::ListItems::Upgrades::Piece::RarePieceListItem;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

struct FlowCase {
  std::string name;
  int oreType;        // the one ordinary type that spawns; -1: all of them together
  int rareType;       // a rare type that replaces every ball; -1: none
  double rareChance;  // percent, for the mixed case
};

std::string CaseName(const testing::TestParamInfo<FlowCase>& info) { return info.param.name; }
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// The funnel's slopes in the first screen's frame: both plates run from their lip at
// (+-1.48, 2.58) up and out at 34.3 degrees; a piece is on a slope when its centre lies above
// a plate, outside the throat, and below the screen's top.
bool OnSlope(platform::Vector3 at) {
  const float out = std::abs(at.x) - 1.48f;
  return out > 0 && at.y > 2.58f + out * 0.682f && at.y < 8;
}

class FunnelFlow : public testing::TestWithParam<FlowCase> {
 protected:
  FunnelFlow() : world(7) {}

  void Load() {
    const FlowCase& c = GetParam();
    // The last level of everything that makes the funnel's work hardest: the press strikes as
    // often as it can and crushes any ball at once, so only the funnel can hold ore back.
    for (const char* key :
         {"PressSpeedUp", "PressSpeedDown", "PressStrength", "PressWidth", "PieceSpawnInterval", "Gravity"})
      GameData::SetUpgradeLevel(key, 99);  // read back clamped to the table's last level
    for (int i = 0; i < 6; ++i) GameData::SetUpgradeLevel("piecesUpgrades" + std::to_string(i), 99);
    scene::GameScene::Load(world.Engine(), kAssets);
    controller = world.Engine().GetScene().FindObjectOfType<PiecesController>();
    screen = world.Engine().GetScene().Find("Screen 1");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(screen, nullptr);

    auto& settings = platform::SettingsStore::Of(world.Engine());
    auto& pieceSettings = settings.Get<Game::Pieces::PieceSettings>();
    auto& upgrades = settings.Get<Settings::UI::Tabs::UpgradeSettings>();
    // One type alone: only the highest bought spawns, so the types above it are not bought.
    if (c.oreType >= 0) {
      for (int i = c.oreType + 1; i < 6; ++i) GameData::SetUpgradeLevel("piecesUpgrades" + std::to_string(i), 0);
      pieceSettings.SetMaxPieceTypesSpawn(1);
    } else {
      pieceSettings.SetMaxPieceTypesSpawn(6);
    }
    for (std::size_t i = 0; i < upgrades.RarePieceUpgrades().size(); ++i) {
      auto* rare = dynamic_cast<RarePieceListItem*>(upgrades.RarePieceUpgrades()[i].get());
      ASSERT_NE(rare, nullptr);
      const double chance = static_cast<int>(i) == c.rareType ? 100 : (c.rareType < 0 ? c.rareChance : 0);
      rare->SetSettings(true, static_cast<float>(chance), 0, 1, 1, 1, UI::ListItems::DeltaType::Additive);
    }
    // The one-time rare ball is not the subject here.
    world.Engine().Store().SetString("RareOreReleased", "True");
  }

  platform::Vector3 Local(const Piece& piece) const {
    const platform::PhysicsBody* body = piece.Object().GetComponent<platform::PhysicsBody>();
    const platform::Vector3 c = body ? body->WorldCenterOfMass() : piece.Position();
    return c - screen->GetTransform().Position();
  }

  TestWorld world;
  PiecesController* controller = nullptr;
  platform::SceneObject* screen = nullptr;
};

TEST_P(FunnelFlow, OreSlidesOffTheSlopesAndReachesThePressAsFastAsItSpawns) {
  Load();
  if (HasFatalFailure()) return;
  world.RunFor(20);  // past the start, when the first balls have landed

  const PlayCounters& counters = PlayCounters::Of(world.Engine());
  const std::int64_t spawnedBefore = counters.piecesSpawned;
  const double start = world.Engine().Time().Time();
  constexpr double Window = 120;
  // Pooled pieces come back as new ones, so each life is followed from one frame to the next.
  struct Life {
    bool reached = false;  // a ball that entered the pressure zone
    double onSlopeSince = -1;
    double restingSince = -1;  // on a slope and all but still
  };
  std::map<const Piece*, Life> lives, previous;
  int reached = 0;
  double longestStay = 0, longestRest = 0;
  std::string stayer, rester;
  const auto where = [](const Piece& p, platform::Vector3 at) {
    return p.Object().Name() + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
  };
  for (const auto& handle : controller->CurrentActivePiecesUnderPressure())
    if (const Piece* p = handle.Get()) previous[p].reached = true;  // there before the window
  while (world.Engine().Time().Time() < start + Window) {
    world.Step();
    const double now = world.Engine().Time().Time();
    lives.clear();
    for (const auto& handle : controller->CurrentActivePieces()) {
      const Piece* p = handle.Get();
      if (!p || p->IsRetiring()) continue;
      const auto before = previous.find(p);
      Life& life = lives[p] = before != previous.end() ? before->second : Life{};
      const platform::Vector3 at = Local(*p);
      if (!OnSlope(at)) {
        life.onSlopeSince = life.restingSince = -1;
        continue;
      }
      if (life.onSlopeSince < 0) life.onSlopeSince = now;
      const platform::Vector3 v = p->Object().GetComponent<platform::PhysicsBody>()->Velocity();
      if (std::hypot(v.x, v.y) > 0.5f)
        life.restingSince = -1;
      else if (life.restingSince < 0)
        life.restingSince = now;
      if (now - life.onSlopeSince > longestStay) {
        longestStay = now - life.onSlopeSince;
        stayer = where(*p, at);
      }
      if (life.restingSince >= 0 && now - life.restingSince > longestRest) {
        longestRest = now - life.restingSince;
        rester = where(*p, at);
      }
    }
    for (const auto& handle : controller->CurrentActivePiecesUnderPressure()) {
      const Piece* p = handle.Get();
      const auto life = p ? lives.find(p) : lives.end();
      if (life == lives.end() || p->Parent() || life->second.reached) continue;
      life->second.reached = true;
      ++reached;
    }
    std::swap(lives, previous);
  }

  const double spawned = static_cast<double>(counters.piecesSpawned - spawnedBefore);
  const auto& upgrades = platform::SettingsStore::Of(world.Engine()).Get<Settings::UI::Tabs::UpgradeSettings>();
  const double steps = Window / upgrades.GetCurrentUpgrade(UI::ListItems::UpgradeType::PieceSpawnInterval).Value();
  EXPECT_LT(longestRest, 3) << "a piece came to rest on a slope: " << rester;
  // A ball the descending head brushes off the lip slides back and goes in at the next stroke.
  EXPECT_LT(longestStay, 30) << "a piece stayed on a slope: " << stayer;
  // Two of three steps at most can spawn at this rate: a step that picks the side of the last
  // ball, a third of a second earlier, finds it still falling out of the opening.
  EXPECT_GT(spawned, 0.6 * steps) << "the funnel's full sides held the spawning back";
  EXPECT_GT(reached, 0.9 * spawned) << "balls were spawned but did not reach the press";
}

INSTANTIATE_TEST_SUITE_P(EveryOreType, FunnelFlow,
                         testing::Values(FlowCase{"Coal", 0, -1, 0}, FlowCase{"Copper", 1, -1, 0},
                                         FlowCase{"Iron", 2, -1, 0}, FlowCase{"Silver", 3, -1, 0},
                                         FlowCase{"Gold", 4, -1, 0}, FlowCase{"Emerald", 5, -1, 0},
                                         FlowCase{"Starcrystal", 5, 0, 0}, FlowCase{"Meteorite", 5, 1, 0},
                                         FlowCase{"AllTogether", -1, -1, 15}),
                         CaseName);

}  // namespace
