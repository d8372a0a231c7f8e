// The real window under a virtual X display: it opens, draws the scene and writes its last frame.
#include "platform/render/Image.h"
#include "support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ProgramProcess;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    std::string pattern = (fs::temp_directory_path() / "oreworks-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override {
    if (!home.empty()) fs::remove_all(home);
  }

  platform::Image Screenshot(const std::vector<std::string>& extra, const std::string& name,
                             const std::vector<std::string>& launcher, const std::string& seconds = "3") {
    const fs::path file = home / (name + ".png");
    // Past the start-up logo, so the frame shows the game.
    std::vector<std::string> args{"--seconds", seconds, "--seed", "5", "--screenshot", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The system's video drivers keep a little memory to the end, which is not ours to mend:
    // under the sanitizers the windowed run is not leak-checked (the off-screen one still is).
    std::vector<std::string> environment;
    if (!launcher.empty()) environment.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    ProgramProcess process(home, args, name, launcher, environment);
    const auto code = process.Wait(60s);
    EXPECT_EQ(code, 0) << process.Stderr();
    std::string error;
    auto image = platform::Image::Load(file, error);
    EXPECT_TRUE(image) << error << "\n" << process.Stderr();
    if (!launcher.empty()) {
      EXPECT_NE(process.Stderr().find("window: "), std::string::npos) << process.Stderr();
    }
    lastStderr = process.Stderr();
    return image ? *image : platform::Image{};
  }

  fs::path PreferencesFile() const { return home / "config" / "oreworks" / "preferences.json"; }
  std::string Preferences() const {
    std::ifstream in(PreferencesFile());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  fs::path home;
  std::string lastStderr;
};

int Distance(platform::Rgba8 a, platform::Rgba8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(Window, OpensDrawsTheSceneAndWritesItsLastFrame) {
  // A screen with room for the content's own size and the window's margin.
  const platform::Image windowed = Screenshot({}, "windowed", {"xvfb-run", "-a", "-s", "-screen 0 1920x1200x24"});
  EXPECT_EQ(Count(lastStderr, "sound: "), 1) << lastStderr;
  EXPECT_EQ(Count(lastStderr, "ALSA"), 0) << lastStderr;
  const platform::Image offscreen = Screenshot({"--headless"}, "offscreen", {});
  // The window has sound through the default device, or none here without one: either way one
  // line says which, and the sound libraries' own complaints stay out of the output.
  EXPECT_EQ(Count(lastStderr, "sound: "), 0) << "headless: silent, nothing to say";
  ASSERT_EQ(windowed.size, (platform::PixelSize{540, 960})) << "the content's resolution, without bars";
  ASSERT_EQ(offscreen.size, windowed.size);

  // The scene is there: the frame is far from one flat colour.
  int differentFromCorner = 0, samples = 0;
  for (int y = 5; y < windowed.size.height; y += 37)
    for (int x = 5; x < windowed.size.width; x += 29) {
      ++samples;
      if (Distance(windowed.At(x, y), windowed.At(0, 0)) > 40) ++differentFromCorner;
    }
  EXPECT_GT(differentFromCorner, samples / 2);
  // And the off-screen renderer draws what the window shows, pixel for pixel, smoothing of scaled
  // and turned pictures included: GPU and software arithmetic differ by a step or two, no more.
  int differing = 0;
  for (int y = 0; y < windowed.size.height; ++y)
    for (int x = 0; x < windowed.size.width; ++x)
      if (Distance(windowed.At(x, y), offscreen.At(x, y)) > 12) ++differing;
  EXPECT_LT(differing, windowed.size.width * windowed.size.height / 500) << differing << " pixels differ";
}

TEST_F(Window, FitsA1366By768ScreenAndReopensWhereItWas) {
  const std::vector<std::string> laptop{"xvfb-run", "-a", "-s", "-screen 0 1366x768x24"};
  // First run: no preferences yet, one warning, the largest 9:16 that fits with a margin.
  const platform::Image first = Screenshot({}, "first", laptop, "1");
  EXPECT_EQ(first.size, (platform::PixelSize{389, 692}));
  EXPECT_NE(lastStderr.find("389x692 at 488,38"), std::string::npos) << lastStderr;
  EXPECT_EQ(Count(lastStderr, "warning:"), 1) << lastStderr;
  EXPECT_NE(Preferences().find("\"width\": 389"), std::string::npos) << Preferences();

  // The player's own place is kept.
  std::ofstream(PreferencesFile()) << R"({"window": {"x": 100, "y": 30, "width": 360, "height": 640}})";
  const platform::Image second = Screenshot({}, "second", laptop, "1");
  EXPECT_EQ(second.size, (platform::PixelSize{360, 640}));
  EXPECT_NE(lastStderr.find("360x640 at 100,30"), std::string::npos) << lastStderr;
  EXPECT_EQ(Count(lastStderr, "warning:"), 0) << lastStderr;

  // A place on a display that is gone: its size, centred on the one there is.
  std::ofstream(PreferencesFile()) << R"({"window": {"x": 3000, "y": 30, "width": 360, "height": 640}})";
  Screenshot({}, "gone", laptop, "1");
  EXPECT_NE(lastStderr.find("360x640 at 503,64"), std::string::npos) << lastStderr;

  // A broken file: the defaults, one warning, no failure, and a good file written in its place.
  std::ofstream(PreferencesFile()) << "{\"window\": {\"x\": 1";
  Screenshot({}, "broken", laptop, "1");
  EXPECT_NE(lastStderr.find("389x692 at 488,38"), std::string::npos) << lastStderr;
  EXPECT_EQ(Count(lastStderr, "warning:"), 1) << lastStderr;
  EXPECT_NE(Preferences().find("\"x\": 488"), std::string::npos) << Preferences();

  // Headless runs leave the preferences alone.
  fs::remove(PreferencesFile());
  Screenshot({"--headless"}, "headless", {}, "1");
  EXPECT_FALSE(fs::exists(PreferencesFile()));
}

}  // namespace
