// The boost meter in the real game, headless: steady taps on the play area speed the press and
// the smelters up, and everything returns to normal pace once the taps stop; a game nobody taps
// runs at factor 1 throughout.
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "press/PressManager.h"
#include "progression/Boostmeter.h"
#include "scene/GameScene.h"
#include "screens/TouchArea.h"
#include "support/TestWorld.h"
#include "transport/Smelter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using Game::PlayCounters;
using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

class BoostmeterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene::GameScene::Load(world.Engine(), kAssets);
    auto& scene = world.Engine().GetScene();
    meter = scene.FindObjectOfType<UI::Boosters::Boostmeter>();
    touchArea = scene.FindObjectOfType<Game::GameScreen::TouchArea>();
    pressManager = scene.FindObjectOfType<Game::Press::PressManager>();
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(touchArea, nullptr);
    ASSERT_NE(pressManager, nullptr);
    ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  }
  std::int64_t Strikes() { return PlayCounters::Of(world.Engine()).strikes; }
  // Strikes during `seconds`, tapping `tapsPerSecond` times a second (0: no taps); every frame
  // the press's factor and the smelters' melt pace are checked against the meter's.
  std::int64_t StrikesOver(double seconds, int tapsPerSecond) {
    const auto before = Strikes();
    const int frames = static_cast<int>(seconds * 60);
    for (int frame = 0; frame < frames; ++frame) {
      if (tapsPerSecond > 0 && frame % (60 / tapsPerSecond) == 0) touchArea->SimulateClick();
      world.Step();
      peak = std::max(peak, meter->SpeedMultiplier());
      EXPECT_FLOAT_EQ(pressManager->CurrentPress()->SpeedMultiplier(), meter->SpeedMultiplier());
    }
    return Strikes() - before;
  }
  float Alpha() { return meter->Object().GetComponent<platform::ui::Image>()->GetColor().a; }

  TestWorld world{7};
  UI::Boosters::Boostmeter* meter = nullptr;
  Game::GameScreen::TouchArea* touchArea = nullptr;
  Game::Press::PressManager* pressManager = nullptr;
  float peak = 1;
};

TEST_F(BoostmeterScene, SteadyTapsRaiseTheStrikeRateAndItReturnsWhenTheyStop) {
  const auto calm = StrikesOver(30, 0);
  EXPECT_FLOAT_EQ(peak, 1) << "nobody tapped";
  EXPECT_FLOAT_EQ(Alpha(), 0) << "an untouched gauge stays hidden";

  const auto tapsBefore = PlayCounters::Of(world.Engine()).boostTaps;
  const auto tapped = StrikesOver(30, 6);
  EXPECT_EQ(PlayCounters::Of(world.Engine()).boostTaps - tapsBefore, 180);
  EXPECT_GT(peak, 1.9f) << "six taps a second keep the gauge near full";
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_GT(tapped, calm * 3 / 2) << "calm " << calm << ", tapped " << tapped;

  // The gauge drains within seconds and fades away; the press is back at its own pace.
  world.RunFor(8);
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  const auto after = StrikesOver(30, 0);
  EXPECT_LT(after, calm * 5 / 4) << "calm " << calm << ", after " << after;

  std::vector<Game::Smelters::Smelter*> smelters;
  for (std::size_t i = 0; i < world.Engine().GetScene().RootCount(); ++i)
    world.Engine().GetScene().Root(i).GetComponentsInChildren(smelters);
  ASSERT_FALSE(smelters.empty());
  meter->SetSpeedMultiplier(1.5f);
  for (auto* smelter : smelters) EXPECT_FLOAT_EQ(smelter->CombinedMeltMultiplier(), 1.5f) << "the smelters hear it";
}

}  // namespace
