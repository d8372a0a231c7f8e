// Clips: recipes render to their length within a peak of 1 and follow their envelope; WAV files
// read to mono; a bad recipe or a broken WAV stops loading with the file, the JSON path and what
// is wrong.
#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/data/DataError.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::AudioClips;
using platform::ClipRecipe;
using platform::WavFile;
using testing_support::AssetsFolder;
using testing_support::TestWorld;

constexpr int Rate = 44100;

// Largest magnitude in [from, to), with to cut back to the end of the samples; an empty range
// gives 0.
float PeakOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// Meant for recipes that read without errors: an error is reported but does not stop the test, and
// the recipe is used right after.
std::vector<float> Render(const std::string& json) {
  std::vector<std::string> errors;
  const auto recipe = testing_support::ReadRecord<ClipRecipe>(platform::Registry(), json, &errors);
  EXPECT_THAT(errors, testing::IsEmpty());
  return recipe->Render(Rate);
}

TEST(ClipRecipe, RendersItsDurationAndNeverPeaksAboveOne) {
  struct Case {
    std::string json;
    std::size_t samples;
  };
  const Case cases[] = {
      {R"({"duration": 0.25, "layers": [{"wave": "sine", "frequency": 440}]})", 11025},
      // Three loud layers sum far above 1: the mix is scaled down, not clipped.
      {R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 220}, {"wave": "saw", "frequency": 330},
                                        {"wave": "noise", "lowPass": 2000}]})",
       22050},
      {R"({"duration": 1, "gain": 0.5, "layers": [{"wave": "triangle", "frequency": 880, "frequencyEnd": 110,
                                                    "start": 0.5, "highPass": 200}]})",
       44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::vector<float> samples = Render(c.json);
    // Duration times Rate: 0.25 s at 44100 samples a second makes 11025.
    EXPECT_EQ(samples.size(), c.samples);
    const float peak = PeakOf(samples, 0, samples.size());
    EXPECT_LE(peak, 1.0f);
    // Without a lower bound, a render of pure silence would pass the limit above.
    EXPECT_GT(peak, 0.1f) << "audible";
  }
  // A layer that starts late is silent before its start.
  const std::vector<float> late = Render(cases[2].json);
  EXPECT_EQ(PeakOf(late, 0, 22050), 0.0f);
}

TEST(ClipRecipe, FollowsItsEnvelope) {
  // Attack 0.1 s to 1, decay 0.1 s to a sustain of 0.5, release over the last 0.1 s.
  const std::vector<float> s = Render(R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 1000,
      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
  // Turns a time into a sample index, so 0.25 s becomes 11025. A square wave swings fully all the
  // time, which makes the peak of a short window equal to the envelope there.
  const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * Rate); };
  EXPECT_NEAR(PeakOf(s, at(0.0), at(0.01)), 0.1f, 0.02f);      // rising
  EXPECT_NEAR(PeakOf(s, at(0.09), at(0.1)), 1.0f, 0.02f);      // top of the attack
  EXPECT_NEAR(PeakOf(s, at(0.25), at(0.35)), 0.5f, 0.02f);     // sustain
  // The release runs from 0.4 s to 0.5 s, so at 0.45 s the sustain of 0.5 has halved to 0.25.
  EXPECT_NEAR(PeakOf(s, at(0.449), at(0.451)), 0.25f, 0.02f);  // half way through the release
  EXPECT_LT(PeakOf(s, at(0.499), at(0.5)), 0.02f);             // down to silence at the end
  // A square wave through a low pass loses its edges: fewer samples at full swing.
  const std::vector<float> soft = Render(R"({"duration": 0.1, "layers": [{"wave": "square", "frequency": 200,
      "lowPass": 500, "envelope": {"attack": 0, "release": 0}}]})");
  // Attack and release are 0, so no ramp at the ends lowers the samples and the count reflects the
  // filter.
  const auto full = std::count_if(soft.begin(), soft.end(), [](float v) { return std::fabs(v) > 0.99f; });
  EXPECT_LT(full, static_cast<long>(soft.size() / 2));
}

// Turns the outcome into plain lines: those of the DataError if loading threw, none if it went
// through. The second argument of LoadFolder is the name the messages carry in place of the
// folder's real path.
std::vector<std::string> LoadSounds(AssetsFolder& folder, TestWorld& world) {
  try {
    AudioClips::Of(world.Engine()).LoadFolder(folder.Path() / "sounds", "assets/sounds");
  } catch (const platform::DataError& e) {
    return e.Lines();
  }
  return {};
}

// The header takes frames, not samples: 6 values in 2 channels make 3 frames, so the count has to
// divide evenly. The samples are appended in the machine's own byte order, which is the order WAV
// wants on a little-endian machine.
std::string Wav16(const std::vector<std::int16_t>& interleaved, int channels, int rate) {
  const auto header = WavFile::Header(static_cast<std::uint32_t>(interleaved.size() / channels), channels, rate);
  std::string bytes(header.begin(), header.end());
  bytes.append(reinterpret_cast<const char*>(interleaved.data()), interleaved.size() * sizeof(std::int16_t));
  return bytes;
}

TEST(AudioClips, LoadsRecipesAndWavFilesByName) {
  AssetsFolder folder;
  std::filesystem::create_directories(folder.Path() / "sounds");
  folder.Write("sounds/Beep.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440}]})");
  // Stereo at 22050 Hz: mixed down to mono, the rate kept.
  folder.Write("sounds/Knock.wav", Wav16({16384, 0, -32768, -32768, 0, 32767}, 2, 22050));
  // Neither a recipe nor a WAV: it must be passed over without an error, which the count of 2 and
  // the last check confirm.
  folder.Write("sounds/notes.txt", "not a clip");
  TestWorld world;
  EXPECT_THAT(LoadSounds(folder, world), testing::IsEmpty());
  AudioClips& clips = AudioClips::Of(world.Engine());
  EXPECT_EQ(clips.Count(), 2u);
  ASSERT_TRUE(clips.Find("Beep"));
  EXPECT_EQ(clips.Find("Beep")->Samples().size(), 4410u);
  const platform::AudioClip* knock = clips.Find("Knock");
  ASSERT_TRUE(knock);
  EXPECT_EQ(knock->SampleRate(), 22050);
  // Each frame is scaled to -1..1 and averaged: (16384, 0) is 0.5 and 0, giving 0.25; both
  // channels at -32768 give -1; (0, 32767) gives just under 0.5.
  EXPECT_THAT(std::vector<float>(knock->Samples().begin(), knock->Samples().end()),
              testing::ElementsAre(testing::FloatNear(0.25f, 1e-4f), -1.0f, testing::FloatNear(0.5f, 1e-4f)));
  EXPECT_EQ(clips.Find("notes"), nullptr);
}

TEST(AudioClips, ABadClipStopsLoadingAndSaysWhereAndWhy) {
  AssetsFolder folder;
  std::filesystem::create_directories(folder.Path() / "sounds");
  folder.Write("sounds/A.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440}]})");
  folder.Write("sounds/B.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "gain": 2},
                                                                  {"wave": "hum"}, {"frequency": 3}]})");
  folder.Write("sounds/C.json", R"({"duration": -1, "layers": []})");
  folder.Write("sounds/D.json", R"({"duration": 0.2, "layers": [{"wave": "noise", "start": 0.3,
                                                                  "envelope": {"sustain": 1.5}}]})");
  // The length is given because the text holds zero bytes. After the 12-byte RIFF/WAVE header only
  // 4 bytes remain, half of the 8 a chunk header takes.
  folder.Write("sounds/E.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
  folder.Write("sounds/F.wav", "not a wave at all");
  std::string eightBit = Wav16({0, 0}, 1, 8000);
  eightBit[34] = 8;  // bits per sample
  folder.Write("sounds/G.wav", eightBit);
  std::string cut = Wav16({1, 2, 3, 4}, 1, 44100);
  // The header still claims 4 samples, 8 bytes, while 5 are left.
  cut.resize(cut.size() - 3);
  folder.Write("sounds/H.wav", cut);
  // Written last yet expected first below: the messages follow the file names, and A.json comes
  // before A.wav, so the WAV is the one refused as second.
  folder.Write("sounds/A.wav", Wav16({1, 2}, 1, 44100));
  TestWorld world;
  EXPECT_THAT(LoadSounds(folder, world),
              testing::ElementsAre(
                  "assets/sounds/A.wav: a second clip named \"A\" (also assets/sounds/A.json)",
                  "assets/sounds/B.json: /layers/0/gain: must lie between 0 and 1",
                  testing::StartsWith("assets/sounds/B.json: /layers/1/wave: "),
                  "assets/sounds/B.json: /layers/2/wave: missing required field",
                  "assets/sounds/C.json: /layers: must not be empty",
                  "assets/sounds/D.json: /layers/0/envelope/sustain: must lie between 0 and 1",
                  "assets/sounds/E.wav: truncated: a chunk header is cut short",
                  "assets/sounds/F.wav: not a WAV file (no RIFF/WAVE header)",
                  "assets/sounds/G.wav: unsupported sample format 1 with 8 bits: use 16-bit PCM or 32-bit float",
                  "assets/sounds/H.wav: truncated: the \"data\" chunk claims 8 bytes, 5 remain"));
  // A.json is correct by itself, yet it is not added either: one bad file keeps the whole folder
  // out.
  EXPECT_EQ(AudioClips::Of(world.Engine()).Count(), 0u) << "nothing is added";
}

}  // namespace
