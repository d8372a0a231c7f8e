// The pop-up bonus on the real assets, headless: offered on schedule, taken through the dialog
// with the right click sound; the speed bonus spawns more ore and strikes harder with a flash
// and both return afterwards; the money bonus doubles the income of the same run and rains coins.
#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "core/GameData.h"
#include "core/MoneyManager.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "pieces/PiecesController.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/render/ParticleEmitter.h"
#include "press/BgFlashMaker.h"
#include "press/PressManager.h"
#include "progression/Bonus.h"
#include "progression/BonusParticlesController.h"
#include "progression/BonusSettings.h"
#include "progression/BonusView.h"
#include "progression/BoosterDialog.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using Game::BonusType;
using testing_support::TestWorld;
using UI::BonusView;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

// Each test loads the full game, then drives the bonus through the view and its dialog. Load must
// come first, since View and Take look objects up in the loaded scene.
class BonusScene : public ::testing::Test {
 protected:
  void Load(TestWorld& w) {
    scene::GameScene::Load(w.Engine(), kAssets);
    w.Step();
    ASSERT_TRUE(w.RunUntil(Game::Preloader::HasLogoHided, 5));
  }
  // Draws `first`, then 0, then `first` again, and so on.
  static std::function<float()> Draws(float first) {
    // The counter lives inside the returned closure, so Draws(0.7f) yields 0.7, 0, 0.7, 0, while
    // Draws(0) yields nothing but 0.
    return [first, n = 0]() mutable { return n++ % 2 == 0 ? first : 0.0f; };
  }
  static BonusView* View(TestWorld& w) { return w.Engine().GetScene().FindObjectOfType<BonusView>(); }
  // Offers the bonus of that type at once and takes it plainly.
  static void Take(TestWorld& w, BonusType type) {
    BonusView* view = View(w);
    // The source must be in place before Roll, which would otherwise draw from another one and
    // could pick either type.
    ASSERT_NE(view, nullptr);
    // SpeedBoost is tried first (equal chances, list order): a first draw of 0.7 passes it by.
    view->SetRandomSource(Draws(type == BonusType::SpeedBoost ? 0.0f : 0.7f));
    view->Roll();
    ASSERT_NE(view->CurrentBonus(), nullptr);
    ASSERT_EQ(view->CurrentBonus()->BonusType(), type);
    // Roll sets the bonus at once, but the view reaches Offered only some frames later, so the
    // click waits for that state.
    ASSERT_TRUE(w.RunUntil([&] { return view->CurrentState() == BonusView::State::Offered; }, 1));
    w.RunFor(0.3);
    view->SimulateClick();
    ASSERT_TRUE(view->Dialog()->IsShowed());
    view->Dialog()->SimulateClick(false);
    ASSERT_EQ(view->CurrentState(), BonusView::State::Running);
  }

  TestWorld world;
};

TEST_F(BonusScene, TheFirstRollComesOneIntervalAfterTheLogoAndTheTapPlaysTheBonusClick) {
  Load(world);
  BonusView* view = View(world);
  ASSERT_NE(view, nullptr);
  view->SetRandomSource(Draws(0.7f));
  const float interval = platform::SettingsStore::Of(world.Engine()).Get<Game::BonusSettings>().BonusAppearInterval();
  // Stops five seconds short of the interval to show that nothing is offered early. The ten
  // seconds allowed below then accept an offer up to five seconds late.
  world.RunFor(interval - 5);
  EXPECT_EQ(view->CurrentBonus(), nullptr);
  int available = 0;
  view->BonusButtonAvailable.Subscribe([&] { ++available; });
  ASSERT_TRUE(world.RunUntil([&] { return available == 1; }, 10));
  ASSERT_EQ(view->CurrentBonus()->BonusType(), BonusType::Money);
  view->SimulateClick();
  Game::Audio::AudioSourceListener* click =
      Game::Audio::SoundSettings::Source(Game::Audio::SoundType::UIBoostMoneyClick);
  ASSERT_NE(click, nullptr);
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_TRUE(view->Dialog()->IsShowed());
}

TEST_F(BonusScene, ASpeedBonusSpawnsMoreAndStrikesHarderWithAFlashAndBothReturnAfterwards) {
  Load(world);
  auto* press = world.Engine().GetScene().FindObjectOfType<Game::Press::PressManager>();
  auto* pieces = world.Engine().GetScene().FindObjectOfType<Game::Pieces::PiecesController>();
  auto* flash = world.Engine().GetScene().FindObjectOfType<Game::Press::BgFlashMaker>();
  ASSERT_NE(press, nullptr);
  ASSERT_NE(pieces, nullptr);
  ASSERT_NE(flash, nullptr);
  float force = 0;
  // Keeps just the latest strike's force, so a reading reflects the bonus only if a strike has
  // landed since the bonus changed.
  press->PressCrush.Subscribe([&](float f) { force = f; });
  auto& counters = Game::PlayCounters::Of(world.Engine());

  world.RunFor(5);
  const float forceBefore = force;
  const auto spawnedBefore = counters.piecesSpawned;
  world.RunFor(30);
  const auto plainSpawns = counters.piecesSpawned - spawnedBefore;
  // With no strike yet both forces would be 0, and the comparisons below would hold whatever the
  // multiplier.
  ASSERT_GT(forceBefore, 0);

  Take(world, BonusType::SpeedBoost);
  const Game::Bonus& bonus = *View(world)->CurrentBonus();
  EXPECT_FLOAT_EQ(pieces->BonusBallSpawnSpeedMultiplier(), bonus.SpawnAmountMultiplier());
  const auto spawnedDuring = counters.piecesSpawned;
  bool flashed = false;
  // 1800 frames at 60 a second match the 30 plain seconds, so the spawn counts compare directly.
  // Stepping singly lets the flash colour be checked after every frame.
  for (int i = 0; i < 30 * 60; ++i) {
    world.Step();
    if (flash->CurrentColor() != flash->DefaultColor()) flashed = true;
  }
  const auto bonusSpawns = counters.piecesSpawned - spawnedDuring;
  EXPECT_FLOAT_EQ(force, forceBefore * bonus.PressPowerMultiplier());
  // With 40 plain spawns, for example, the bonus must bring more than 60.
  EXPECT_GT(bonusSpawns, plainSpawns * 1.5) << plainSpawns << " plain, " << bonusSpawns << " in the bonus";
  EXPECT_TRUE(flashed) << "the background flashes on the strikes of the bonus";

  // The duration is read before the run starts, while the bonus is still current; the reference is
  // not used after this line.
  ASSERT_TRUE(world.RunUntil([&] { return View(world)->CurrentBonus() == nullptr; }, bonus.BonusDuration()));
  // Leaves time for an ordinary strike to overwrite the last boosted force.
  world.RunFor(3);
  EXPECT_FLOAT_EQ(pieces->BonusBallSpawnSpeedMultiplier(), 1);
  EXPECT_FLOAT_EQ(force, forceBefore);
}

TEST_F(BonusScene, AMoneyBonusMultipliesTheIncomeOfTheSameRunByItsFactorAndRainsCoins) {
  // Two runs of the same seed; the second takes the money bonus. Income is what is announced.
  double income[2] = {0, 0};
  float factor = 0;
  for (int run = 0; run < 2; ++run) {
    // A fresh world per run, both seeded with 42, keeps the bonus as the intended difference
    // between them; the fixture's own world is not loaded here.
    TestWorld w(42);
    Load(w);
    w.RunFor(20);
    std::optional<platform::EventToken> token;
    if (run == 1) {
      Take(w, BonusType::Money);
      // Read while the bonus is running, because CurrentBonus becomes null once it ends.
      factor = View(w)->CurrentBonus()->MoneyMultiplier();
      auto* rain = w.Engine().GetScene().FindObjectOfType<UI::BonusParticlesController>();
      ASSERT_NE(rain, nullptr);
      ASSERT_NE(rain->MoneyBonusParticleSystem(), nullptr);
      w.RunFor(5);
      EXPECT_GT(rain->MoneyBonusParticleSystem()->ParticleCount(), 10);
    } else {
      // Mirrors the 0.3 second pause in Take and the five seconds of coin rain, so both runs start
      // counting at about the same point.
      w.RunFor(0.3 + 5);
    }
    double& sum = income[run];
    token = GameData::MoneyChangeWithAnimation().Subscribe(
        [&sum](platform::Vector3, bool, float amount, float, MoneyType type) {
          if (type == MoneyType::Money) sum += amount;
        });
    // The bonus has to last through this window, about 45 seconds after it was taken, or plain
    // income would pull the ratio below the factor.
    w.RunFor(40);
    // The event is reached through GameData, not through w. Unsubscribing keeps the first run's
    // handler from adding the second run's income to income[0].
    GameData::MoneyChangeWithAnimation().Unsubscribe(*token);
  }
  ASSERT_GT(income[0], 0);
  // The tolerance is five percent of the factor: a factor of 2 accepts ratios from 1.9 to 2.1.
  EXPECT_NEAR(income[1] / income[0], factor, 0.05 * factor) << income[0] << " plain, " << income[1] << " with it";
}

}  // namespace
