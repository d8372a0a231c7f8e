// Press designer data: what the loader refuses, and the game's own press (its variants and
// template) playing on its own.
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "press/PressTestData.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Game::Press::PressController;
using Game::Press::PressManager;
using press_test::Upgrade;
using press_test::Variant;
using Settings::UI::Tabs::PressVariationsSettings;
using testing_support::AssetsFolder;
using testing_support::TestWorld;
using UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;

// A file that cannot be opened reads as an empty string; nothing is reported at this point.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's press files: in the assets folder, or beside these tests until they move there.
std::filesystem::path GameFile(const std::string& assetsPath) {
  // The fallback keeps only the file name, so "templates/Press.json" is looked up as
  // tests/press/data/Press.json. It is returned without a check that it exists.
  const std::filesystem::path inAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets" / assetsPath;
  if (std::filesystem::exists(inAssets)) return inAssets;
  return std::filesystem::path(OREWORKS_SOURCE_DIR) / "tests/press/data" / std::filesystem::path(assetsPath).filename();
}

// `scaler` is pasted right behind the controller, so a scaler that is given has to start with its
// own comma. The order matters to the expected messages too: the controller is components/0 and
// the scaler components/1.
std::string PressTemplate(const std::string& controller, const std::string& scaler = "") {
  return R"({"templates": [{"name": "Press", "components": [)" + controller + scaler + R"(], "children": [
      {"name": "Head", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"}]},
      {"name": "Anvil", "components": [{"type": "BoxCollider"}]}]}]})";
}
// A controller the loader accepts, for the cases whose mistake lies elsewhere. Its paths start at
// the press object.
constexpr const char* GoodController =
    R"({"type": "PressController", "pressParts": [{"part": "./Head", "moveTarget": "./Anvil", "moveDirection": "Down"}]})";

std::vector<std::string> LoadFolder(platform::Engine& engine, const std::string& settings,
                                    const std::string& templates) {
  // Returns the loader's error lines; an empty list means that the data was accepted.
  AssetsFolder folder("press-data");
  folder.Write("settings/Physics.json", ReadText(GameFile("settings/Physics.json")));
  folder.Write("settings/PressVariationsSettings.json", settings);
  std::filesystem::create_directories(folder.Path() / "templates");
  folder.Write("templates/Press.json", templates);
  // The scene itself has no objects, so the errors these tests look for come from the settings or
  // the template.
  folder.Write("scene.json", R"({"objects": []})");
  return press_test::Load(engine, folder);
}

TEST(PressDataTest, DataThePressCannotWorkWithIsRefusedWithItsFileAndPlace) {
  // Each expected line is the file, a path into its JSON with indexes counted from 0, and the
  // reason. These two prefixes hold the part that the cases share.
  const std::string settingsFile = "assets/settings/PressVariationsSettings.json: /pressVariations";
  const std::string templateFile = "assets/templates/Press.json: /templates/0/components/0/pressParts";
  // Used as the second variant behind a good one, so its error must carry index 1; that shows the
  // loader names the variant at fault and not just the first.
  Variant missingWidth;
  missingWidth.upgrades =
      Upgrade("PressSpeedUp", 1) + "," + Upgrade("PressSpeedDown", 2) + "," + Upgrade("PressStrength", 7);
  Variant twoStrengths;
  // The extra item is the fifth, index 4. The message also has to point back to the earlier
  // strength item at index 2.
  twoStrengths.upgrades = Variant{}.upgrades + "," + Upgrade("PressStrength", 8);
  Variant noKeys;
  noKeys.upCurve = "[]";
  Variant noShortestStroke;
  noShortestStroke.minTime = "0";
  Variant negativeShortestStroke;
  negativeShortestStroke.minTime = "-0.5";
  // Settings without a mistake, for the cases that break the template instead.
  const std::string good = press_test::VariationsSettingsJson({Variant{}});
  struct Case {
    const char* label;
    std::string settings;
    std::string templates;
    std::string line;
  };
  // Each case spoils either the settings or the template and leaves the other one good. In the
  // case of the scalable part without width both limits are 0, and the line looked for is the one
  // about max/xScale.
  const Case cases[] = {
      {"variant without a width upgrade", press_test::VariationsSettingsJson({Variant{}, missingWidth}),
       PressTemplate(GoodController), settingsFile + "/1/pressUpgrades: no item for PressWidth"},
      {"two strength upgrades", press_test::VariationsSettingsJson({twoStrengths}), PressTemplate(GoodController),
       settingsFile + "/0/pressUpgrades/4/upgradeType: PressStrength has an item already, at index 2"},
      {"curve without keys", press_test::VariationsSettingsJson({noKeys}), PressTemplate(GoodController),
       settingsFile + "/0/pressMoveUpCurve: must not be empty"},
      {"shortest stroke of 0", press_test::VariationsSettingsJson({noShortestStroke}), PressTemplate(GoodController),
       settingsFile + "/0/minPressMoveTime: must be a number of seconds above 0, got 0"},
      {"negative shortest stroke", press_test::VariationsSettingsJson({negativeShortestStroke}),
       PressTemplate(GoodController),
       settingsFile + "/0/minPressMoveTime: must be a number of seconds above 0, got -0.5"},
      {"no variants", press_test::VariationsSettingsJson({}), PressTemplate(GoodController),
       settingsFile + ": must not be empty"},
      {"no part moves", good,
       PressTemplate(R"({"type": "PressController", "pressParts": [{"part": "./Head", "moveDirection": "None"}]})"),
       templateFile + ": no part moves, so the press would never strike"},
      {"moving part without a target", good,
       PressTemplate(R"({"type": "PressController", "pressParts": [{"part": "./Head", "moveDirection": "Down"}]})"),
       templateFile + "/0/moveTarget: a part that moves Down needs a target"},
      {"unknown direction", good,
       PressTemplate(R"({"type": "PressController", "pressParts": [{"part": "./Head", "moveTarget": "./Anvil",
                        "moveDirection": "Sideways"}]})"),
       templateFile + "/0/moveDirection: unknown name \"Sideways\", expected one of Left, Up, Right, Down, None"},
      {"scalable part without width", good,
       PressTemplate(GoodController, R"(, {"type": "PressScaler", "pressVariationsSettings": "@PressVariationsSettings",
           "pressParts": [{"press": "./Head", "min": {"xScale": 0}, "max": {"xScale": 0}}]})"),
       "assets/templates/Press.json: /templates/0/components/1/pressParts/0/max/xScale: must be above 0, got 0"},
      {"crossed width limits", good,
       PressTemplate(GoodController, R"(, {"type": "PressScaler", "pressVariationsSettings": "@PressVariationsSettings",
           "pressParts": [{"press": "./Head", "min": {"xScale": 2}, "max": {"xScale": 1}}]})"),
       "assets/templates/Press.json: /templates/0/components/1/pressParts/0/min/xScale: 2 lies above max/xScale 1"},
  };
  for (const Case& c : cases) {
    TestWorld world;
    // Contains asks only that the expected line is among the errors, so a case still passes if the
    // loader has more to say about the same data.
    EXPECT_THAT(LoadFolder(world.Engine(), c.settings, c.templates), testing::Contains(c.line)) << c.label;
    EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u) << c.label << ": nothing is half-loaded";
  }
  // The good settings and template load without any error, so the refusals above are due to what
  // each case changed.
  TestWorld world;
  EXPECT_THAT(LoadFolder(world.Engine(), good, PressTemplate(GoodController)), testing::IsEmpty());
}

// The game's press under a world object at the origin, as on the first screen.
class GamePressTest : public ::testing::Test {
 protected:
  TestWorld world;
  // The strike subscription fills these three lists together: the same index in each belongs to
  // the same strike.
  std::vector<double> strikeTimes;
  std::vector<float> strikeForces;
  std::vector<float> strikeHeights;

  // Loads the game's own settings and template into a fresh world, finds the press the manager
  // made, and only then starts recording strikes. A failed ASSERT in here keeps gtest from running
  // the test body, so the tests use `head` without checking it again.
  void SetUp() override {
    AssetsFolder folder("press-game");
    folder.Write("settings/Physics.json", ReadText(GameFile("settings/Physics.json")));
    folder.Write("settings/PressVariationsSettings.json", ReadText(GameFile("settings/PressVariationsSettings.json")));
    std::filesystem::create_directories(folder.Path() / "templates");
    folder.Write("templates/Press.json", ReadText(GameFile("templates/Press.json")));
    // The game's press listens to the boosters; a stand-in announcer takes the tab's name.
    folder.Write("settings/BoostersSettings.json", R"({"type": "TestBoosters"})");
    folder.Write("scene.json", R"({"objects": [
        {"name": "Screen 1", "children": [{"name": "Press"}]},
        {"name": "Press Manager", "components": [{"type": "PressManager", "world": "/Screen 1/Press",
                                                  "pressVariationsSettings": "@PressVariationsSettings"}]}]})");
    ASSERT_THAT(press_test::Load(world.Engine(), folder), testing::IsEmpty());
    manager = world.Engine().GetScene().FindObjectOfType<PressManager>();
    ASSERT_NE(manager->CurrentPress(), nullptr);
    // Taken from the manager's current press, the one placed in the scene, since that is the copy
    // that moves.
    head = manager->CurrentPress()->Object().FindChild("Head");
    ASSERT_NE(head, nullptr);
    // Listens to the manager and not to the press, so these tests also cover the manager passing
    // strikes on.
    manager->PressCrush.Subscribe([this](float force) {
      strikeTimes.push_back(world.Engine().Time().Time());
      strikeForces.push_back(force);
      strikeHeights.push_back(head->GetTransform().Position().y);
    });
  }

  const PressVariationsSettings& Settings() {
    return platform::SettingsStore::Of(world.Engine()).Get<PressVariationsSettings>();
  }

  // Neither pointer owns anything; both lead into the world's scene and are set by SetUp.
  PressManager* manager = nullptr;
  platform::SceneObject* head = nullptr;
};

TEST_F(GamePressTest, TheEmptyPressStrikesTheAnvilAboutEveryTwoSecondsAtLevel0) {
  EXPECT_EQ(head->GetTransform().Position().y, 7.0f);
  float lowest = head->GetTransform().Position().y;
  // The condition also samples the head: it runs as the world advances, so `lowest` catches the
  // bottom of the stroke even when the strike is announced slightly above it.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        lowest = std::min(lowest, head->GetTransform().Position().y);
        return strikeTimes.size() == 4;
      },
      15));
  // Starts at 1 because each interval needs an earlier strike. An interval holds one up and one
  // down stroke.
  for (std::size_t i = 1; i < strikeTimes.size(); ++i) {
    EXPECT_GE(strikeTimes[i] - strikeTimes[i - 1], 1.5) << "strike " << i;
    EXPECT_LE(strikeTimes[i] - strikeTimes[i - 1], 2.5) << "strike " << i;
  }
  // The head's collider (0.9 high) comes to rest on the anvil's top at y -0.6; at the strike
  // the kinematic head may still be a physics step, one frame's travel at the stroke's final
  // speed (about 13 units a second), short of it.
  EXPECT_NEAR(lowest, -0.15f, 0.02f);
  // At about 13 units a second, a frame of 1/60 s is some 0.22 units of travel, hence the wide
  // tolerance of 0.25 here against 0.02 for the lowest point.
  for (float y : strikeHeights) EXPECT_NEAR(y, -0.15f, 0.25f);
  for (float force : strikeForces) EXPECT_FLOAT_EQ(force, 1.5f);
  EXPECT_EQ(head->GetTransform().LocalScale().x, 1) << "width at level 0";
}

TEST_F(GamePressTest, TheUpgradeTablesMakeThePressFasterStrongerAndWider) {
  const auto& variation = *Settings().CurrentPressVariation();
  const auto rows = [&](PressUpgradeType type) { return variation.GetUpgradeListItem(type)->Upgrades(); };
  // The values in these two tables are stroke times in seconds, so a faster press means falling
  // numbers. The last one may not go below the shortest stroke: the press would hold it at that
  // limit, and the level bought would change nothing.
  for (PressUpgradeType type : {PressUpgradeType::PressSpeedDown, PressUpgradeType::PressSpeedUp}) {
    const auto table = rows(type);
    ASSERT_GE(table.size(), 2u);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i].Value(), table[i - 1].Value());
    EXPECT_GE(table.back().Value(), variation.MinPressMoveTime());
  }
  const auto strength = rows(PressUpgradeType::PressStrength);
  // Strictly rising, so each level bought adds force.
  for (std::size_t i = 1; i < strength.size(); ++i) EXPECT_GT(strength[i].Value(), strength[i - 1].Value());
  const auto width = rows(PressUpgradeType::PressWidth);
  EXPECT_FLOAT_EQ(width.front().Value(), 1);
  EXPECT_LE(width.back().Value(), 1.25f) << "the head must still pass the funnel's throat";
  // One tab item for each of the four kinds of upgrade: up speed, down speed, strength and width.
  EXPECT_EQ(Settings().GetTabItems().size(), 4u);
}

TEST_F(GamePressTest, ABallInThePressureZoneIsSqueezedNotPassedThrough) {
  world.Step();
  platform::SceneObject& ball = world.Engine().CreateObject("Ball");
  // The layer is looked up by name in the loaded physics settings, so the ball collides as those
  // settings say.
  ball.SetLayer(platform::PhysicsWorld::Of(world.Engine()).GetLayers().IndexOf("Default Pieces"));
  ball.SetTag("Ball To Crush");
  // The ball is 0.9 high and the anvil's top is at y -0.6, so a centre at -0.6 + 0.45 = -0.15 lets
  // it lie on the anvil, a little to the right of the middle.
  ball.GetTransform().SetPosition({0.3f, -0.15f, 0});
  ball.AddComponent<platform::BoxCollider>().SetSize({0.9f, 0.9f, 1});
  ball.AddComponent<platform::PhysicsBody>();

  const auto* zone = manager->CurrentPress()->Object().FindChild("Anvil")->FindChild("Pressure Zone");
  ASSERT_NE(zone, nullptr);
  const auto* zoneBox = zone->GetComponent<platform::BoxCollider>();
  // Tests a point against the zone's bounds in x and y only, edges included; z plays no part.
  const auto inZone = [&](platform::Vector3 p) {
    const platform::Vector3 c = zoneBox->BoundsCenter();
    const platform::Vector3 e = zoneBox->BoundsExtents();
    return std::abs(p.x - c.x) <= e.x && std::abs(p.y - c.y) <= e.y;
  };
  EXPECT_TRUE(inZone(ball.GetTransform().Position())) << "a ball lying on the anvil is in the zone";
  EXPECT_TRUE(zone->CompareTag("Pressure Zone"));

  bool squeezed = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // Gathered over the whole run because the strike clears the flag, and the run ends with
        // the strike.
        squeezed = squeezed || manager->CurrentPress()->BeginToCrush();
        return !strikeTimes.empty();
      },
      5));
  EXPECT_TRUE(squeezed);
  // Stopped short: at least 0.4 above its resting place on the anvil.
  EXPECT_GE(strikeHeights[0], -0.15f + 0.4f - 0.02f);
  // The ball's top is at -0.15 + 0.45 = 0.3 and the head reaches 0.45 below its centre, so they
  // first touch with the head at y 0.75. A strike below that means the head went on pressing after
  // the touch.
  EXPECT_LT(strikeHeights[0], 0.75f) << "below where it first touched the ball";
  EXPECT_GT(ball.GetTransform().Position().y, -0.6f) << "the ball stays above the anvil";
}

}  // namespace
