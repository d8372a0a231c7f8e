/*
 * Plays sounds through SoundManager and its AudioSourceListener wrappers in a test world whose
 * null back end records the calls, so nothing is heard. Build loads a catalogue into
 * SoundSettings, adds the screens and the manager, and steps the world once; tests then fetch a
 * wrapper by SoundType from the settings and move time on with RunFor. The tests of the on and off
 * switches work on the world's store without Build. Volumes come from the catalogue: 0.5 per entry
 * times the master volume 0.8 gives the 0.4 seen throughout.
 */
#include "audio/AudioSourceListener.h"
#include "audio/SoundData.h"
#include "audio/SoundManager.h"
#include "audio/SoundScreens.h"
#include "audio/SoundSettings.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Vibration.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using audio_test::Catalogue;
using audio_test::Entry;
using Game::Audio::AudioSourceListener;
using Game::Audio::SoundManager;
using Game::Audio::SoundSettings;
using Game::Audio::SoundType;
using platform::AudioCall;
using testing_support::AssetsFolder;
using testing_support::TestWorld;

// Two screens side by side, as the sounds see them.
class TwoScreens : public Game::Audio::SoundScreens {
 public:
  bool AreScreensCreated() const override { return created; }
  // Gives no rectangle before LayOut or for an index other than 0 and 1. The screens are 6 wide
  // with centres at x 0 and 6, so they touch at x 3.
  std::optional<platform::Rect> ScreenRect(int index) const override {
    if (!created || index < 0 || index > 1) return std::nullopt;
    return platform::Rect::FromCenter({index * 6.0f, 1}, {6, 10});
  }
  // The flag is set before the event is raised, because a listener that asks for its rectangle in
  // reply would otherwise get none.
  void LayOut() {
    created = true;
    ScreensPlaced.Raise();
  }

 private:
  bool created = false;
};

// A world with a catalogue, its clips and a sound manager; the null back end records.
class SoundPlayTest : public ::testing::Test {
 protected:
  TestWorld world;

  // Sets up the world in the order the parts need: clips, then the catalogue that names them, then
  // the screens, then the manager. It must return void because it uses ASSERT, so its results are
  // left in the members.
  void Build(const std::map<std::string, std::string>& overrides = {},
             const std::string& head = R"("masterVolume": 0.8)", bool screensFirst = true) {
    auto& clips = platform::AudioClips::Of(world.Engine());
    for (const char* name : {"Click", "Break1", "Break2"})
      clips.Add(std::make_shared<platform::AudioClip>(name, std::vector<float>(4410, 0.1f)));
    AssetsFolder folder;
    folder.Write("scene.json", R"({"objects": []})");
    folder.Write("settings/SoundSettings.json", Catalogue(overrides, "", head));
    platform::Registry registry;
    registry.AddSettings<SoundSettings>();
    ASSERT_THAT(testing_support::LoadLines(world.Engine(), registry, folder.Path()), testing::IsEmpty());
    settings = &platform::SettingsStore::Of(world.Engine()).Get<SoundSettings>();
    // Recording starts before the manager exists, so calls made while it sets up are caught too.
    Null().SetRecording(true);
    auto& screensObject = world.Engine().GetScene().CreateObject("Game Screens");
    screens = &screensObject.AddComponent<TwoScreens>();
    if (screensFirst) screens->LayOut();
    auto& object = world.Engine().GetScene().CreateObject("Sound Manager");
    manager = &object.AddComponent<SoundManager>();
    // Both references are set before the step below, so the manager has them when its first frame
    // runs.
    manager->SetReferences(screens, settings);
    world.Step();
  }

  platform::NullAudioBackend& Null() { return *platform::Audio::Of(world.Engine()).Null(); }
  AudioSourceListener& Listener(SoundType type) {
    AudioSourceListener* listener = settings->GetAudioSource(type);
    EXPECT_NE(listener, nullptr);
    return *listener;
  }
  platform::AudioSource& Source(SoundType type) { return *Listener(type).GetComponent<platform::AudioSource>(); }
  // The calls of one kind made for the sound's source.
  std::vector<AudioCall> Calls(const std::string& object, AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    // The cast is needed only because Null() is not const; nothing is changed. Sources go by the
    // name of their object, so callers pass "Boost Money" and not the enum's BoostMoney.
    for (const AudioCall& call : const_cast<SoundPlayTest*>(this)->Null().Calls())
      if (call.source == object && call.kind == kind) out.push_back(call);
    return out;
  }
  float GlobalVolume() { return platform::AudioListener::Of(world.Engine()).GlobalVolume(); }

  const SoundSettings* settings = nullptr;
  TwoScreens* screens = nullptr;
  SoundManager* manager = nullptr;
};

struct SwitchCase {
  const char* kind;
  int stored;  // -1: absent
  bool on;
};

TEST_F(SoundPlayTest, TheSwitchesAreOnOnlyWhenTheStoredValueIsOne) {
  // Since -1 marks an absent key, the negative case has to store another number. Only 1 or no
  // value at all counts as on.
  const SwitchCase cases[] = {
      {"absent", -1, true}, {"one", 1, true}, {"zero", 0, false}, {"two", 2, false}, {"minus one", -1000, false}};
  auto& store = world.Engine().Store();
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.kind);
    for (std::string_view key : {SoundSettings::IsSoundOnKey, SoundSettings::IsVibrationOnKey}) {
      // Deleting first keeps the value of the case before from showing through.
      store.DeleteKey(key);
      if (c.stored != -1) store.SetInt(key, c.stored);
    }
    EXPECT_EQ(SoundSettings::IsSoundOn(), c.on);
    EXPECT_EQ(SoundSettings::IsVibrationOn(), c.on);
  }
}

TEST_F(SoundPlayTest, WritingTheSwitchesStoresThemAndActsAtOnce) {
  auto& store = world.Engine().Store();
  SoundSettings::SetIsSoundOn(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt(SoundSettings::IsSoundOnKey, -1), 0);
  EXPECT_FLOAT_EQ(GlobalVolume(), 0.0f);
  SoundSettings::SetIsSoundOn(true);
  EXPECT_EQ(store.GetInt(SoundSettings::IsSoundOnKey, -1), 1);
  EXPECT_FLOAT_EQ(GlobalVolume(), 1.0f);

  auto& vibration = platform::Vibration::Of(world.Engine());
  SoundSettings::SetIsVibrationOn(true);  // on already (absent): no vibration
  EXPECT_EQ(vibration.Count(), 0);
  SoundSettings::SetIsVibrationOn(false);
  EXPECT_EQ(store.GetInt(SoundSettings::IsVibrationOnKey, -1), 0);
  SoundSettings::SetIsVibrationOn(true);
  SoundSettings::SetIsVibrationOn(true);
  // Of the four calls only one went from off to on; setting a switch that is already on stays
  // quiet.
  EXPECT_EQ(vibration.Count(), 1);
  EXPECT_EQ(store.GetInt(SoundSettings::IsVibrationOnKey, -1), 1);
}

TEST_F(SoundPlayTest, TheManagerMakesOneWrapperPerEntryAndFadesInOnceTheLogoHasGone) {
  Build();
  // One child for each entry, in the order of the catalogue, which follows the order of the enum's
  // names.
  ASSERT_EQ(manager->Object().ChildCount(), 22u);
  EXPECT_EQ(manager->Object().Child(0).Name(), "Press Crush");
  EXPECT_EQ(manager->Object().Child(21).Name(), "Conveyor Work Cycle2");
  for (const auto& [type, name] : platform::EnumNames<SoundType>::Names) {
    SCOPED_TRACE(name);
    ASSERT_NE(settings->GetAudioSource(type), nullptr);
    EXPECT_EQ(settings->GetAudioSource(type)->SoundType(), type);
    EXPECT_FLOAT_EQ(settings->GetAudioSource(type)->InitialVolume(), 0.5f * 0.8f);
  }
  world.RunFor(2);
  EXPECT_FLOAT_EQ(GlobalVolume(), 0.0f);  // the logo still shows
  Game::Preloader::LogoHided().Raise();
  // Halfway up the fade the volume has to lie between 0.3 and 0.7, which leaves the exact curve
  // open. At 1.1 seconds the fade must be over.
  world.RunFor(0.5);
  EXPECT_GT(GlobalVolume(), 0.3f);
  EXPECT_LT(GlobalVolume(), 0.7f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(GlobalVolume(), 1.0f);
}

TEST_F(SoundPlayTest, WithSoundOffTheManagerLeavesTheVolumeAtZero) {
  // Switched off before Build, so the manager already finds it off when it starts and must not
  // fade in after the logo.
  SoundSettings::SetIsSoundOn(false);
  Build();
  Game::Preloader::LogoHided().Raise();
  world.RunFor(1.5);
  EXPECT_FLOAT_EQ(GlobalVolume(), 0.0f);
}

TEST_F(SoundPlayTest, SettingsWithoutAManagerMakeOne) {
  Build();
  // The settings live in the store and outlast the manager. After this line the manager member
  // points at a destroyed component and must not be used.
  world.Engine().GetScene().Destroy(manager->Object());
  world.Step();
  AudioSourceListener* listener = settings->GetAudioSource(SoundType::OreBreak);
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->Object().Parent()->Name(), "Sound Manager");
  EXPECT_EQ(listener->SoundType(), SoundType::OreBreak);
}

TEST_F(SoundPlayTest, PlayStopAndFadesMoveTheSourceAsAsked) {
  Build();
  AudioSourceListener& click = Listener(SoundType::UIElementClick);
  platform::AudioSource& source = Source(SoundType::UIElementClick);
  // The entry's 0.5 times the master volume 0.8.
  const float full = 0.4f;

  click.Play();
  EXPECT_TRUE(click.IsPlaying());
  EXPECT_FLOAT_EQ(click.Volume(), full);
  EXPECT_FALSE(source.Loop());

  // Stop(0) stops at once and leaves the volume.
  click.SetVolume(0.3f);
  click.Stop(0);
  EXPECT_FALSE(click.IsPlaying());
  EXPECT_FLOAT_EQ(click.Volume(), 0.3f);

  // A fade-in rises from 0 to the full volume.
  click.Play(1.0f, true);
  EXPECT_TRUE(source.Loop());
  // Half of a one-second rise to 0.4 is about 0.2, and the bounds leave room for the frame steps.
  world.RunFor(0.5);
  EXPECT_GT(click.Volume(), 0.1f);
  EXPECT_LT(click.Volume(), 0.3f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(click.Volume(), full);

  // A Play during a fade-out restores the full volume at once, and the fade never stops it.
  bool stopped = false;
  click.Stop(1.0f, [&stopped] { stopped = true; });
  world.RunFor(0.5);
  EXPECT_LT(click.Volume(), full);
  click.Play(true);
  EXPECT_FLOAT_EQ(click.Volume(), full);
  // The fade had half a second left, so a full second is enough to show a leftover fade stopping
  // the sound or calling back.
  world.RunFor(1);
  EXPECT_TRUE(click.IsPlaying());
  EXPECT_FALSE(stopped);

  // A fade-out ends stopped, then calls back.
  click.Stop(0.5f, [&stopped] { stopped = true; });
  world.RunFor(0.6);
  EXPECT_FALSE(click.IsPlaying());
  EXPECT_TRUE(stopped);
  // A faded stop leaves the volume at 0, unlike Stop(0) above, so a later Play has to bring it
  // back.
  EXPECT_FLOAT_EQ(click.Volume(), 0.0f);
}

TEST_F(SoundPlayTest, AStopBeforeADelayedPlayCancelsIt) {
  Build();
  AudioSourceListener& money = Listener(SoundType::BoostMoney);
  money.Play(0.75f, 1.0f, true);
  // Still short of the 0.75 second delay, so the Stop meets a sound that is waiting and not yet
  // playing. The three seconds after it run well past the moment it was due.
  world.RunFor(0.5);
  money.Stop(1);
  world.RunFor(3);
  EXPECT_FALSE(money.IsPlaying());
  // IsPlaying shows only the present state; the recorded calls also rule out a sound that started
  // and stopped in between.
  EXPECT_THAT(Calls("Boost Money", AudioCall::Kind::Play), testing::IsEmpty());

  money.Play(0.75f, 1.0f, true);  // uncancelled, it starts after the delay
  world.RunFor(0.7);
  EXPECT_FALSE(money.IsPlaying());
  world.RunFor(0.1);
  EXPECT_TRUE(money.IsPlaying());
}

TEST_F(SoundPlayTest, APitchRangeGivesEachPlayItsPitchAndOneShotsKeepIt) {
  Build({{"OreBreak", Entry("OreBreak", R"("usePitchRange": true, "pitchRange": [0.9, 1.1])")}});
  AudioSourceListener& ore = Listener(SoundType::OreBreak);
  std::vector<float> pitches;
  for (int i = 0; i < 5; ++i) {
    ore.Play();
    pitches.push_back(ore.Pitch());
    EXPECT_GE(ore.Pitch(), 0.9f);
    EXPECT_LE(ore.Pitch(), 1.1f);
  }
  std::sort(pitches.begin(), pitches.end());
  // unique only finds equal neighbours, which is why the pitches are sorted first. Getting the end
  // back means that all five differ.
  EXPECT_EQ(std::unique(pitches.begin(), pitches.end()), pitches.end());
  const float last = ore.Pitch();
  ore.PlayOneShot();
  ore.PlayOneShot();
  EXPECT_FLOAT_EQ(ore.Pitch(), last);
}

TEST_F(SoundPlayTest, DisabledEntriesAndEmptyClipListsPlayNothing) {
  Build({{"BoostSpeed", Entry("BoostSpeed", R"("isSoundEnabled": false, "pitch": 1.5)")},
         {"OreBreak", Entry("OreBreak", R"("useRandomAudioClipsRange": true, "audioClipsList": [])")},
         {"ScreenTap",
          Entry("ScreenTap", R"("useRandomAudioClipsRange": true, "audioClipsList": ["Break1", "Break2"])")}});
  AudioSourceListener& boost = Listener(SoundType::BoostSpeed);
  // Starting from 0 shows that the 0.4 seen below was set by Play, even though the entry is
  // disabled.
  boost.SetVolume(0);
  boost.Play(true);
  boost.PlayOneShot();
  EXPECT_FALSE(boost.IsPlaying());
  EXPECT_FLOAT_EQ(boost.Volume(), 0.4f);  // Play still sets volume and looping
  EXPECT_TRUE(Source(SoundType::BoostSpeed).Loop());
  EXPECT_FLOAT_EQ(boost.Pitch(), 1.5f);

  AudioSourceListener& ore = Listener(SoundType::OreBreak);
  ore.Play();
  ore.PlayOneShot();
  EXPECT_FALSE(ore.IsPlaying());
  EXPECT_THAT(Calls("Boost Speed", AudioCall::Kind::Play), testing::IsEmpty());
  EXPECT_THAT(Calls("Ore Break", AudioCall::Kind::Play), testing::IsEmpty());

  AudioSourceListener& tap = Listener(SoundType::ScreenTap);
  // Twenty plays make it very unlikely that a random choice between two clips misses one of them.
  for (int i = 0; i < 20; ++i) tap.Play();
  std::set<std::string> heard;
  for (const AudioCall& call : Calls("Screen Tap", AudioCall::Kind::Play)) heard.insert(call.clip);
  // The set is sorted and drops repeats, so the check holds whatever order the clips were played
  // in.
  EXPECT_THAT(heard, testing::ElementsAre("Break1", "Break2"));
}

TEST_F(SoundPlayTest, ASoundOfAGameScreenSitsAtThatScreenAndIsHeardWithinHalfItsWidth) {
  Build({{"SmeltersWork1", Entry("SmeltersWork1", R"("confineSoundToGameScreen": true, "gameScreenIndex": 1)")}},
        R"("masterVolume": 0.8)", /*screensFirst=*/false);
  AudioSourceListener& smelter = Listener(SoundType::SmeltersWork1);
  AudioSourceListener& click = Listener(SoundType::UIElementClick);
  EXPECT_TRUE(Source(SoundType::SmeltersWork1).Spatial());
  EXPECT_FALSE(Source(SoundType::UIElementClick).Spatial());
  // The manager started without any screens, so the sound can only get its place from the event
  // raised here.
  screens->LayOut();
  const platform::Vector3 at = smelter.Object().GetTransform().Position();
  // Screen 1 has its centre at 1 * 6 = 6 across and 1 up. Half its width of 6 gives the distance
  // of 3 checked below.
  EXPECT_FLOAT_EQ(at.x, 6.0f);
  EXPECT_FLOAT_EQ(at.y, 1.0f);
  EXPECT_FLOAT_EQ(Source(SoundType::SmeltersWork1).MaxDistance(), 3.0f);
  const platform::Vector3 flat = click.Object().GetTransform().Position();
  // A sound not tied to a screen stays at the origin when the screens are placed.
  EXPECT_FLOAT_EQ(flat.x, 0.0f);
  EXPECT_FLOAT_EQ(flat.y, 0.0f);
}

}  // namespace
