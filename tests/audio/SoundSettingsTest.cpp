/*
 * Writes a sound catalogue as JSON into an assets folder, loads it into a fresh world and checks
 * one of two outcomes: the values the settings hand out, or the exact error line a faulty
 * catalogue gives. Both tests go through LoadCatalogue, whose empty result means that the load
 * succeeded and the settings can then be read from the engine's SettingsStore. The JSON comes from
 * the shared Catalogue and Entry helpers, so a test spells out just the part it changes.
 */
#include "audio/SoundData.h"
#include "audio/SoundSettings.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using audio_test::Catalogue;
using audio_test::Entry;
using Game::Audio::SoundSettings;
using Game::Audio::SoundType;
using testing_support::AssetsFolder;
using testing_support::TestWorld;

platform::Registry SoundRegistry() {
  platform::Registry registry;
  registry.AddSettings<SoundSettings>();
  return registry;
}

// A scene without objects is written beside the settings, so the lines returned concern the
// catalogue alone. The folder is a local that ends with this call, which is why the tests read the
// loaded values from the engine afterwards.
std::vector<std::string> LoadCatalogue(TestWorld& world, const std::string& json) {
  AssetsFolder folder;
  folder.Write("scene.json", R"({"objects": []})");
  folder.Write("settings/SoundSettings.json", json);
  return testing_support::LoadLines(world.Engine(), SoundRegistry(), folder.Path());
}

TEST(SoundSettingsTest, TheCatalogueHoldsOneEntryPerSoundWithItsFields) {
  TestWorld world;
  ASSERT_THAT(LoadCatalogue(world, Catalogue({{"OreBreak", Entry("OreBreak", R"("usePitchRange": true,
      "pitchRange": [0.9, 1.1], "confineSoundToGameScreen": true, "gameScreenIndex": 1,
      "useRandomAudioClipsRange": true, "audioClipsList": ["Break1", "Break2"], "isSoundEnabled": false)")}})),
              testing::IsEmpty());
  const auto& settings = platform::SettingsStore::Of(world.Engine()).Get<SoundSettings>();
  EXPECT_FLOAT_EQ(settings.MasterVolume(), 0.8f);
  // One entry per sound type, at indices 0 to 21; an entry appended by a bad case therefore sits
  // at index 22.
  ASSERT_EQ(settings.Sounds().size(), 22u);
  const auto& click = settings.GetSound(SoundType::UIElementClick);
  EXPECT_EQ(click.AudioClip(), "Click");
  EXPECT_FLOAT_EQ(click.SoundVolume(), 0.5f);
  EXPECT_FLOAT_EQ(click.Pitch(), 1.0f);
  EXPECT_TRUE(click.IsSoundEnabled());
  EXPECT_FALSE(click.UsePitchRange());
  EXPECT_EQ(click.Name(), "UI Element Click");
  const auto& ore = settings.GetSound(SoundType::OreBreak);
  EXPECT_TRUE(ore.UsePitchRange());
  EXPECT_FLOAT_EQ(ore.MinPitch(), 0.9f);
  EXPECT_FLOAT_EQ(ore.MaxPitch(), 1.1f);
  EXPECT_TRUE(ore.ConfineSoundToGameScreen());
  EXPECT_EQ(ore.GameScreenIndex(), 1);
  EXPECT_TRUE(ore.UseRandomAudioClipsRange());
  EXPECT_THAT(ore.AudioClipsList(), testing::ElementsAre("Break1", "Break2"));
  EXPECT_FALSE(ore.IsSoundEnabled());
}

// The kind just labels a failure, while line must match the reported text in full, including file,
// path and value.
struct BadCase {
  const char* kind;
  std::string json;
  std::string line;
};

// Paths carry the entry's index in the catalogue, which follows the order of the type names:
// ScreenTap is 9, OreBreak 10 and MoneyIncrease 13. Changing that order means changing the
// expected paths and the list of names too.
TEST(SoundSettingsTest, ABadCatalogueStopsStartUpWithTheFileAndPath) {
  const std::string file = "assets/settings/SoundSettings.json: ";
  const BadCase cases[] = {
      {"unknown sound type", Catalogue({}, Entry("OreCrunch")),
       file + "/sounds/22/soundType: unknown name \"OreCrunch\", expected one of PressCrush, UIElementClick, "
              "UIBuyItemClick, UIBoostRewardedItemClick, UILevelUpClick, UIBoostMoneyClick, UIBoostSpeedClick, "
              "UICollectMoneyClick, UICollectMoneyRewardedClick, ScreenTap, OreBreak, OreHitConveyor, "
              "ConveyorWorkCycle1, MoneyIncrease, BoostMoney, BoostSpeed, SmeltersWork1, SmeltersWork2, "
              "OreFallToSmelters1, OreFallToSmelters2, BarHitConveyour, ConveyorWorkCycle2"},
      {"no clip", Catalogue({{"ScreenTap", R"({"soundType": "ScreenTap", "soundVolume": 1})"}}),
       file + "/sounds/9/audioClip: a clip must be given (or useRandomAudioClipsRange with audioClipsList)"},
      {"volume above 1",
       Catalogue({{"ScreenTap", R"({"soundType": "ScreenTap", "audioClip": "Tap", "soundVolume": 1.5})"}}),
       file + "/sounds/9/soundVolume: must be within 0 to 1, got 1.5"},
      {"negative volume",
       Catalogue({{"MoneyIncrease", R"({"soundType": "MoneyIncrease", "audioClip": "Coin", "soundVolume": -0.1})"}}),
       file + "/sounds/13/soundVolume: must be within 0 to 1, got -0.1"},
      {"master volume above 1", Catalogue({}, "", R"("masterVolume": 2)"),
       file + "/masterVolume: must be within 0 to 1, got 2"},
      {"missing entry", Catalogue({{"BoostSpeed", ""}}), file + "/sounds: no entry for BoostSpeed"},
      {"entry twice", Catalogue({}, Entry("PressCrush")),
       file + "/sounds/22/soundType: PressCrush has an entry already, at index 0"},
      {"pitch range upside down", Catalogue({{"OreBreak", Entry("OreBreak", R"("usePitchRange": true,
          "pitchRange": [1.2, 0.8])")}}),
       file + "/sounds/10/pitchRange: must be [min, max] with 0 < min <= max, got [1.2, 0.8]"},
      {"zero pitch", Catalogue({{"OreBreak", Entry("OreBreak", R"("pitch": 0)")}}),
       file + "/sounds/10/pitch: must be above 0, got 0"},
  };
  // A new world per case keeps one load from influencing the next. ElementsAre with a single line
  // also demands that one fault yields exactly one error, with no follow-up lines.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TestWorld world;
    EXPECT_THAT(LoadCatalogue(world, c.json), testing::ElementsAre(c.line));
  }
}

}  // namespace
