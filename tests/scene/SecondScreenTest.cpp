// The second screen on the real assets, headless: bought through its button, the tubes carry the
// first belt's pieces to the smelters, bars are made and sold, nothing is lost or paid twice, a
// full buffer pauses the whole line and it resumes, and a saved unlock plays from the first frame.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "pieces/PiecesController.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "progression/ListItem.h"
#include "scene/GameScene.h"
#include "screens/CameraController.h"
#include "screens/GameScreenController.h"
#include "support/TestWorld.h"
#include "transport/Conveyor.h"
#include "transport/Smelter.h"
#include "transport/SmeltersScreenLockedSpriteController.h"
#include "transport/TubeNode.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/SmelterButton.h"
#include "ui/BufferFullWarning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Game::PlayCounters;
using Game::Smelters::Smelter;
using Game::Tube::TubeNode;
using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

// A game half an hour in: coal and copper bought and upgraded, a quicker press and spawner.
void HalfAnHourIn(platform::KeyValueStore& store) {
  store.SetInt("piecesUpgrades0", 9);
  store.SetInt("piecesUpgrades1", 5);
  store.SetInt("PressSpeedUp", 7);
  store.SetInt("PressSpeedDown", 5);
  store.SetInt("PressStrength", 5);
  store.SetInt("PieceSpawnInterval", 3);
  store.SetInt("CurrentLevel", 11);  // past the unlock's level lock
}

class SecondScreen : public ::testing::Test {
 protected:
  void Load() {
    scene::GameScene::Load(world.Engine(), kAssets);
    world.Step();
    for (Smelter* smelter : Smelters())
      tokens.push_back(smelter->PieceEnter.Subscribe([this](Smelter&, int) { ++swallowed; }));
  }
  template <typename T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (std::size_t i = 0; i < world.Engine().GetScene().RootCount(); ++i)
      world.Engine().GetScene().Root(i).GetComponentsInChildren(found);
    return found;
  }
  std::vector<Smelter*> Smelters() { return All<Smelter>(); }
  int Held() {
    int held = 0;
    for (TubeNode* node : All<TubeNode>()) held += node->CurrentPiecesAmount();
    return held;
  }
  Conveyor* FirstBelt() {
    for (Conveyor* belt : All<Conveyor>())
      if (!belt->IsLast()) return belt;
    return nullptr;
  }
  PlayCounters& Counters() { return PlayCounters::Of(world.Engine()); }

  TestWorld world;
  int swallowed = 0;
  std::vector<platform::EventToken> tokens;
};

TEST_F(SecondScreen, BoughtThroughItsButtonItTurnsOreIntoSoldBarsAndLosesNoPiece) {
  HalfAnHourIn(world.Engine().Store());
  GameData::SetMoney(5000, MoneyType::Money);
  Load();
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));

  auto* cover = world.Engine().GetScene().FindObjectOfType<Game::Smelters::SmeltersScreenLockedSpriteController>();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->Background(), nullptr) << "the hall is covered before the unlock";
  auto* row = world.Engine().GetScene().FindObjectOfType<UI::BottomList::Buttons::ButtonsRowController>();
  ASSERT_NE(row, nullptr);
  UI::BottomList::Buttons::SmelterButton* unlock = nullptr;
  for (auto* button : row->AllButtons())
    if (auto* wide = dynamic_cast<UI::BottomList::Buttons::SmelterButton*>(button)) unlock = wide;
  ASSERT_NE(unlock, nullptr) << "the unlock is a wide button";
  ASSERT_TRUE(unlock->UpgradeButtonControl()->Interactable());
  const auto soldBefore = Counters().piecesSold;
  const auto raresBefore = Counters().rarePiecesSold;
  unlock->UpgradeButtonControl()->OnClick().Raise();
  ASSERT_EQ(GameData::GetUpgradeLevel("SmeltersUnlock"), 1);

  // The camera drives to the hall and the cover fades away.
  auto* camera = world.Engine().GetScene().FindObjectOfType<Game::Camera::CameraController>();
  ASSERT_TRUE(world.RunUntil(
      [&] { return camera->CurrentGameScreen() && camera->CurrentGameScreen()->Index() == 2 && !camera->IsMoving(); },
      5));
  world.RunFor(2);
  EXPECT_FLOAT_EQ(cover->Background()->GetColor().a, 0);

  ASSERT_TRUE(world.RunUntil([&] { return Counters().barsSold >= 10; }, 180)) << "bars are sold within minutes";
  EXPECT_GT(Counters().piecesToTubes, 0);
  // After the unlock, the only sales are bars and rare ore: no other piece passed the tubes by.
  EXPECT_EQ(Counters().piecesSold - soldBefore, Counters().barsSold + Counters().rarePiecesSold - raresBefore);
  EXPECT_LT(Counters().lineSuspendedSeconds, 0.2 * world.Engine().Time().Time());

  // No more ore: what is in the tubes settles into the smelters or waits in their buffers.
  auto* pieces = world.Engine().GetScene().FindObjectOfType<Game::Pieces::PiecesController>();
  pieces->SetEnabled(false);
  world.RunFor(40);
  EXPECT_EQ(Counters().piecesToTubes, swallowed + Held()) << "every piece that entered is accounted for";
  EXPECT_EQ(Counters().barsMade, Counters().barsSold) << "every bar made was sold once";
}

TEST_F(SecondScreen, AFullBufferPausesTheWholeLineUntilItsSmelterTakesPiecesAgain) {
  HalfAnHourIn(world.Engine().Store());
  world.Engine().Store().SetInt("SmeltersUnlock", 1);
  Load();
  ASSERT_TRUE(world.RunUntil([&] { return Counters().barsMade > 0; }, 60));
  // A smelter that stops asking for pieces lets its buffer fill up.
  std::vector<Smelter*> smelters = Smelters();
  ASSERT_EQ(smelters.size(), 3u);
  for (Smelter* smelter : smelters) smelter->SetEnabled(false);
  Conveyor* belt = FirstBelt();
  auto* warning = world.Engine().GetScene().FindObjectOfType<UI::BufferFullWarning>();
  ASSERT_NE(belt, nullptr);
  ASSERT_NE(warning, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return belt->IsSuspended(); }, 120)) << "a full buffer stops the belt";
  EXPECT_TRUE(warning->IsSuspended());
  const auto spawned = Counters().piecesSpawned;
  world.RunFor(5);
  EXPECT_EQ(Counters().piecesSpawned, spawned) << "and the spawner";
  EXPECT_TRUE(belt->IsSuspended());

  for (Smelter* smelter : smelters) smelter->SetEnabled(true);
  ASSERT_TRUE(world.RunUntil([&] { return !belt->IsSuspended(); }, 20)) << "it resumes by itself";
  EXPECT_FALSE(warning->IsSuspended());
  ASSERT_TRUE(world.RunUntil([&] { return Counters().piecesSpawned > spawned; }, 10));
}

TEST_F(SecondScreen, ASavedUnlockFeedsTheTubesFromTheStartWithNothingStuck) {
  HalfAnHourIn(world.Engine().Store());
  world.Engine().Store().SetInt("SmeltersUnlock", 1);
  Load();
  auto* cover = world.Engine().GetScene().FindObjectOfType<Game::Smelters::SmeltersScreenLockedSpriteController>();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->Background(), nullptr) << "no cover over a bought hall";
  world.RunFor(120);
  EXPECT_GT(Counters().barsSold, 20);
  EXPECT_EQ(Counters().piecesSold, Counters().barsSold + Counters().rarePiecesSold);
  EXPECT_LT(Counters().lineSuspendedSeconds, 0.1 * world.Engine().Time().Time());
  // Nothing waits where no smelter takes it: once the ore stops, the tubes empty into the buffers.
  world.Engine().GetScene().FindObjectOfType<Game::Pieces::PiecesController>()->SetEnabled(false);
  world.RunFor(30);
  for (TubeNode* node : All<TubeNode>()) {
    if (node->IsLast()) continue;
    EXPECT_EQ(node->CurrentPiecesAmount(), 0) << node->Object().Name();
  }
}

}  // namespace
