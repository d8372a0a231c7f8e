/*
 * Builds the assets of the piece tests as text, loads them and gives tests a fixture to drive the
 * result. A test changes fields of Data, WriteTo pastes them into JSON files, and Load reads these
 * with the registry made here, checks the templates and returns error lines instead of throwing
 * DataError. The fixture then finds objects by the names written in the scene file, so names and
 * lookups must change together. Pressure and strikes are raised as events, so tests using them
 * need no moving press and no physical contact.
 */
#pragma once

// Designer data for the piece tests: a small scene (press, funnel, spawn points, money manager,
// bonus view, piece controller) and a ball template tree of two halves of three smallest
// pieces each, loaded from a temporary assets folder the way the game loads its own.

#include "core/MoneyManager.h"
#include "pieces/BordersController.h"
#include "pieces/FunnelController.h"
#include "pieces/Piece.h"
#include "pieces/PieceSettings.h"
#include "pieces/PiecesController.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DataIssues.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "press/PressManager.h"
#include "progression/PieceListItem.h"
#include "progression/RarePieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/CollisionEvent.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/IncomeFactorDoubles.h"

#include <string>
#include <vector>

namespace pieces_test {

// The press manager as the pieces see it: the source of strikes, and a position. Its own
// machinery stays asleep.
class TestPress : public Game::Press::PressManager {
 public:
  // The type name the scene file uses for the Press object; the two must match.
  static constexpr std::string_view TypeName = "TestPress";
  // No fields, so the scene entry needs nothing but its type.
  static auto Fields() { return std::tuple{}; }
  void Validate(platform::DataIssues&) const {}
  // These empty overrides replace the base's frame methods. If the base gains another one that
  // must not run here, it needs an override too.
  void Awake() override {}
  void OnEnable() override {}
  void Start() override {}
  void Update() override {}
  void LateUpdate() override {}
  void FixedUpdate() override {}
  void OnDisable() override {}
};

// A type named in the test's files must be registered here before it can load. The fakes for the
// bonus view and the boosters stand where the game has its own.
inline platform::Registry MakeRegistry() {
  platform::Registry registry;
  registry.AddComponent<platform::PhysicsBody>();
  registry.AddComponent<platform::BoxCollider>();
  registry.AddComponent<platform::MeshRenderer>();
  registry.AddComponent<Game::CollisionEvent>();
  registry.AddComponent<Game::MoneyManager>();
  // Derives from PressManager, so the controller's reference to "/Press" and lookups by the base
  // type both find it.
  registry.AddComponent<TestPress>();
  registry.AddComponent<Game::Pieces::Piece>();
  registry.AddComponent<Game::Pieces::PiecesController>();
  registry.AddComponent<Game::Pieces::FunnelController>();
  registry.AddComponent<Game::Pieces::BordersController>();
  registry.AddComponent<testing_support::FakeBonusView>();
  registry.AddSettings<Settings::UI::Tabs::UpgradeSettings>();
  registry.AddSettings<Game::Pieces::PieceSettings>();
  registry.AddSettings<platform::MaterialLibrary>();
  registry.AddSettings<testing_support::FakeBoosters>();
  // Records are the entries of the lists in UpgradeSettings, not components of scene objects.
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::PieceListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::RarePieceListItem>();
  return registry;
}

// An ore type owned from the start (rows from level 1) or locked (rows from level 0), worth
// `value` a piece.
inline std::string OreType(int id, bool owned, float value = 100, const std::string& piece = "#Ball",
                           const std::string& material = "iron") {
  // OreType(2, false) has rows at level 0, worth 100, and level 5, worth 500; owned, the first row
  // is at level 1. Level 5 is the last and so means fully upgraded.
  const int first = owned ? 1 : 0;
  // The arguments are pasted in as they are, so they must not hold quotes or backslashes.
  return R"({"type": "PieceListItem", "upgradeName": "Ore )" + std::to_string(id) + R"(", "Index": )" +
         std::to_string(id) + R"(, "piece": ")" + piece + R"(", "pieceMaterial": ")" + material +
         R"(", "upgrades": [{"level": )" + std::to_string(first) + R"(, "priceOfLevelUp": 10, "value": )" +
         std::to_string(value) + R"(}, {"level": 5, "priceOfLevelUp": 0, "value": )" + std::to_string(value * 5) +
         "}]}";
}

// A rare type with a fixed chance in percent at every level.
inline std::string RareType(int id, float chance, const std::string& piece = "#Gem") {
  // The id serves as index and as key index, so two rare types in one test need different ids. The
  // single row leaves nothing to buy, which keeps the chance fixed.
  return R"({"type": "RarePieceListItem", "upgradeName": "Rare )" + std::to_string(id) + R"(", "Index": )" +
         std::to_string(id) + R"(, "prefsKeyIndex": )" + std::to_string(id) + R"(, "piece": ")" + piece +
         R"(", "pieceCost": 500, "pieceHealthMultiplier": 2, "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": )" +
         std::to_string(chance) + "}]}";
}

// Both rows carry the same value, so buying this upgrade changes nothing in a test.
inline std::string Row(float value) {
  return R"("upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": )" + std::to_string(value) +
         R"(}, {"level": 1, "priceOfLevelUp": 0, "value": )" + std::to_string(value) + "}]";
}

// The default values must load without an error, since tests change single fields and put the
// outcome down to that. The text fields are pasted into JSON unchecked, which lets a test write
// broken data on purpose.
struct Data {
  std::string oreTypes = OreType(1, true);
  // Empty means no rare types: it lands between the brackets of the list.
  std::string rareTypes;
  float spawnInterval = 3;
  float gravity = 0;  // pieces stay where they are put
  int maxPieceTypesSpawn = 2;
  float threshold = 0.5f;
  // "iron" must stay, as OreType asks for it by default.
  std::string materials = R"([{"name": "iron", "color": "#808080"}, {"name": "gold", "color": "#ffcc00"}])";
  // The piece templates; "#Ball" of two "#Half" of three "#Small", and the rare "#Gem".
  std::string templates = DefaultTemplates();
  std::string controllerExtra;  // more fields of the controller
  std::string extraObjects;     // more scene objects, each with a leading comma
  // Side of the square trigger on the left of the funnel. At 6 it spans x from -53 to -47, far
  // from the spawn points.
  float leftTriggerSize = 6;

  // breakPieces is the inside of a JSON list, with the quotes, such as "#Half", "#Half"; empty
  // means no fragments.
  static std::string PieceTemplate(const std::string& name, bool breakable, const std::string& breakPieces,
                                   float size) {
    // The size goes to the collider only; the drawn square stays 1 by 1.
    const std::string s = std::to_string(size);
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "PhysicsBody"},
        {"type": "BoxCollider", "size": [)" +
           s + ", " + s + R"(, 1]},
        {"type": "MeshRenderer", "material": {"name": "plain", "color": "#ffffff"},
         "polygons": [{"points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}]},
        {"type": "Piece", "isBreakable": )" +
           (breakable ? "true" : "false") + R"(, "breakPieces": [)" + breakPieces +
           R"(], "pieceSettings": "@PieceSettings"}]})";
  }
  // The sizes fall from 2 to 1.5 to 0.5 because a fragment larger than its piece is refused. The
  // order counts as well: tests name templates by index, and one appended by a test becomes number
  // 5.
  static std::string DefaultTemplates() {
    return PieceTemplate("Ball", true, R"("#Half", "#Half")", 2) + "," +
           PieceTemplate("Half", true, R"("#Small", "#Small", "#Small")", 1.5f) + "," +
           PieceTemplate("Small", false, "", 0.5f) + "," + PieceTemplate("Gem", false, "", 1) + "," +
           PieceTemplate("Lone", true, "", 1);
  }

  // Writes each file under the name other files refer to with "@", so "@TestBoosters" needs
  // settings/TestBoosters.json.
  void WriteTo(testing_support::AssetsFolder& folder) const {
    folder.Write("settings/UpgradeSettings.json",
                 R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
                    {"upgradeType": "OfflineIncome", )" +
                     Row(1) + R"(},
                    {"upgradeType": "PieceSpawnInterval", )" +
                     Row(spawnInterval) + R"(},
                    {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": )" +
                     std::to_string(gravity) + R"(}, {"level": 1, "priceOfLevelUp": 0, "value": 12}]},
                    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 5, "value": 0},
                                                                  {"level": 1, "priceOfLevelUp": 0, "value": 1}]}],
                    "piecesUpgrades": [)" +
                     oreTypes + R"(], "rarePieceUpgrades": [)" + rareTypes + "]}");
    // onPieceCreateForce has a positive y, so new fragments are pushed upwards as well as
    // sideways.
    folder.Write("settings/PieceSettings.json", R"({"onPieceCreateForce": [30, 20], "maxPieceTypesSpawn": )" +
                                                    std::to_string(maxPieceTypesSpawn) +
                                                    R"(, "pieceBreakThreshold": )" + std::to_string(threshold) +
                                                    R"(, "defaultPieceMaterial": {"friction": 0.4},
                                                    "smallestPieceMaterial": {"friction": 0.9, "bounciness": 0.1}})");
    folder.Write("settings/MaterialLibrary.json", R"({"materials": )" + materials + "}");
    folder.Write("settings/TestBoosters.json", "{}");
    // Pieces must stay the seventh object, as expected error paths say /objects/6; extraObjects
    // therefore go behind it. The press at x = 1 lies between the spawn points at -2 and 2, which
    // lets tests tell the two sides apart.
    folder.Write("scene.json", R"({"objects": [
        {"name": "Press", "position": [1, 0, 0], "components": [{"type": "TestPress"}]},
        {"name": "Funnel", "components": [{"type": "FunnelController", "leftTrigger": "./Left", "rightTrigger": "./Right"}],
         "children": [{"name": "Left", "position": [-50, 50, 0], "components": [{"type": "BoxCollider", "size": [)" +
                                   std::to_string(leftTriggerSize) + ", " + std::to_string(leftTriggerSize) +
                                   R"(, 1]}]},
                      {"name": "Right", "position": [50, 50, 0], "components": [{"type": "BoxCollider"}]}]},
        {"name": "Spawn Left", "position": [-2, 10, 0]},
        {"name": "Spawn Right", "position": [2, 10, 0]},
        {"name": "Money", "components": [{"type": "MoneyManager", "boostersSettings": "@TestBoosters", "bonusView": "/Bonus"}]},
        {"name": "Bonus", "components": [{"type": "TestBonusView"}]},
        {"name": "Pieces", "components": [{"type": "PiecesController", "pressManager": "/Press",
          "funnelController": "/Funnel", "bonusView": "/Bonus", "moneyManager": "/Money",
          "leftSpawnPosition": "/Spawn Left", "rightSpawnPosition": "/Spawn Right",
          "pieceSettings": "@PieceSettings", "upgradeSettings": "@UpgradeSettings",
          "boostersSettings": "@TestBoosters", "materialLibrary": "@MaterialLibrary")" +
                                   controllerExtra + R"(}]})" + extraObjects + R"(],
      "templates": [)" + templates +
                                   "]}");
  }
};

// Loads the data into the engine; the lines of the DataError, none when it loaded.
inline std::vector<std::string> Load(platform::Engine& engine, const Data& data) {
  // Stays in scope to the end of the function, through both loading and the template check.
  testing_support::AssetsFolder folder("pieces");
  data.WriteTo(folder);
  std::vector<std::string> lines = testing_support::LoadLines(engine, MakeRegistry(), folder.Path());
  // The template check runs only on data that loaded, so errors of the two stages never mix in one
  // result.
  if (!lines.empty()) return lines;
  try {
    // The file name is passed in so that these lines start like the loader's own and tests can
    // match both the same way.
    Game::Pieces::PiecesController::CheckTemplates(engine, "assets/scene.json");
  } catch (const platform::DataError& e) {
    return e.Lines();
  }
  return {};
}

}  // namespace pieces_test

#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pieces_test {

// A loaded piece scene and ways to reach into it.
class PiecesFixture : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so each one starts with its own world.
  testing_support::TestWorld world;

  // ASSERT leaves only this helper: on a load error the failure is recorded and the calling test
  // goes on.
  void LoadScene(const Data& data = {}) { ASSERT_THAT(Load(world.Engine(), data), testing::IsEmpty()); }

  // The name must exist in the scene, as the result of the search is dereferenced.
  platform::SceneObject& SceneObject(std::string_view name) { return *world.Engine().GetScene().Find(name); }
  Game::Pieces::PiecesController& Controller() {
    return *SceneObject("Pieces").GetComponent<Game::Pieces::PiecesController>();
  }
  Game::Press::PressManager& Press() { return *SceneObject("Press").GetComponent<Game::Press::PressManager>(); }
  // Gives the template itself, not a piece in play; live copies come from Live or FirstBall.
  Game::Pieces::Piece& Template(std::string_view name) {
    return *world.Engine().Templates().Find(name)->GetComponent<Game::Pieces::Piece>();
  }
  // The live pieces copied from that template.
  std::vector<Game::Pieces::Piece*> Live(std::string_view name) {
    std::vector<Game::Pieces::Piece*> result;
    // Copies keep their template's name, which is what is compared here. Handles whose piece is
    // gone are skipped.
    for (const auto& handle : Controller().CurrentActivePieces())
      if (handle.Get() && handle->Object().Name() == name) result.push_back(handle.Get());
    return result;
  }
  // The first ball, spawned in the first frame.
  Game::Pieces::Piece& FirstBall() {
    // Call this once, right after LoadScene: it runs a frame and expects exactly one ball, so a
    // later call would fail as soon as more have spawned.
    world.Step();
    EXPECT_EQ(Controller().CurrentActivePieces().size(), 1u);
    return *Controller().CurrentActivePieces().at(0).Get();
  }
  // Raises the event with true, for entering, in place of a real crossing of the zone. The
  // controller then lists the piece as under pressure.
  static void Enter(Game::Pieces::Piece& piece) { piece.CrossedPressureZone.Raise(piece, true); }
  // The force is taken off the health of the pieces that have entered: 60 leaves 40 of 100. With
  // none entered it does nothing.
  void Strike(float force) { Press().PressCrush.Raise(force); }
};

}  // namespace pieces_test
