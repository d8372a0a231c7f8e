// The shipped glow settings load, and bad fade times are refused by name.
#include "transport/SmeltersSettings.h"

#include "platform/data/DataIssues.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Game::Smelters::SmeltersSettings;

// Returns the lines the loader reports, empty when all is well. The folder and registry go away on
// return, while the loaded settings stay in the caller's world, so that world must outlive any use
// of them.
std::vector<std::string> LoadSettings(testing_support::TestWorld& world, const std::string& json) {
  testing_support::AssetsFolder folder("smelters-settings");
  folder.Write("settings/SmeltersSettings.json", json);
  folder.Write("scene.json", R"({"objects": []})");
  platform::Registry registry;
  registry.AddSettings<SmeltersSettings>();
  return testing_support::LoadLines(world.Engine(), registry, folder.Path());
}

std::string ShippedFile() {
  // The macro must expand to a string literal, as it is joined to the path at compile time.
  std::ifstream in(OREWORKS_SOURCE_DIR "/assets/settings/SmeltersSettings.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SmeltersSettingsTest, TheShippedGlowComesUpFadesOutAndPulsesWithinTheVisibleRange) {
  testing_support::TestWorld world;
  ASSERT_THAT(LoadSettings(world, ShippedFile()), testing::IsEmpty());
  const auto& settings = platform::SettingsStore::Of(world.Engine()).Get<SmeltersSettings>();
  EXPECT_FLOAT_EQ(settings.StartGlowTime(), 0.3f);
  EXPECT_FLOAT_EQ(settings.EndGlowTime(), 0.5f);
  // A curve with a single key would be constant and could not pulse, so at least two are required
  // before sampling it.
  ASSERT_GE(settings.GlowCurve().Length(), 2u);
  for (float t = 0; t <= 1; t += 0.05f) {
    EXPECT_GT(settings.GlowCurve().Evaluate(t), 0.3f) << t;
    // The extra 0.01 leaves room for slight overshoot between keys.
    EXPECT_LE(settings.GlowCurve().Evaluate(t), 1.01f) << t;
  }
}

TEST(SmeltersSettingsTest, BadFadeTimesAreRefusedByName) {
  // One negative time, one value of the wrong type and one curve with a single entry.
  const struct {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"startGlowTime": -1})", "startGlowTime"},
      {R"({"endGlowTime": "slow"})", "endGlowTime"},
      {R"({"glowCurve": [[0, 1, 0]]})", "glowCurve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh world for each case keeps settings and reports from an earlier one out of the next.
    testing_support::TestWorld world;
    EXPECT_THAT(LoadSettings(world, c.json), testing::Contains(testing::HasSubstr(c.field)));
  }
}

}  // namespace
