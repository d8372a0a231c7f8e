// Boosters in the whole game on the real assets, headless: a bought income booster multiplies
// what the same run earns without it, and a speed booster paces the spawner, the press and the
// smelters while it runs and leaves every one of them at 1 when it ends.
#include "core/GameData.h"
#include "core/MoneyManager.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "pieces/PiecesController.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "press/PressController.h"
#include "press/PressManager.h"
#include "progression/BoostersSettings.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"
#include "transport/Smelter.h"
#include "ui/BoosterIndicatorsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;
using UI::ListItems::Booster::BoosterListItem;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

class BoostersScene : public ::testing::Test {
 protected:
  void Load() {
    world.reset();  // a new engine on a fresh store, with the same seed
    world.emplace();
    scene::GameScene::Load(world->Engine(), kAssets);
    ASSERT_TRUE(world->RunUntil(Game::Preloader::HasLogoHided, 5));
    world->RunFor(0.5);  // the bottom list has bound its rows
  }
  BoosterListItem& Item(const std::string& id) {
    for (BoosterListItem* item :
         platform::SettingsStore::Of(world->Engine()).Get<Settings::UI::Tabs::BoostersSettings>().AllBoosters())
      if (item->Id() == id) return *item;
    throw std::out_of_range(id);
  }
  template <typename T>
  T* Find() {
    return world->Engine().GetScene().FindObjectOfType<T>();
  }
  // Money earned over `seconds` from the first frame after the logo, with the booster bought
  // then or not; both runs start from the balance its price leaves.
  double EarnedOver(double seconds, const char* booster) {
    Load();
    if (booster) {
      GameData::SetMoney(dynamic_cast<Settings::UI::Tabs::BoostersSettings::Money&>(Item(booster)).Cost(),
                         MoneyType::Money, false);
      Item(booster).OnButtonClick();
    }
    const double start = GameData::GetMoneyPrecise(MoneyType::Money);
    world->RunFor(seconds);
    return GameData::GetMoneyPrecise(MoneyType::Money) - start;
  }

  std::optional<TestWorld> world;
};

TEST_F(BoostersScene, AnIncomeBoosterMultipliesTheIncomeOfTheSameRunByItsFactor) {
  const double plain = EarnedOver(100, nullptr);
  const double boosted = EarnedOver(100, "MoneyIncome");
  ASSERT_GT(plain, 50) << "the run earns something";
  EXPECT_NEAR(boosted / plain, Item("MoneyIncome").Multiplier(), 0.1) << plain << " then " << boosted;
  EXPECT_EQ(Game::PlayCounters::Of(world->Engine()).boostersStarted, 1);
  EXPECT_FLOAT_EQ(Find<Game::MoneyManager>()->BoosterIncomeMultiplier(), 2);
  ASSERT_NE(Find<UI::BoosterIndicatorsManager>(), nullptr);
  EXPECT_EQ(Find<UI::BoosterIndicatorsManager>()->CurrentActiveBoosterIndicators().size(), 1u) << "its badge";
  world->RunFor(21);
  EXPECT_FLOAT_EQ(Find<Game::MoneyManager>()->BoosterIncomeMultiplier(), 1);
  EXPECT_TRUE(Find<UI::BoosterIndicatorsManager>()->CurrentActiveBoosterIndicators().empty());
}

TEST_F(BoostersScene, ASpeedBoosterPacesEveryMachineWhileItRunsAndLeavesThemAt1) {
  Load();
  BoosterListItem& speed = Item("GemSpeed");
  GameData::SetMoney(1e6f, MoneyType::Gem, false);
  auto* pieces = Find<Game::Pieces::PiecesController>();
  auto* press = Find<Game::Press::PressManager>()->CurrentPress();
  std::vector<Game::Smelters::Smelter*> smelters;
  for (std::size_t i = 0; i < world->Engine().GetScene().RootCount(); ++i)
    world->Engine().GetScene().Root(i).GetComponentsInChildren(smelters);
  ASSERT_NE(pieces, nullptr);
  ASSERT_NE(press, nullptr);
  ASSERT_FALSE(smelters.empty());
  const float melt = smelters[0]->CombinedMeltMultiplier();
  speed.OnButtonClick();
  world->Step();
  EXPECT_FLOAT_EQ(pieces->BallSpawnSpeedMultiplier(), speed.Multiplier());
  EXPECT_FLOAT_EQ(press->BoosterSpeedMultiplier(), speed.Multiplier());
  EXPECT_FLOAT_EQ(smelters[0]->CombinedMeltMultiplier(), melt * speed.Multiplier());
  world->RunFor(speed.Duration() + 0.5);
  EXPECT_FLOAT_EQ(pieces->BallSpawnSpeedMultiplier(), 1);
  EXPECT_FLOAT_EQ(press->BoosterSpeedMultiplier(), 1);
  EXPECT_FLOAT_EQ(smelters[0]->CombinedMeltMultiplier(), melt);
  EXPECT_FLOAT_EQ(Find<Game::MoneyManager>()->BoosterIncomeMultiplier(), 1) << "another type, untouched";
}

}  // namespace
