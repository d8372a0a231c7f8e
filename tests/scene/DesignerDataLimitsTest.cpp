// The game's own assets with one value made nonsense: the load names the file and the JSON
// pointer of the value and loads nothing, and the program stops with exit code 2 instead of
// running, or aborting inside the physics, on it.
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/SettingsStore.h"
#include "scene/GameScene.h"
#include "support/AssetsFolder.h"
#include "support/ProgramProcess.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::AssetsFolder;

const fs::path kAssets = fs::path(OREWORKS_SOURCE_DIR) / "assets";

// A copy of the game's assets with the value at pointer of one file replaced by valueJson.
class MutatedAssets {
 public:
  MutatedAssets(const std::string& file, const std::string& pointer, const std::string& valueJson) : folder("limits") {
    fs::copy(kAssets, folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string text = testing_support::ReadFile(folder.Path() / file);
    platform::Json document = platform::Json::parse(text, nullptr, true, true);
    const platform::Json::json_pointer at(pointer);
    // A mutation of a value the file does not hold would test nothing.
    if (!document.contains(at) && !document.contains(at.parent_pointer()))
      throw std::runtime_error(file + " has nothing at " + pointer);
    document[at] = platform::Json::parse(valueJson);
    folder.Write(file, document.dump(1));
  }
  const fs::path& Path() const { return folder.Path(); }

  // The load's problem lines; none when it loaded.
  std::vector<std::string> LoadLines() const {
    testing_support::TestWorld world;
    try {
      scene::GameScene::Load(world.Engine(), folder.Path());
    } catch (const platform::DataError& e) {
      EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u) << "nothing is half-loaded";
      EXPECT_TRUE(platform::SettingsStore::Of(world.Engine()).Empty());
      return e.Lines();
    }
    return {};
  }

 private:
  AssetsFolder folder;
};

struct LimitCase {
  const char* label;
  const char* file;
  const char* pointer;  // what is replaced
  const char* value;
  const char* at;       // the pointer of the problem, at or below what was replaced
  const char* message;  // the start of the line's message
};

constexpr const char* kPressParts = "/templates/0/components/0/pressParts";

const LimitCase kLimits[] = {
    {"enormous press head", "templates/Press.json", "/templates/0/children/0/components/1/size", "[1e30, 0.9, 1]",
     "/templates/0/children/0/components/1/size/0", "must be positive and at most 1000, got 1e+30"},
    {"flat anvil", "templates/Press.json", "/templates/0/children/1/components/1/size/1", "0",
     "/templates/0/children/1/components/1/size/1", "must be positive and at most 1000, got 0"},
    {"negative collider size", "scene.json", "/objects/2/children/3/children/2/components/0/size/0", "-2",
     "/objects/2/children/3/children/2/components/0/size/0", "must be positive and at most 1000, got -2"},
    {"weightless head", "templates/Press.json", "/templates/0/children/0/components/4/mass", "0",
     "/templates/0/children/0/components/4/mass", "must be positive and at most 1000000, got 0"},
    {"friction beyond reason", "templates/Press.json", "/templates/0/children/0/components/1/material",
     R"({"friction": 1e30})", "/templates/0/children/0/components/1/material/friction",
     "must be between 0 and 100, got 1e+30"},
    {"1e39 into a float", "settings/PressVariationsSettings.json", "/pressVariations/0/minPressMoveTime", "1e39",
     "/pressVariations/0/minPressMoveTime", "1e+39 is out of range"},
    {"1e39 into a vector", "templates/Press.json", "/templates/0/children/1/position", "[0, 1e39, 0]",
     "/templates/0/children/1/position/1", "1e+39 is out of range"},
    {"no press parts", "templates/Press.json", kPressParts, "[]", kPressParts, "must not be empty"},
    {"press part that is the camera", "templates/Press.json", "/templates/0/components/0/pressParts/0/part",
     R"("/Main Camera")", "/templates/0/components/0/pressParts/0/part",
     "\"Main Camera\" carries no BoxCollider, in itself or below"},
    {"press target that is the camera", "templates/Press.json", "/templates/0/components/0/pressParts/0/moveTarget",
     R"("/Main Camera")", "/templates/0/components/0/pressParts/0/moveTarget",
     "\"Main Camera\" carries no BoxCollider, in itself or below"},
    {"negative upgrade value", "settings/UpgradeSettings.json", "/allUpgrades/0/upgrades/1/value", "-5",
     "/allUpgrades/0/upgrades/1/value", "must be at least 0, got -5"},
    {"negative flash time", "scene.json", "/objects/2/children/1/components/1/flashAppearTime", "-1",
     "/objects/2/children/1/components/1/flashAppearTime", "must be at least 0, got -1"},
};

TEST(DesignerDataLimits, ANonsenseValueOfTheGamesAssetsIsRefusedAtItsPointer) {
  for (const LimitCase& c : kLimits) {
    SCOPED_TRACE(c.label);
    const MutatedAssets assets(c.file, c.pointer, c.value);
    const std::string line = (assets.Path() / c.file).generic_string() + ": " + c.at + ": " + c.message;
    EXPECT_THAT(assets.LoadLines(), testing::Contains(testing::StartsWith(line)));
  }
}

// The program itself: exit code 2 with the line, where the physics used to abort the process.
TEST(DesignerDataLimits, TheProgramStopsWithExitTwoOnAnEnormousCollider) {
  const MutatedAssets assets("templates/Press.json", "/templates/0/children/0/components/1/size", "[1e30, 0.9, 1]");
  AssetsFolder home("limits-home");
  testing_support::ProgramProcess program(
      home.Path(),
      {"--headless", "--seconds", "2", "--assets", assets.Path().string(), "--data-dir", (home.Path() / "d").string()},
      "run");
  EXPECT_EQ(program.Wait(), 2);
  EXPECT_THAT(program.Stderr(), testing::HasSubstr("templates/Press.json: /templates/0/children/0/components/1/size/0: "
                                                   "must be positive and at most 1000, got 1e+30"));
}

}  // namespace
