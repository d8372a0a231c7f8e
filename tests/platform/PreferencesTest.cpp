// The preferences file: read back as written, broken in every way without losing the rest or
// failing, and replaced whole.
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("oreworks-preferences-" + std::to_string(::getpid()));
    // Clears what an earlier run may have left. The folder is not created again here, so tests
    // begin without it.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Gives the whole text of a file, or "" if it cannot be opened.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
};

TEST_F(PreferencesFile, KeepsTheWindowsPlaceAndStateAcrossASaveIntoANewFolder) {
  Preferences preferences;
  // The negative x checks that a place left of the origin is kept.
  preferences.window = {WindowRect{-1200, 40, 389, 692}, true};
  // Neither folder on this path exists yet, so Save has to create both.
  const fs::path file = folder / "oreworks" / Preferences::FileName;
  // Save returns an empty string on success and a message on failure.
  ASSERT_EQ(preferences.Save(file), "");
  const Preferences::Loaded loaded = Preferences::Load(file);
  EXPECT_EQ(loaded.warning, "");
  EXPECT_EQ(loaded.preferences, preferences);
  // += appends to the file name itself, where /= would add a path element. It works on a copy, so
  // file stays as it is.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp")) << "no temporary file is left behind";

  preferences.window.fullscreen = false;
  ASSERT_EQ(preferences.Save(file), "") << "an old file is replaced";
  EXPECT_EQ(Preferences::Load(file).preferences, preferences);
}

TEST_F(PreferencesFile, AMissingFileGivesTheDefaultsAndOneWarning) {
  const Preferences::Loaded loaded = Preferences::Load(folder / Preferences::FileName);
  EXPECT_EQ(loaded.preferences, Preferences{});
  // A missing file is reported in words but still gives usable preferences, so a first start needs
  // no special handling by the caller.
  EXPECT_NE(loaded.warning.find("does not exist"), std::string::npos) << loaded.warning;
  EXPECT_EQ(loaded.warning.find('\n'), std::string::npos);
}

TEST(Preferences, WhatCannotBeUsedKeepsItsDefaultWithOneWarningAndTheRestIsKept) {
  // The rectangle written in the texts below; a case expects it wherever the window's four numbers
  // are usable.
  const WindowRect place{10, 20, 300, 500};
  struct Case {
    std::string text;
    SavedWindow expected;
    std::string warning;  // a part of it; empty: none
  };
  // The four numbers stand or fall together: x of 10.5 or a missing height drops the whole
  // rectangle. A bad "fullscreen" or an unknown field costs only itself, so the rectangle stays. A
  // height of 99999999999, more than a 32-bit int holds, gets the same warning as a width of 0.
  // Unknown fields are named by their path, as in "window.maximised".
  const Case cases[] = {
      {R"({"window": {"x": 10, "y": 20, "width": 300, "height": 500, "fullscreen": true}})", {place, true}, ""},
      {R"({})", {}, ""},
      {"", {}, "not JSON"},
      {R"({"window": {"x": 10, "y": 20, "wid)", {}, "not JSON"},
      {"\x01\xff garbage", {}, "not JSON"},
      {R"([1, 2])", {}, "not a JSON object"},
      {R"({"window": 7})", {}, "\"window\" is not an object"},
      {R"({"window": {"x": "10", "y": 20, "width": 300, "height": 500}})", {}, "whole numbers"},
      {R"({"window": {"x": 10.5, "y": 20, "width": 300, "height": 500}})", {}, "whole numbers"},
      {R"({"window": {"x": 10, "y": 20, "width": 0, "height": 500}})", {}, "positive"},
      {R"({"window": {"x": 10, "y": 20, "width": 300, "height": 99999999999}})", {}, "positive"},
      {R"({"window": {"x": 10, "y": 20, "width": 300}})", {}, "whole numbers"},
      {R"({"window": {"x": 10, "y": 20, "width": 300, "height": 500, "fullscreen": "yes"}})",
       {place, false},
       "fullscreen"},
      {R"({"window": {"x": 10, "y": 20, "width": 300, "height": 500, "fullscreen": true}, "colour": "red"})",
       {place, true},
       "unknown field \"colour\""},
      {R"({"window": {"x": 10, "y": 20, "width": 300, "height": 500, "maximised": true}})",
       {place, false},
       "unknown field \"window.maximised\""},
  };
  for (const Case& c : cases) {
    // Parse takes the text directly, so these cases need no file.
    const Preferences::Loaded loaded = Preferences::Parse(c.text);
    EXPECT_EQ(loaded.preferences.window, c.expected) << c.text;
    // An empty part needs its own branch: find("") succeeds on any text, so the check below would
    // let an unwanted warning through.
    if (c.warning.empty())
      EXPECT_EQ(loaded.warning, "") << c.text;
    else
      EXPECT_NE(loaded.warning.find(c.warning), std::string::npos) << c.text << "\n" << loaded.warning;
  }
}

TEST_F(PreferencesFile, TheLanguageIsKeptAndAnUnknownOneFollowsTheLocaleWithAWarning) {
  Preferences preferences;
  preferences.language = platform::Language::English;
  const fs::path file = folder / Preferences::FileName;
  ASSERT_EQ(preferences.Save(file), "");
  EXPECT_EQ(Preferences::Load(file).preferences, preferences);
  // An absent language stays unset and is told apart from a chosen one.
  EXPECT_FALSE(Preferences::Parse(R"({"window": {"x": 1, "y": 2, "width": 3, "height": 4}})").preferences.language)
      << "absent: the locale decides";
  // "zh" gives Language::System as a set value, which is not the same as leaving the field out.
  EXPECT_EQ(Preferences::Parse(R"({"language": "zh"})").preferences.language, platform::Language::System);
  // An unknown code and a value of the wrong type end alike: the language stays unset and the
  // warning names the field.
  for (const char* bad : {R"({"language": "fr"})", R"({"language": 1})"}) {
    const Preferences::Loaded loaded = Preferences::Parse(bad);
    EXPECT_FALSE(loaded.preferences.language) << bad;
    EXPECT_NE(loaded.warning.find("\"language\""), std::string::npos) << loaded.warning;
  }
}

TEST_F(PreferencesFile, AFailedSaveLeavesTheOldFileAsItWas) {
  Preferences preferences;
  preferences.window = {WindowRect{1, 2, 300, 400}, false};
  const fs::path file = folder / Preferences::FileName;
  ASSERT_EQ(preferences.Save(file), "");
  // Kept as raw text, so the comparison at the end covers every character and not just what Load
  // understands.
  const std::string before = Read(file);
  // The temporary file's name is taken by a folder: the new text cannot be written.
  fs::create_directories(fs::path(file) += ".tmp");
  preferences.window.fullscreen = true;
  // The failure is reported through the returned message, and the file must not be touched before
  // the new text is fully written.
  EXPECT_NE(preferences.Save(file), "");
  EXPECT_EQ(Read(file), before);
}

}  // namespace
}  // namespace platform
