// Levels and offline earnings in the real game: a run closed and started again two hours later
// pays the time away once, a level-up through the dialog opens what the level locked, and the
// program reports both in its run statistics.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "progression/EarningsDialog.h"
#include "progression/LevelRow.h"
#include "progression/LevelsSettings.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "scene/GameScene.h"
#include "support/AssetsFolder.h"
#include "support/ProgramProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using UI::ListItems::UpgradeType;

// Plays whole games through their scene objects and checks the earnings dialog in both its uses,
// paying for time away and paying a level's reward. The first test runs two engines in turn on one
// store file, so what the second pays depends on what the first left there. The second test plays
// one game over an edited copy of the assets. The last starts the built program as a separate
// process and reads its JSON report.
const fs::path kAssets = fs::path(OREWORKS_SOURCE_DIR) / "assets";
// A fixed instant, so the time away is plain arithmetic and does not depend on the machine's
// clock.
const std::chrono::system_clock::time_point kMorning = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 10h;

// One run of the game on a progress file of its own, starting at `start`.
std::unique_ptr<platform::Engine> StartGame(const fs::path& progress, std::chrono::system_clock::time_point start,
                                            const fs::path& assets = kAssets) {
  platform::EngineConfig config;
  config.startTime = start;
  config.store = platform::KeyValueStore::OpenFile(progress);
  // The config is moved into the engine along with its store and must not be used after this.
  auto engine = std::make_unique<platform::Engine>(std::move(config));
  scene::GameScene::Load(*engine, assets);
  return engine;
}

void RunFor(platform::Engine& engine, double seconds) {
  // The end is set on the engine's own clock, so the loop finishes only because Frame advances
  // that clock. It may overshoot by up to one frame of 1/60 s.
  const double end = engine.Time().Time() + seconds;
  while (engine.Time().Time() < end) engine.Frame(1.0f / 60);
}

// Throws instead of returning null, so callers can bind a reference; GoogleTest reports the
// exception as a failure of that test.
template <typename T>
T& Find(platform::Engine& engine) {
  T* found = engine.GetScene().FindObjectOfType<T>();
  if (!found) throw std::logic_error("not in the scene");
  return *found;
}

// Found by its place: it is switched off while hidden.
UI::EarningsDialog& Dialog(platform::Engine& engine) {
  // Each lookup passes a null on to the next, so a missing parent, child or component all end in
  // the one exception below.
  platform::SceneObject* interface = engine.GetScene().Find("Interface");
  platform::SceneObject* object = interface ? interface->FindChild("Earnings Dialog") : nullptr;
  UI::EarningsDialog* dialog = object ? object->GetComponent<UI::EarningsDialog>() : nullptr;
  if (!dialog) throw std::logic_error("no earnings dialog at /Interface/Earnings Dialog");
  return *dialog;
}

TEST(LevelsScene, ARunStartedAgainTwoHoursLaterPaysTheTimeAwayOnce) {
  // Declared before the engines and so destroyed after them: the folder outlives both users of the
  // progress file.
  testing_support::AssetsFolder home("levels-scene");
  const fs::path progress = home.Path() / "progress.sqlite3";
  {
    // The inner scope destroys this engine before the second one opens the same file.
    auto engine = StartGame(progress, kMorning);
    RunFor(*engine, 30);
    EXPECT_FALSE(Dialog(*engine).IsShowed()) << "the first start pays nothing";
    engine->SetPaused(true);  // the program pauses the game before it quits
  }
  // The first run stopped 30 s after kMorning, so this start leaves two hours away, give or take a
  // frame.
  auto engine = StartGame(progress, kMorning + 2h + 30s);
  const auto& upgrades = platform::SettingsStore::Of(*engine).Get<Settings::UI::Tabs::UpgradeSettings>();
  // The upgrade's value counts as money per hour: a value of 50 would make 100 for the two hours.
  const float expected = upgrades.GetCurrentUpgrade(UpgradeType::OfflineIncome).Value() * 2;
  // The rest of the test needs a sum above the minimum; changed figures in the assets stop it
  // here.
  ASSERT_GT(expected, upgrades.MinOfflineEarnings());
  auto& dialog = Dialog(*engine);
  RunFor(*engine, 1);
  EXPECT_FALSE(dialog.IsShowed()) << "it waits for the logo";
  RunFor(*engine, 5);
  ASSERT_TRUE(Game::Preloader::HasLogoHided());
  ASSERT_TRUE(dialog.IsShowed());
  // The tolerance is relative, 0.01 on a sum of 100. A frame of overshoot in the first run is
  // about 0.000002 of two hours, far inside it.
  EXPECT_NEAR(dialog.EarnedMoney(), expected, expected * 1e-4);
  // Read right before the click with no frame between, so money the line earns meanwhile stays out
  // of the difference.
  const double before = GameData::GetMoneyPrecise(MoneyType::Money);
  dialog.SimulateClick(false);
  EXPECT_FALSE(dialog.IsShowed());
  EXPECT_NEAR(GameData::GetMoneyPrecise(MoneyType::Money) - before, expected, expected * 1e-4);
  EXPECT_NEAR(Game::PlayCounters::Of(*engine).offlineEarnings, expected, expected * 1e-4);
  RunFor(*engine, 10);
  EXPECT_FALSE(dialog.IsShowed()) << "once a run";
  EXPECT_NEAR(Game::PlayCounters::Of(*engine).offlineEarnings, expected, expected * 1e-4);
}

TEST(LevelsScene, ALevelUpThroughTheDialogRaisesTheLevelAndOpensWhatItLocked) {
  // The real assets, with the second screen's unlock locked until level 2.
  testing_support::AssetsFolder assets("levels-assets");
  // The edit below goes into this copy, which leaves the source assets untouched.
  fs::copy(kAssets, assets.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path upgradesFile = assets.Path() / "settings" / "UpgradeSettings.json";
  const std::string upgradesText = testing_support::ReadFile(upgradesFile);
  // regex_replace returns its input unchanged when nothing matches, so the key is checked first.
  ASSERT_NE(upgradesText.find("\"requiredLevel\""), std::string::npos);
  assets.Write("settings/UpgradeSettings.json",
               std::regex_replace(upgradesText, std::regex(R"("requiredLevel": \d+)"), R"("requiredLevel": 2)"));

  testing_support::TestWorld world;
  scene::GameScene::Load(world.Engine(), assets.Path());
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  auto& row = Find<UI::LevelRow>(world.Engine());
  auto& dialog = Dialog(world.Engine());
  const auto& settings = platform::SettingsStore::Of(world.Engine());
  auto& unlock = settings.Get<Settings::UI::Tabs::UpgradeSettings>().GetUpgradeListItem(UpgradeType::SmeltersUnlock);
  // Kept by value from before the level-up, because the reward is compared with this level's
  // figures later.
  const Game::Level first = settings.Get<Game::LevelsSettings>().GetCurrentLevel();
  ASSERT_EQ(first.LevelNumber(), 1);
  EXPECT_TRUE(unlock.IsLevelLocked());
  EXPECT_FALSE(row.IsLevelButtonActive());

  // Adds exactly the sum the level asks for, and no frame follows, so the row has to react within
  // this call.
  GameData::IncreaseMoney(first.EarnedMoneyToUnclock(), MoneyType::Money);
  ASSERT_TRUE(row.IsLevelButtonActive());
  row.SimulateClick();
  ASSERT_TRUE(dialog.IsShowed());
  EXPECT_FLOAT_EQ(dialog.EarnedMoney(), first.RewardedMoney());
  world.RunFor(2);
  dialog.SimulateClick(false);
  EXPECT_EQ(GameData::CurrentLevel(), 2);
  EXPECT_FALSE(unlock.IsLevelLocked()) << "level 2 opens the unlock";
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).levelUps, 1);
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).offlineEarnings, 0) << "a level reward is no offline earning";
  // IsShowed turns false at the click, but the object stays active while it fades, hence the extra
  // second.
  world.RunFor(1);
  EXPECT_FALSE(dialog.Object().ActiveSelf()) << "the dialog has faded out and gone";
}

TEST(LevelsScene, TheProgramReportsLevelUpsAndOfflineEarnings) {
  testing_support::AssetsFolder home("levels-program");
  const fs::path stats = home.Path() / "stats.json";
  testing_support::ProgramProcess run(home.Path(),
                                      {"--headless", "--seconds", "3", "--seed", "1", "--data-dir",
                                       (home.Path() / "data").string(), "--stats-json", stats.string()},
                                      "run");
  // Waiting comes first because the report is read after the program has ended; its error output
  // is shown if the exit code is not 0.
  ASSERT_EQ(run.Wait(), 0) << testing_support::ReadFile(home.Path() / "run.err");
  const std::string json = testing_support::ReadFile(stats);
  // A three-second run on a fresh data folder gains nothing, so this checks that both counters are
  // reported, at zero.
  EXPECT_NE(json.find("\"levelUps\": 0"), std::string::npos) << json;
  EXPECT_NE(json.find("\"offlineEarnings\": 0"), std::string::npos) << json;
}

}  // namespace
