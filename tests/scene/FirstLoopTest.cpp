// The first complete loop on the real assets, headless, from an empty store: ore becomes money
// by itself, every sold value reaches the balance and the experience once, the flow holds over
// ten minutes without a jam or a leak of pooled objects, and progress survives a restart.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Game::PlayCounters;
using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

double Money() { return GameData::GetMoneyPrecise(MoneyType::Money); }

TEST(FirstLoop, ASaleArrivesWithinHalfAMinuteAndEverySoldValueIsCreditedOnceWithExperience) {
  TestWorld world(4);
  scene::GameScene::Load(world.Engine(), kAssets);
  double announced = 0;
  GameData::MoneyChangeWithAnimation().Subscribe([&](platform::Vector3, bool, float cost, float, MoneyType type) {
    if (type == MoneyType::Money) announced += cost;
  });

  ASSERT_TRUE(world.RunUntil([] { return Money() > 0; }, 30));
  world.RunFor(60);
  // Let the coins in flight land, with nothing new sold meanwhile.
  const double before = announced;
  world.Engine().GetScene().Find("Screen 1")->SetActive(false);
  world.RunFor(3);
  EXPECT_EQ(announced, before);
  EXPECT_GT(announced, 10);
  // No booster or bonus runs, so the income factors are 1.
  EXPECT_NEAR(Money(), announced, 1e-6);
  EXPECT_NEAR(GameData::CurrentLevelXpPrecise(), announced, 1e-6);
}

TEST(FirstLoop, SalesHoldSteadyOverTenMinutesAndThePoolLevelsOff) {
  TestWorld world(9);
  scene::GameScene::Load(world.Engine(), kAssets);
  world.RunFor(60);  // past the start: the queues and the belt have filled
  std::vector<std::int64_t> soldPerMinute;
  std::vector<std::size_t> objects;
  for (int minute = 0; minute < 10; ++minute) {
    const std::int64_t sold = PlayCounters::Of(world.Engine()).piecesSold;
    world.RunFor(60);
    soldPerMinute.push_back(PlayCounters::Of(world.Engine()).piecesSold - sold);
    objects.push_back(world.Engine().GetScene().RootCount());
  }
  const auto [fewest, most] = std::minmax_element(soldPerMinute.begin(), soldPerMinute.end());
  EXPECT_GT(*fewest, 50) << "a minute with almost no sales: the flow jammed " << testing::PrintToString(soldPerMinute);
  EXPECT_LT(*most - *fewest, *most / 3 + 10) << "sales per minute swing";
  // Every piece comes from the pool and goes back: after the first minutes no new objects.
  EXPECT_LE(objects.back(), objects[2] + 20) << objects[2] << " objects at minute 3, " << objects.back() << " at 10";
}

TEST(FirstLoop, ARestartFromTheSavedStoreContinuesFromTheBalance) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("oreworks-loop-" + std::to_string(getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  double saved = 0;
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    platform::Engine engine(std::move(config));
    scene::GameScene::Load(engine, kAssets);
    while (engine.Time().Time() < 45) engine.Frame(TestWorld::FrameTime);
    saved = Money();
    ASSERT_GT(saved, 0);
  }
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    platform::Engine engine(std::move(config));
    scene::GameScene::Load(engine, kAssets);
    engine.Frame(TestWorld::FrameTime);
    EXPECT_NEAR(Money(), saved, 1e-3);
    while (engine.Time().Time() < 30) engine.Frame(TestWorld::FrameTime);
    EXPECT_GT(Money(), saved);
  }
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
  std::filesystem::remove(file.string() + ".lock");
}

}  // namespace
