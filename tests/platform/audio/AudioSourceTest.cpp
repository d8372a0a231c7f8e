// Audio sources and their back ends: the null back end's record of what would be heard, the
// one-shot pool taking over its oldest voice, positional roll-off to silence at the maximum
// distance, and the loopback device rendering the mix in game time.
#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Vibration.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Audio;
using platform::AudioCall;
using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;
using platform::NullAudioBackend;
using platform::OpenAlBackend;
using testing_support::TestWorld;
using Kind = AudioCall::Kind;

std::shared_ptr<AudioClip> Sine(const std::string& name, float seconds, float hz = 440, float gain = 0.5f) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        gain *
        static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / AudioClip::DefaultSampleRate));
  return std::make_shared<AudioClip>(name, std::move(samples));
}

AudioSource& SourceOn(TestWorld& world, const std::string& name, platform::Vector3 at = {}) {
  platform::SceneObject& object = world.Engine().CreateObject(name);
  object.GetTransform().SetPosition(at);
  return object.AddComponent<AudioSource>();
}

std::string Show(const AudioCall& c) {
  static const char* names[] = {"Clip", "Play", "Stop", "Gain", "Pitch", "Loop", "Spatial", "Position", "Listener"};
  std::string text = c.source + " " + names[static_cast<int>(c.kind)];
  if (c.kind == Kind::Clip || c.kind == Kind::Play) text += " " + c.clip;
  if (c.kind == Kind::Gain || c.kind == Kind::Pitch || c.kind == Kind::Loop || c.kind == Kind::Spatial) {
    char value[32];
    std::snprintf(value, sizeof value, " %g", c.value);
    text += value;
  }
  if (c.kind == Kind::Position) text += " " + std::to_string(static_cast<int>(c.position.x));
  return text;
}

std::vector<std::string> Calls(const NullAudioBackend& null) {
  std::vector<std::string> shown;
  for (const AudioCall& c : null.Calls()) shown.push_back(Show(c));
  return shown;
}

TEST(AudioSource, TheNullBackEndRecordsWhatWouldBeHeard) {
  TestWorld world;
  NullAudioBackend& null = *Audio::Of(world.Engine()).Null();
  null.SetRecording(true);
  const auto hum = Sine("Hum", 0.5f);
  AudioSource& belt = SourceOn(world, "Belt", {3, 0, 0});
  belt.SetClip(hum.get());
  belt.SetVolume(0.4f);
  belt.SetLoop(true);
  belt.SetSpatial(true);
  belt.Play();
  belt.SetPitch(1.5f);
  belt.SetPitch(9);  // beyond what a source plays: the highest pitch
  belt.Object().GetTransform().SetPosition({5, 0, 0});
  world.Step();
  belt.Stop();
  // Waking, it makes its voice with what it has; then every change goes through as it is made.
  EXPECT_THAT(Calls(null),
              testing::ElementsAre("Belt Clip ", "Belt Gain 1", "Belt Pitch 1", "Belt Loop 0", "Belt Spatial 0",
                                   "Belt Clip Hum", "Belt Gain 0.4", "Belt Loop 1", "Belt Spatial 1", "Belt Position 3",
                                   "Belt Play Hum", "Belt Pitch 1.5", "Belt Pitch 4", "Belt Position 5", "Belt Stop"));
}

TEST(AudioSource, PlaysInGameTimeUntilItsClipEnds) {
  TestWorld world;
  const auto click = Sine("Click", 0.1f);
  AudioSource& source = SourceOn(world, "Button");
  source.SetClip(click.get());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  world.RunFor(0.05);
  EXPECT_TRUE(source.IsPlaying());
  world.RunFor(0.06);
  EXPECT_FALSE(source.IsPlaying());
  // Half the pitch: twice as long. Looping: until stopped.
  source.SetPitch(0.5f);
  source.Play();
  world.RunFor(0.15);
  EXPECT_TRUE(source.IsPlaying());
  world.RunFor(0.1);
  EXPECT_FALSE(source.IsPlaying());
  source.SetLoop(true);
  source.Play();
  world.RunFor(2);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // No clip: nothing plays.
  source.SetClip(nullptr);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, OneShotsOverlapAndTakeOverTheOldestVoiceWhenThePoolIsFull) {
  TestWorld world;
  NullAudioBackend& null = *Audio::Of(world.Engine()).Null();
  null.SetRecording(true);
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i <= Audio::OneShotVoices; ++i) clips.push_back(Sine("Break" + std::to_string(i), 1));
  AudioSource& press = SourceOn(world, "Press");
  AudioSource& other = SourceOn(world, "Other");
  press.Play();  // no clip: its own voice stays silent, one-shots still play
  std::vector<platform::VoiceId> voices;
  for (int i = 0; i <= Audio::OneShotVoices; ++i) {
    (i == 1 ? other : press).PlayOneShot(clips[i].get());
    const AudioCall& play = null.Calls().back();
    ASSERT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, clips[i]->Name());
    EXPECT_EQ(play.source, i == 1 ? "Other" : "Press");
    voices.push_back(play.voice);
    EXPECT_TRUE(null.IsPlaying(play.voice));
  }
  // Every one-shot had a voice of its own until the pool ran out; the next took the oldest.
  EXPECT_EQ(std::set(voices.begin(), voices.end() - 1).size(), std::size_t{Audio::OneShotVoices});
  EXPECT_EQ(voices.back(), voices.front());
  for (int i = 1; i < Audio::OneShotVoices; ++i) EXPECT_TRUE(null.IsPlaying(voices[i])) << i;

  // A source's Stop silences its own one-shots, not another's; a finished voice is free again.
  press.Stop();
  EXPECT_FALSE(null.IsPlaying(voices[2]));
  EXPECT_TRUE(null.IsPlaying(voices[1]));
  world.RunFor(1.1);
  press.PlayOneShot(clips[0].get());
  EXPECT_EQ(null.Calls().back().voice, voices[0]) << "the first free voice";
}

TEST(AudioSource, APositionalSoundFadesToSilenceAtItsMaximumDistance) {
  struct Case {
    float distance;
    float gain;
  };
  const Case cases[] = {{0, 1}, {2.5f, 0.75f}, {5, 0.5f}, {10, 0}, {25, 0}};
  TestWorld world;
  platform::SceneObject& cameraObject = world.Engine().CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<platform::Camera>();
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  const auto hum = Sine("Hum", 1);
  AudioSource& source = SourceOn(world, "Smelter");
  source.SetClip(hum.get());
  source.SetVolume(0.8f);
  source.SetSpatial(true);
  source.SetMaxDistance(10);
  source.SetLoop(true);
  source.Play();  // a playing voice follows its object as it moves
  NullAudioBackend& null = *Audio::Of(world.Engine()).Null();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    source.Object().GetTransform().SetPosition({c.distance, 0, -10});
    world.Step();
    EXPECT_NEAR(AudioListener::Of(world.Engine()).Position().z, -10, 1e-6) << "the listener is at the camera";
    EXPECT_NEAR(null.HeardGain(source.Voice()), 0.8f * c.gain, 1e-5);
    EXPECT_NEAR(AudioListener::RollOff(c.distance, 10), c.gain, 1e-6);
  }
  // Flat: the same wherever it is; and the global volume scales everything.
  source.SetSpatial(false);
  EXPECT_NEAR(null.HeardGain(source.Voice()), 0.8f, 1e-6);
  AudioListener::Of(world.Engine()).SetGlobalVolume(0.5f);
  EXPECT_NEAR(null.HeardGain(source.Voice()), 0.4f, 1e-6);
}

// ---- the loopback device: the real mixer, no sound hardware ----

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto backend = OpenAlBackend::OpenLoopbackInMemory(error);
    ASSERT_TRUE(backend) << error;
    loopback = backend.get();
    Audio::Of(world.Engine()).SetBackend(std::move(backend));
  }
  // Peak magnitude of the left and right channels over frames [from, to).
  std::pair<int, int> Peaks(std::size_t from, std::size_t to) const {
    const auto& s = loopback->RenderedSamples();
    int left = 0, right = 0;
    for (std::size_t f = from; f < to && 2 * f + 1 < s.size(); ++f) {
      left = std::max(left, std::abs(static_cast<int>(s[2 * f])));
      right = std::max(right, std::abs(static_cast<int>(s[2 * f + 1])));
    }
    return {left, right};
  }
  TestWorld world;
  OpenAlBackend* loopback = nullptr;
};

TEST_F(Loopback, RendersExactlyTheFramesOfGameTime) {
  world.Step(60);
  EXPECT_EQ(loopback->RenderedFrames(), 44100u);
  EXPECT_EQ(loopback->RenderedSamples().size(), 2u * 44100u);
  // Frames of uneven length add up without drifting.
  for (int i = 0; i < 144; ++i) world.Engine().Frame(1.0f / 144.0f);
  EXPECT_NEAR(static_cast<double>(loopback->RenderedFrames()), 2 * 44100.0, 1.0);
}

TEST_F(Loopback, ASineOf440HzIsHeardAt440Hz) {
  const auto tone = Sine("Tone", 2, 440, 0.5f);
  AudioSource& source = SourceOn(world, "Tone");
  source.SetClip(tone.get());
  source.Play();
  world.Step(90);
  const auto& s = loopback->RenderedSamples();
  ASSERT_EQ(s.size(), 2u * 66150u);
  // One second, leaving out the first few milliseconds the mixer takes to start.
  int crossings = 0;
  for (std::size_t f = 2205 + 1; f < 2205 + 44100; ++f) crossings += (s[2 * (f - 1)] < 0) != (s[2 * f] < 0);
  EXPECT_NEAR(crossings, 880, 4);
  const auto [left, right] = Peaks(2205, 66150);
  EXPECT_GT(left, 3000) << "audible";
  EXPECT_NEAR(left, right, 200) << "a flat sound sits in the middle";

  // The global volume at 0 silences the mix at once.
  AudioListener::Of(world.Engine()).SetGlobalVolume(0);
  world.Step(6);
  EXPECT_EQ(Peaks(66150 + 1000, 66150 + 6 * 735), std::make_pair(0, 0));
}

TEST_F(Loopback, APositionalSoundBeyondItsDistanceIsSilentAndPansToItsSide) {
  const auto tone = Sine("Tone", 2, 440, 0.5f);
  AudioSource& source = SourceOn(world, "Far", {20, 0, 0});
  source.SetClip(tone.get());
  source.SetSpatial(true);
  source.SetMaxDistance(10);
  source.Play();
  world.Step(30);
  EXPECT_EQ(Peaks(2000, 22050), std::make_pair(0, 0));
  // Closer, on the right: heard, louder on the right.
  source.Object().GetTransform().SetPosition({5, 0, 0});
  world.Step(30);
  const auto [left, right] = Peaks(22050 + 2000, 44100);
  EXPECT_GT(right, 1000);
  EXPECT_GT(right, left);
}

// Two engines at once (tests do it) each hear only their own sources.
TEST(LoopbackPair, EachEngineMixesOnlyItsOwnSources) {
  TestWorld loud, quiet;
  std::string error;
  auto first = OpenAlBackend::OpenLoopbackInMemory(error);
  ASSERT_TRUE(first) << error;
  OpenAlBackend& loudOut = *first;
  Audio::Of(loud.Engine()).SetBackend(std::move(first));
  auto second = OpenAlBackend::OpenLoopbackInMemory(error);
  ASSERT_TRUE(second) << error;
  OpenAlBackend& quietOut = *second;
  Audio::Of(quiet.Engine()).SetBackend(std::move(second));
  const auto tone = Sine("Tone", 1);
  AudioSource& source = SourceOn(loud, "Tone");
  SourceOn(quiet, "Idle");
  source.SetClip(tone.get());
  source.Play();
  loud.Step(30);
  quiet.Step(30);
  const auto peak = [](const OpenAlBackend& out) {
    int p = 0;
    for (std::int16_t v : out.RenderedSamples()) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
  };
  EXPECT_GT(peak(loudOut), 3000);
  EXPECT_EQ(peak(quietOut), 0);
}

TEST(Vibration, CountsEveryRequestAndRumblesNothingWithoutControllers) {
  TestWorld world;
  platform::Vibration& vibration = platform::Vibration::Of(world.Engine());
  vibration.Vibrate();
  vibration.Vibrate();
  EXPECT_EQ(vibration.Count(), 2);
}

}  // namespace
