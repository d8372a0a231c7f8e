/*
 * Feeds broken designer data to the piece loader, one defect at a time, and checks that it is
 * refused with a line naming the place and the reason. Each row of the table edits a fresh copy of
 * the default data, which is then loaded into a new world. A separate test loads the unedited
 * data, so a refusal in the table can be put down to the edit, and then reads the game's own piece
 * settings.
 */
#include "pieces/PiecesData.h"

#include "platform/data/SettingsStore.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using pieces_test::Data;
using pieces_test::OreType;

// One defect and the line it must produce. The name becomes the end of the test's name, so it may
// hold only letters, digits and underscores and must differ from row to row.
struct BadData {
  const char* name;
  std::function<void(Data&)> change;
  const char* where;  // the start of the line: file and path
  const char* why;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const BadData& data, std::ostream* out) { *out << data.name; }

// The only row starts at level 1, which makes the type owned, so the entry that uses it is at
// fault only for its missing template.
const std::string kOwnedRows = R"("upgrades": [{"level": 1, "priceOfLevelUp": 1, "value": 100}])";

std::string Plain(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"}]})";
}

// The expected paths count positions in the default data: five templates take indexes 0 to 4, so
// the first one appended is /templates/5, and the piece controller is the seventh scene object,
// /objects/6. Reordering the defaults breaks these rows.
const BadData kBadData[] = {
    {"Cycle",
     [](Data& d) {
       // The text is pasted behind the last default template, hence the leading comma.
       d.templates +=
           "," + Data::PieceTemplate("A", true, R"("#B")", 1) + "," + Data::PieceTemplate("B", true, R"("#A")", 1);
       d.oreTypes = OreType(1, true, 100, "#A");
     },
     "assets/scene.json: /templates/", "leads back to this piece"},
    {"FragmentInsideItsOwnPiece",
     [](Data& d) {
       // Written by hand because PieceTemplate has no children. Piece is the first component here,
       // so the path says components/0, where PieceTemplate puts it at 3.
       d.templates += R"(,{"name": "Shell", "components": [{"type": "Piece", "isBreakable": true,
           "breakPieces": ["./Core"], "pieceSettings": "@PieceSettings"}],
           "children": [)" +
                      Data::PieceTemplate("Core", false, "", 0.5f) + "]}";
     },
     "assets/scene.json: /templates/5/components/0/breakPieces/0", "is part of this piece"},
    {"UnbreakableWithFragments",
     [](Data& d) { d.templates += "," + Data::PieceTemplate("Stone", false, R"("#Small")", 1); },
     "assets/scene.json: /templates/5/components/3/breakPieces", "does not break"},
    {"FragmentLargerThanItsPiece",
     [](Data& d) {
       // Sizes 1 and 3: the piece is smaller than its fragment, and the error names the fragment.
       d.templates += "," + Data::PieceTemplate("Pebble", true, R"("#Boulder")", 1) + "," +
                      Data::PieceTemplate("Boulder", false, "", 3);
       d.oreTypes = OreType(1, true, 100, "#Pebble");
     },
     "assets/scene.json: object #Boulder: Piece:", "larger than it"},
    {"TemplateSharedWithDifferentShares",
     [](Data& d) {
       // Half of a Pair is one Small, a share of 1/2, while in the ball a Small is 1/2 of 1/3, so
       // 1/6.
       d.templates += "," + Data::PieceTemplate("Pair", true, R"("#Small", "#Small")", 1);
       // Both trees need an ore type, or Small would be reached with one share only.
       d.oreTypes = OreType(1, true) + "," + OreType(2, false, 100, "#Pair");
     },
     "assets/scene.json: object #Small: Piece:", "different shares"},
    {"FragmentInTheScene",
     [](Data& d) {
       // Stray is a scene object, so Lure names it by the path "/Stray" and not by a "#" template
       // name.
       d.extraObjects = "," + Data::PieceTemplate("Stray", false, "", 0.5f);
       d.templates += "," + Data::PieceTemplate("Lure", true, R"("/Stray")", 1);
       d.oreTypes = OreType(1, true, 100, "#Lure");
     },
     "assets/scene.json: object #Lure: Piece:", "is not a template"},
    {"NoOreTypeOwnedFromTheStart", [](Data& d) { d.oreTypes = OreType(1, false); },
     "assets/scene.json: /objects/6/components/0/upgradeSettings", "owned from the start"},
    {"OreTypeWithoutTemplate", [](Data& d) { d.oreTypes = R"({"type": "PieceListItem", )" + kOwnedRows + "}"; },
     "assets/scene.json: /objects/6/components/0/upgradeSettings",
     "piecesUpgrades/0 (\"\") of \"UpgradeSettings\": no piece template"},
    {"TemplateWithoutPiece",
     [](Data& d) {
       // Rock has a collider and nothing else. The default ore type stays in place, so only the
       // rare type is wrong.
       d.templates += "," + Plain("Rock");
       d.rareTypes = pieces_test::RareType(7, 1, "#Rock");
     },
     "assets/scene.json: /objects/6/components/0/upgradeSettings",
     "rarePieceUpgrades/0 (\"Rare 7\") of \"UpgradeSettings\": its template \"Rock\" has no Piece"},
    {"UnknownMaterial", [](Data& d) { d.oreTypes = OreType(1, true, 100, "#Ball", "copper"); },
     "assets/scene.json: /objects/6/components/0/upgradeSettings", "no material \"copper\" in \"MaterialLibrary\""},
    {"NoTypeInTheSpawningWindow", [](Data& d) { d.maxPieceTypesSpawn = 0; },
     "assets/settings/PieceSettings.json: /maxPieceTypesSpawn", "at least 1"},
    {"DuplicateMaterialName", [](Data& d) { d.materials = R"([{"name": "iron"}, {"name": "iron"}])"; },
     "assets/settings/MaterialLibrary.json: /materials/1/name", "taken already"},
};

class PieceDataTest : public ::testing::TestWithParam<BadData> {};

TEST_P(PieceDataTest, IsRejectedAtLoadWithTheLineThatNamesIt) {
  testing_support::TestWorld world;
  Data data;
  GetParam().change(data);
  const std::vector<std::string> lines = pieces_test::Load(world.Engine(), data);
  // Both conditions must hold for the same line; further lines are allowed.
  EXPECT_THAT(lines, testing::Contains(
                         testing::AllOf(testing::StartsWith(GetParam().where), testing::HasSubstr(GetParam().why))))
      << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PieceDataTest, testing::ValuesIn(kBadData),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PieceDataGoodTest, TheSmallTreeAndTheGamesPieceSettingsLoad) {
  testing_support::TestWorld world;
  EXPECT_THAT(pieces_test::Load(world.Engine(), {}), testing::IsEmpty());

  // The game's own file.
  std::ifstream in(std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets/settings/PieceSettings.json");
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened leaves the text empty, and the test stops here instead of
  // failing later on a parse error.
  ASSERT_FALSE(text.str().empty());
  testing_support::TestWorld game;
  testing_support::AssetsFolder folder("piece-settings");
  folder.Write("settings/PieceSettings.json", text.str());
  folder.Write("scene.json", R"({"objects": []})");
  try {
    platform::DesignerData::Load(game.Engine(), pieces_test::MakeRegistry(), folder.Path(), "assets");
  } catch (const platform::DataError& e) {
    FAIL() << testing::PrintToString(e.Lines());
  }
  const auto& settings = platform::SettingsStore::Of(game.Engine()).Get<Game::Pieces::PieceSettings>();
  // These are the values in the shipped file, so tuning them there means changing them here too.
  EXPECT_EQ(settings.MaxPieceTypesSpawn(), 2);
  EXPECT_EQ(settings.PieceBreakThreshold(), 0.5f);
}

}  // namespace
