// The tubes as designer data: the settings asset and the graph read from files, and the shapes
// of graph that can never work refused with a line naming the place.
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/CollisionEvent.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"
#include "transport/PositionInheritor.h"
#include "transport/TubeConnector.h"
#include "transport/TubeController.h"
#include "transport/TubeNode.h"
#include "transport/TubeSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::AssetsFolder;

// The types that the files written by Load refer to: the two settings assets, the records nested
// in the upgrades asset, and the components that a scene names in its "type" fields. A scene that
// uses a further component needs it registered here too.
platform::Registry TubeRegistry() {
  platform::Registry registry;
  registry.AddSettings<Game::Tube::TubeSettings>();
  registry.AddSettings<Settings::UI::Tabs::UpgradeSettings>();
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::PieceListItem>();
  registry.AddComponent<platform::SpriteRenderer>();
  registry.AddComponent<Game::CollisionEvent>();
  registry.AddComponent<Game::Tube::TubeNode>();
  registry.AddComponent<Game::Tube::TubeController>();
  registry.AddComponent<Game::Tube::TubeConnector>();
  registry.AddComponent<Game::Tube::PositionInheritor>();
  return registry;
}

// A small upgrades asset for the controller's reference. SmeltersUnlock is the one entry with two
// levels, going from value 0 at level 0 to value 1 at level 1; the others have just their starting
// level.
constexpr const char* Upgrades = R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
    {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0},
                                                   {"level": 1, "priceOfLevelUp": 0, "value": 1}]}],
    "piecesUpgrades": []})";

// Entrance -> Gate -> Last, plus `extra` objects; `gateNext` is the gate's list of next nodes.
std::string Scene(const std::string& gateNext, const std::string& extra = "") {
  // Both arguments are pasted in as raw JSON. gateNext must be a whole array, such as ["/Last"],
  // and extra must begin with a comma because it follows the last object of the list. References
  // like "/Gate" may point to an object that comes later, as the entrance's does.
  return R"({"objects": [
    {"name": "Trigger", "components": [{"type": "CollisionEvent"}]},
    {"name": "Entrance", "components": [{"type": "TubeNode", "tubeSettings": "@TubeSettings",
                                         "nextNodes": ["/Gate"]}]},
    {"name": "Gate", "components": [{"type": "TubeNode", "tubeSettings": "@TubeSettings",
                                     "isRestrictedByType": true, "allowedPieceTypeIDs": [1, 2],
                                     "nextNodes": )" +
         gateNext + R"(}]},
    {"name": "Last", "components": [{"type": "TubeNode", "tubeSettings": "@TubeSettings",
                                     "soundType": "OreFallToSmelters2"}]},
    {"name": "Tubes", "components": [{"type": "TubeController", "allNodes": ["/Entrance", "/Gate", "/Last"],
        "tubeEnter": "/Entrance", "enterTubeTrigger": "/Trigger", "upgradeSettings": "@UpgradeSettings"}]})" +
         extra + "]}";
}

// Writes a complete assets folder, loads it into the given world and returns the lines the loader
// reported; an empty result means that everything was accepted. The loaded objects stay in the
// world for the caller to look at.
std::vector<std::string> Load(testing_support::TestWorld& world, const std::string& scene,
                              const std::string& tubeSettings = R"({"bufferSize": 4, "piecesSpeedInTube": 3})") {
  AssetsFolder folder;
  // The file name is what the scene's "@TubeSettings" refers to, so the two have to change
  // together. The same goes for UpgradeSettings.
  folder.Write("settings/TubeSettings.json", tubeSettings);
  folder.Write("settings/UpgradeSettings.json", Upgrades);
  folder.Write("scene.json", scene);
  return testing_support::LoadLines(world.Engine(), TubeRegistry(), folder.Path());
}

TEST(TubeDataTest, TheGraphAndItsSettingsLoadFromTheirFiles) {
  testing_support::TestWorld world;
  // An assertion rather than an expectation, since the checks below read settings and objects that
  // exist only after a successful load.
  ASSERT_THAT(Load(world, Scene(R"(["/Last"])")), testing::IsEmpty());
  const auto& settings = platform::SettingsStore::Of(world.Engine()).Get<Game::Tube::TubeSettings>();
  EXPECT_EQ(settings.BufferSize(), 4);
  EXPECT_FLOAT_EQ(settings.PiecesSpeedInTube(), 3);
  platform::SceneObject* gateObject = world.Engine().GetScene().Find("Gate");
  ASSERT_NE(gateObject, nullptr);
  const auto* gate = gateObject->GetComponent<Game::Tube::TubeNode>();
  // The gate's list in the scene is [1, 2], so type 2 passes and type 3 is turned away.
  EXPECT_TRUE(gate->Admits(2));
  EXPECT_FALSE(gate->Admits(3));
  // The size is asserted first because the next line indexes the list. The node found there has no
  // next nodes in its file, which is what makes it a last one.
  ASSERT_EQ(gate->NextNodes().size(), 1u);
  EXPECT_TRUE(gate->NextNodes()[0]->IsLast());
}

TEST(TubeDataTest, GraphsThatCanNeverWorkAndBadSettingsAreRefused) {
  // "what" labels a failing case in the output, and "line" is a fragment of the message expected
  // from the loader.
  struct Case {
    const char* what;
    std::string scene;
    std::string settings;
    std::string line;
  };
  const std::string good = R"({"bufferSize": 4, "piecesSpeedInTube": 3})";
  // Each case spoils one thing and keeps the rest valid. The graph cases are Gate to Gate,
  // Entrance to Gate and back to Entrance, and P following Q while Q follows P; a node leading to
  // itself has a message of its own, apart from the longer cycle. The last two cases keep the good
  // graph and set one number to 0, which is already refused.
  const std::vector<Case> cases{
      {"a node leading to itself", Scene(R"(["/Gate"])"), good, "a node may not lead to itself"},
      {"a cycle", Scene(R"(["/Entrance"])"), good, "the tube graph has a cycle"},
      {"an inheritor following itself round a chain", Scene(R"(["/Last"])", R"(,
         {"name": "P", "components": [{"type": "PositionInheritor", "target": "/Q"}]},
         {"name": "Q", "components": [{"type": "PositionInheritor", "target": "/P"}]})"),
       good, "would never settle"},
      {"an empty buffer", Scene(R"(["/Last"])"), R"({"bufferSize": 0, "piecesSpeedInTube": 3})",
       "a buffer must hold at least one piece"},
      {"pieces standing still", Scene(R"(["/Last"])"), R"({"bufferSize": 4, "piecesSpeedInTube": 0})",
       "pieces need a positive speed"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so that nothing a refused load leaves behind can reach the next
    // one.
    testing_support::TestWorld world;
    // One matching line is enough: the loader may report others too, and the rest of the matching
    // line is not compared.
    EXPECT_THAT(Load(world, c.scene, c.settings), testing::Contains(testing::HasSubstr(c.line))) << c.what;
  }
}

}  // namespace
