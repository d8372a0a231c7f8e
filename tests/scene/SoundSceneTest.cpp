// The sounds on the real assets, headless: the catalogue loads with its clips, the scene's sound
// manager makes a wrapper per entry, the game is silent while the logo shows and fades in after.
#include "audio/AudioSourceListener.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "core/GameData.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/data/SettingsStore.h"
#include "platform/ui/Button.h"
#include "press/PressController.h"
#include "progression/ListItem.h"
#include "progression/UpgradeListItem.h"
#include "scene/GameScene.h"
#include "screens/TouchArea.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"
#include "transport/Conveyor.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/ButtonsRowController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

namespace {

using Game::Audio::SoundSettings;
using Game::Audio::SoundType;
using testing_support::TestWorld;

// Checks sound without playing any: the null audio backend records each call, and the tests count
// started clips or read volume, pitch and position from the audio objects. The fixture loads the
// real scene in its constructor, so each test begins at the first frame with the logo still up.
// Tests that count clips turn recording on before they let the world run. One test measures the
// clips' own samples to compare how loud the sounds are.
const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

class SoundScene : public ::testing::Test {
 protected:
  SoundScene() {
    // Written before the scene loads, so the game starts at this level.
    world.Engine().Store().SetInt("CurrentLevel", 50);  // no level lock holds a purchase back
    scene::GameScene::Load(world.Engine(), kAssets);
  }
  // How often a clip was started, by any voice.
  int Plays(std::string_view clip) {
    // Counts over everything recorded so far, so a caller interested in one event has to compare
    // with an earlier count.
    int count = 0;
    for (const platform::AudioCall& call : platform::Audio::Of(world.Engine()).Null()->Calls())
      if (call.kind == platform::AudioCall::Kind::Play && call.clip == clip) ++count;
    return count;
  }
  float GlobalVolume() { return platform::AudioListener::Of(world.Engine()).GlobalVolume(); }
  TestWorld world;
};

TEST_F(SoundScene, EverySoundHasAWrapperAndTheGameIsSilentUntilTheLogoHasGone) {
  const auto* settings = SoundSettings::Current();
  ASSERT_NE(settings, nullptr);
  auto* manager = world.Engine().GetScene().FindObjectOfType<Game::Audio::SoundManager>();
  ASSERT_NE(manager, nullptr);
  world.Step();
  // The number is written out, so a sound added to the catalogue has to be counted here too.
  EXPECT_EQ(manager->Object().ChildCount(), 22u);
  for (const auto& [type, name] : platform::EnumNames<SoundType>::Names) {
    SCOPED_TRACE(name);
    EXPECT_NE(settings->GetAudioSource(type), nullptr);
  }
  EXPECT_EQ(world.Engine().GetScene().FindObjectOfType<Game::Audio::SoundManager>(), manager);

  // The condition doubles as a check: each time it finds the logo still up, it also expects
  // silence. Once the logo has gone it returns before looking at the volume, which may already be
  // rising.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        if (Game::Preloader::HasLogoHided()) return true;
        EXPECT_FLOAT_EQ(GlobalVolume(), 0.0f);
        return false;
      },
      10));
  // Half a second in, the fade must be under way but unfinished; at 1.1 s in all it must have
  // reached full volume.
  world.RunFor(0.5);
  EXPECT_GT(GlobalVolume(), 0.0f);
  EXPECT_LT(GlobalVolume(), 1.0f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(GlobalVolume(), 1.0f);
}

TEST_F(SoundScene, TheMachinesSoundsSitAtTheirScreens) {
  world.Step();
  const auto* settings = SoundSettings::Current();
  ASSERT_NE(settings, nullptr);
  const platform::SceneObject* first = world.Engine().GetScene().Find("Screen 1");
  const platform::SceneObject* second = world.Engine().GetScene().Find("Screen 2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Pairs a sound with the screen whose machine makes it.
  const struct {
    SoundType type;
    const platform::SceneObject* screen;
  } cases[] = {
      {SoundType::PressCrush, first}, {SoundType::ConveyorWorkCycle1, first}, {SoundType::SmeltersWork1, second}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::EnumName(c.type));
    auto* listener = settings->GetAudioSource(c.type);
    ASSERT_NE(listener, nullptr);
    const platform::Vector3 at = listener->Object().GetTransform().Position();
    // Only x and y are compared; the depth is left open.
    EXPECT_FLOAT_EQ(at.x, c.screen->GetTransform().Position().x);
    EXPECT_FLOAT_EQ(at.y, c.screen->GetTransform().Position().y);
    auto* source = listener->GetComponent<platform::AudioSource>();
    EXPECT_TRUE(source->Spatial());
    EXPECT_GT(source->MaxDistance(), 0.0f);
  }
  // An interface click belongs to no place in the world, so its source is not spatial.
  EXPECT_FALSE(settings->GetAudioSource(SoundType::UIElementClick)->GetComponent<platform::AudioSource>()->Spatial());
}

// Loudness as heard: the clip's loudest 50 ms, in RMS, times the entry's volume.
TEST_F(SoundScene, ClicksAndTheHumSitBelowTheMachinesStrikes) {
  const auto* settings = SoundSettings::Current();
  ASSERT_NE(settings, nullptr);
  // Slides a window over the clip, takes the root mean square of each position and keeps the
  // largest. A steady amplitude of 0.5 with an entry volume of 0.4 gives 0.2.
  const auto loudness = [&](SoundType type) {
    const Game::Audio::Sound& sound = settings->GetSound(type);
    const platform::AudioClip* clip = platform::AudioClips::Of(world.Engine()).Find(sound.AudioClip());
    EXPECT_NE(clip, nullptr) << platform::EnumName(type);
    // The lambda returns a value, so it cannot use ASSERT. A missing clip counts as 0, which would
    // pass the comparisons below, but the expectation above has already failed the test.
    if (!clip) return 0.0;
    const std::span<const float> samples = clip->Samples();
    // A twentieth of a second: 2205 samples at 44100 Hz. The window then moves on by a quarter of
    // its length, 551 samples, so a short peak is not split between two windows.
    const std::size_t window = static_cast<std::size_t>(clip->SampleRate() / 20);
    double loudest = 0;
    // Only whole windows count, so a clip shorter than 50 ms comes out as 0.
    for (std::size_t from = 0; from + window <= samples.size(); from += window / 4) {
      double sum = 0;
      for (std::size_t i = from; i < from + window; ++i) sum += double(samples[i]) * samples[i];
      loudest = std::max(loudest, std::sqrt(sum / double(window)));
    }
    return loudest * sound.SoundVolume();
  };
  const double press = loudness(SoundType::PressCrush);
  for (SoundType quieter : {SoundType::UIElementClick, SoundType::UIBuyItemClick, SoundType::ScreenTap,
                            SoundType::MoneyIncrease, SoundType::OreHitConveyor, SoundType::ConveyorWorkCycle1,
                            SoundType::SmeltersWork1, SoundType::OreFallToSmelters1, SoundType::BarHitConveyour}) {
    SCOPED_TRACE(platform::EnumName(quieter));
    // Leaves a clear margin: with the press at 0.5, each of these must stay under 0.4.
    EXPECT_LT(loudness(quieter), 0.8 * press);
  }
  for (SoundType hum : {SoundType::ConveyorWorkCycle1, SoundType::ConveyorWorkCycle2, SoundType::SmeltersWork1})
    EXPECT_LT(loudness(hum), 0.5 * loudness(SoundType::OreBreak)) << platform::EnumName(hum) << " stays behind";
  EXPECT_LT(loudness(SoundType::UIElementClick), loudness(SoundType::UIBuyItemClick)) << "a purchase answers louder";
}

TEST_F(SoundScene, ThePressTheOreAndTheBuyButtonsAreHeard) {
  // Plays reads the recorded calls, so recording starts before the first step.
  platform::Audio::Of(world.Engine()).Null()->SetRecording(true);
  // The press strikes before the first ball arrives, then the balls break.
  ASSERT_TRUE(world.RunUntil([&] { return Plays("PressCrush") > 0; }, 10)) << "an empty strike";
  ASSERT_TRUE(world.RunUntil([&] { return Plays("OreBreak") > 0; }, 30)) << "a ball breaking";
  EXPECT_EQ(Plays("BoostSpeed"), 0) << "no bonus yet";

  // During a speed bonus every strike, empty or not, adds the boost sound.
  auto* press = world.Engine().GetScene().FindObjectOfType<Game::Press::PressController>();
  ASSERT_NE(press, nullptr);
  const testing_support::FakeBonus speed(Game::BonusType::SpeedBoost, 2);
  // The bonus is handed straight to the press, so no real bonus has to be started and none runs
  // out midway.
  press->OnBonusStateChange(speed, true);
  int strikes = 0;
  // The token is kept for its lifetime only, since the subscription hangs on it. The counter is
  // declared first and therefore outlives the handler that refers to it.
  [[maybe_unused]] const auto counting = press->PressCrush.Subscribe([&](float) { ++strikes; });
  ASSERT_TRUE(world.RunUntil([&] { return strikes >= 2; }, 10));
  EXPECT_EQ(Plays("BoostSpeed"), strikes);
  press->OnBonusStateChange(speed, false);
  // Waits for one strike after the bonus: the count goes from 2 to 3 while the boost sound stays
  // at 2.
  ASSERT_TRUE(world.RunUntil([&] { return strikes >= 3; }, 10));
  EXPECT_EQ(Plays("BoostSpeed"), 2) << "the bonus has ended";

  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  auto* row = world.Engine().GetScene().FindObjectOfType<UI::BottomList::Buttons::ButtonsRowController>();
  ASSERT_NE(row, nullptr);
  UI::BottomList::Buttons::ButtonBase* copper = nullptr;
  for (auto* b : row->EnabledButtons())
    if (b->GetListItem()->GetPrefsKey() == "piecesUpgrades1") copper = b;
  ASSERT_NE(copper, nullptr);
  // A cast to a reference throws if the item is of another kind, which fails the test.
  auto& item = dynamic_cast<UI::ListItems::UpgradeListItem&>(*copper->GetListItem());
  // Sets the balance to exactly the price, so the purchase is just affordable.
  GameData::SetMoney(item.CurrentLevelUpgrade().PriceOfLevelUp(), MoneyType::Money);
  world.Step();
  // Taken right before the click, so exactly one new start must come from this purchase.
  const int before = Plays("UIBuyItemClick");
  copper->UpgradeButtonControl()->OnClick().Raise();
  world.Step();
  EXPECT_EQ(item.CurrentLevelUpgrade().Level(), 1) << "bought";
  EXPECT_EQ(Plays("UIBuyItemClick"), before + 1);

  ASSERT_GE(row->TabControllers().size(), 2u);
  row->TabControllers()[1]->ButtonClick.Raise();
  // Counted over the whole run, so it also shows that the purchase before did not sound as a plain
  // click.
  EXPECT_EQ(Plays("UIElementClick"), 1) << "a tab's click";
}

TEST_F(SoundScene, TheCoinCounterAndATapOnThePlayAreaAreHeard) {
  platform::Audio::Of(world.Engine()).Null()->SetRecording(true);
  ASSERT_TRUE(world.RunUntil([&] { return Plays("MoneyIncrease") > 0; }, 40)) << "a sale reaches the counter";
  auto* touch = world.Engine().GetScene().FindObjectOfType<Game::GameScreen::TouchArea>();
  ASSERT_NE(touch, nullptr);
  touch->SimulateClick();
  // No step follows the tap, so the sound has to start within the click itself.
  EXPECT_EQ(Plays("ScreenTap"), 1);
}

TEST_F(SoundScene, TheBeltHumsWhileItRunsAndOreClattersOntoIt) {
  platform::Audio::Of(world.Engine()).Null()->SetRecording(true);
  auto* belt = world.Engine().GetScene().FindObjectOfType<Conveyor>();
  ASSERT_NE(belt, nullptr);
  world.Step();
  auto* hum = SoundSettings::Current()->GetAudioSource(SoundType::ConveyorWorkCycle1);
  ASSERT_NE(hum, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return hum->IsPlaying(); }, 1)) << "a running belt hums";
  // No piece has landed yet, so the clatter heard later comes from ore and not from the belt
  // starting.
  EXPECT_EQ(Plays("OreHitConveyor"), 0);
  ASSERT_TRUE(world.RunUntil([&] { return belt->CarriedCount() > 0; }, 40)) << "pieces ride the belt";
  EXPECT_GE(Plays("OreHitConveyor"), 1) << "a landing clatters";
  // Accepts a pitch from 0.85 to 0.95.
  EXPECT_NEAR(hum->Pitch(), 0.9f, 0.05f) << "near the resting speed, near the lowest pitch";

  // Stopping and restarting go through the belt alone; the hum must follow within a second each
  // time.
  belt->Suspend();
  ASSERT_TRUE(world.RunUntil([&] { return !hum->IsPlaying(); }, 1)) << "a stopped belt falls silent";
  belt->Resume();
  ASSERT_TRUE(world.RunUntil([&] { return hum->IsPlaying(); }, 1)) << "and hums again when it moves";
}

}  // namespace
