// The whole game's mix, rendered by the real program into a WAV file, with the shipped assets.
#include "platform/KeyValueStore.h"
#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramProcess;
using testing_support::ReadFile;

constexpr int Rate = 44100;

// The 16-bit stereo samples of the file's data chunk, channels interleaved; empty if the file is
// not that format.
std::vector<std::int16_t> ReadStereo16(const std::string& bytes) {
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(u32(at) & 0xffff); };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
  bool format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = u32(at + 4), body = at + 8;
    if (body + size > bytes.size()) return {};
    if (id == "fmt ")
      format = size >= 16 && u16(body) == 1 && u16(body + 2) == 2 && u32(body + 4) == Rate && u16(body + 14) == 16;
    if (id == "data" && format) {
      std::vector<std::int16_t> samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(u16(body + 2 * i));
      return samples;
    }
    at = body + size + (size & 1);
  }
  return {};
}

// The largest absolute sample of both channels between two times, in seconds.
int Peak(const std::vector<std::int16_t>& samples, double from, double to) {
  const std::size_t begin = std::min(samples.size(), static_cast<std::size_t>(from * Rate) * 2);
  const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(to * Rate) * 2);
  int peak = 0;
  for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

struct Case {
  const char* name;
  std::optional<int> isSoundOn;  // stored before the run; nothing stored means the default (on)
  bool heard;
};

class SoundOut : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "oreworks-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }

  fs::path home;
};

// A minute of autoplay: nothing while the logo shows, the machine heard soon after (unless the
// sound is switched off), and never a sample at full scale.
TEST_P(SoundOut, AMinuteOfAutoplay) {
  const Case& c = GetParam();
  const fs::path data = home / "progress";
  fs::create_directories(data);
  if (c.isSoundOn) platform::KeyValueStore::OpenFile(data / "progress.sqlite3")->SetInt("IsSoundOn", *c.isSoundOn);

  const double seconds = 60;
  const fs::path wav = home / "run.wav";
  ProgramProcess run(home,
                     {"--headless", "--autoplay", "--seconds", std::to_string(seconds), "--seed", "7", "--data-dir",
                      data.string(), "--audio-out", wav.string()},
                     "run");
  ASSERT_EQ(run.Wait(), 0) << run.Stderr();
  const std::vector<std::int16_t> samples = ReadStereo16(ReadFile(wav));
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(seconds * Rate) * 2);

  EXPECT_EQ(Peak(samples, 0, 1.4), 0) << "heard while the logo shows";
  if (c.heard) {
    EXPECT_GT(Peak(samples, 1.4, 5), 300) << "the machine is not heard after the logo";
  } else {
    EXPECT_EQ(Peak(samples, 0, seconds), 0) << "heard with the sound switched off";
  }
  EXPECT_LT(Peak(samples, 0, seconds), 32767) << "the mix clips";
}

INSTANTIATE_TEST_SUITE_P(Switch, SoundOut,
                         ::testing::Values(Case{"On", std::nullopt, true}, Case{"StoredOff", 0, false},
                                           Case{"StoredTwoReadsAsOff", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
