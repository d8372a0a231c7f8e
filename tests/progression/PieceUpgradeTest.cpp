/*
 * Loads upgrade and smelter tabs from JSON files into an engine, or reads single items from text,
 * and checks how ore, rare ore, press and smelter items behave. Stored levels live in GameData
 * under each item's key; an item looks its level up in its own table to get price and value.
 * Buying takes the money, raises the stored level and thereby decides which other items are shown.
 * Faulty data is run through the same loading path and must yield the exact error line and leave
 * the settings store empty.
 */
#include "core/GameData.h"
#include "progression/ButtonsSettings.h"
#include "progression/PieceListItem.h"
#include "progression/PressTypeListItem.h"
#include "progression/ProgressionData.h"
#include "progression/RarePieceListItem.h"
#include "progression/SmelterTypeListItem.h"
#include "progression/SmelterUpgrades.h"
#include "progression/UpgradeSettings.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using progression_test::AssetsFolder;
using progression_test::Read;
using Settings::UI::Tabs::ButtonsSettings;
using Settings::UI::Tabs::SmelterUpgrades;
using Settings::UI::Tabs::UpgradeSettings;
using testing_support::TestWorld;
using UI::ListItems::Upgrade;
using UI::ListItems::Upgrades::Piece::PieceListItem;
using UI::ListItems::Upgrades::Piece::RarePieceListItem;
using UI::ListItems::Upgrades::Piece::Press::PressTypeListItem;
using UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;
using UI::ListItems::Upgrades::Piece::Smelter::SmelterTypeListItem;
using UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType;

// Holds both tabs and the item classes that can stand in their lists. The "type" member of an ore
// entry names the class to create, so a class used in the JSON here has to be registered.
platform::Registry PieceRegistry() {
  platform::Registry registry;
  registry.AddSettings<UpgradeSettings>();
  registry.AddSettings<SmelterUpgrades>();
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  registry.AddRecord<PieceListItem>();
  registry.AddRecord<RarePieceListItem>();
  return registry;
}

// Returns the error lines of the load, so an empty result means that the folder loaded.
std::vector<std::string> LoadAll(platform::Engine& engine, const AssetsFolder& folder) {
  return testing_support::LoadLines(engine, PieceRegistry(), folder.Path());
}

// The first ore type is owned from the start (rows from 1), later ones start locked at 0.
constexpr const char* kOwnedOre = R"({"type": "PieceListItem", "upgradeName": "Iron", "Index": 4, "moneyType": "Gem",
    "pieceMaterial": "iron", "prefsKeyIndex": 7,
    "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 2}, {"level": 3, "priceOfLevelUp": 30, "value": 6}]})";
// Level 0 is the locked state, and its price of 20 is what the first purchase costs. Level 1 has
// no row and lies halfway between its neighbours.
constexpr const char* kLockedOre = R"({"type": "PieceListItem",
    "upgrades": [{"level": 0, "priceOfLevelUp": 20, "value": 5}, {"level": 2, "priceOfLevelUp": 40, "value": 9}]})";

// Cost and health come in as text and are pasted unchanged, which lets the cases with bad data
// pass "-1" or "0". The table gives no row for level 1: halfway between the rows it costs 50 and
// has the value 2.
std::string RareOre(int index, const std::string& cost = "500", const std::string& health = "3") {
  return R"({"type": "RarePieceListItem", "prefsKeyIndex": )" + std::to_string(index) + R"(, "pieceCost": )" + cost +
         R"(, "pieceHealthMultiplier": )" + health +
         R"(, "upgrades": [{"level": 0, "priceOfLevelUp": 100, "value": 0}, {"level": 2, "priceOfLevelUp": 0, "value": 4}]})";
}

// Builds a tab with one entry for each of four general upgrades, all sharing a one-row table.
// `pieces` and `rare` are pasted between array brackets, so several items must be joined with
// commas by the caller; without `rare` that list is empty.
std::string UpgradeSettingsJson(const std::string& pieces, const std::string& rare = "") {
  const std::string row = R"("upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}])";
  return R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
      {"upgradeType": "OfflineIncome", )" +
         row + R"(}, {"upgradeType": "PieceSpawnInterval", )" + row + R"(}, {"upgradeType": "Gravity", )" + row +
         R"(}, {"upgradeType": "SmeltersUnlock", )" + row + R"(}],
      "piecesUpgrades": [)" +
         pieces + R"(], "rarePieceUpgrades": [)" + rare + "]}";
}

class PieceUpgradeTest : public ::testing::Test {
 protected:
  TestWorld world;

  // The returned tab belongs to the engine's settings store and is valid as long as the fixture's
  // world. The folder is local and gone on return, so the items work from what was loaded. EXPECT
  // is used because a fatal ASSERT cannot stand in a function that returns a value.
  const UpgradeSettings& LoadTab(const std::string& json) {
    AssetsFolder folder;
    folder.Write("settings/UpgradeSettings.json", json);
    EXPECT_THAT(LoadAll(world.Engine(), folder), testing::IsEmpty());
    return platform::SettingsStore::Of(world.Engine()).Get<UpgradeSettings>();
  }
  // An index past the end or an item of another class throws, which fails the test at once instead
  // of reading a wrong object. The tab is const, but its items can still be changed through the
  // result.
  static PieceListItem& Ore(const UpgradeSettings& tab, std::size_t i) {
    return dynamic_cast<PieceListItem&>(*tab.PiecesUpgrades().at(i));
  }
  static RarePieceListItem& Rare(const UpgradeSettings& tab, std::size_t i) {
    return dynamic_cast<RarePieceListItem&>(*tab.RarePieceUpgrades().at(i));
  }
  static void SetMoney(float money) { GameData::SetMoney(money, MoneyType::Money, false); }
  static float Money() { return GameData::GetMoney(MoneyType::Money); }
};

TEST_F(PieceUpgradeTest, OreTypesAreKeyedByTheirListPositionAndReadTheirStoredLevels) {
  // The levels are stored before the tab loads, so the items find them at their first read.
  GameData::SetUpgradeLevel("piecesUpgrades1", 2);
  // The first ore asks for index 7 in its JSON but sits at position 0. Were its own index used,
  // this level would make it read the row for level 3 instead of level 1.
  GameData::SetUpgradeLevel("piecesUpgrades7", 3);  // the index written in the asset is not used
  GameData::SetUpgradeLevel("rarePiecesUpgrades5", 1);
  const auto& tab = LoadTab(UpgradeSettingsJson(std::string(kOwnedOre) + "," + kLockedOre, RareOre(5)));

  EXPECT_EQ(Ore(tab, 0).GetPrefsKey(), "piecesUpgrades0");
  EXPECT_EQ(Ore(tab, 1).GetPrefsKey(), "piecesUpgrades1");
  // Rare types, unlike the plain ore types, do keep the index from the asset: this one is at
  // position 0 and uses 5.
  EXPECT_EQ(Rare(tab, 0).GetPrefsKey(), "rarePiecesUpgrades5");
  // Nothing is stored under "piecesUpgrades0", so the level is that of the first row, 1.
  EXPECT_EQ(Ore(tab, 0).CurrentLevelUpgrade(), Upgrade(1, 10, 2));
  EXPECT_EQ(Ore(tab, 1).CurrentLevelUpgrade(), Upgrade(2, 40, 9));
  // Level 1 lies between the rows for 0 and 2, so price and value are interpolated: (100 + 0) / 2
  // = 50 and (0 + 4) / 2 = 2.
  EXPECT_EQ(Rare(tab, 0).CurrentLevelUpgrade(), Upgrade(1, 50, 2));

  const PieceListItem& iron = Ore(tab, 0);
  EXPECT_EQ(iron.Name(), "Iron");
  EXPECT_EQ(iron.TypeID(), 4);
  EXPECT_EQ(iron.MoneyType(), MoneyType::Gem);
  EXPECT_EQ(iron.PieceMaterial(), "iron");
  EXPECT_FALSE(iron.IsActiveInGame());
  EXPECT_TRUE(iron.ShowButtonOptions());
  EXPECT_FALSE(iron.ShowOptionsButton());
  EXPECT_EQ(Rare(tab, 0).PieceCost(), 500.0f);
  EXPECT_EQ(Rare(tab, 0).PieceHealthMultiplier(), 3.0f);
  EXPECT_EQ(PieceListItem::DefaultPrefsKeyIndex, -1);
}

TEST_F(PieceUpgradeTest, NextOreTypeIsShownOnceItsPredecessorIsBought) {
  const auto& tab =
      LoadTab(UpgradeSettingsJson(std::string(kOwnedOre) + "," + kLockedOre + "," + kLockedOre + "," + kLockedOre));
  // Asks each item anew on every call, so the same lambda serves before and after the purchase.
  const auto shown = [&] {
    std::vector<bool> result;
    for (std::size_t i = 0; i < tab.PiecesUpgrades().size(); ++i) result.push_back(Ore(tab, i).IsEnabled());
    return result;
  };
  // The first type is owned at level 1, which reveals the second. The second is still at level 0,
  // so the third and fourth stay hidden.
  EXPECT_THAT(shown(), testing::ElementsAre(true, true, false, false));

  SetMoney(100);
  const float experience = GameData::CurrentLevelXp();
  int increased = 0;
  Ore(tab, 1).LevelIncreased().Subscribe([&] { ++increased; });
  // The price comes from the row of the current level, 0, so 20 of the 100 are spent.
  Ore(tab, 1).OnButtonClick();
  EXPECT_EQ(Money(), 80.0f);                          // paid once
  EXPECT_EQ(GameData::CurrentLevelXp(), experience);  // spending earns no experience
  EXPECT_EQ(increased, 1);
  EXPECT_EQ(GameData::GetUpgradeLevel("piecesUpgrades1"), 1);
  // Only the direct successor appears: the third type is now visible but still at level 0, so it
  // does not reveal the fourth.
  EXPECT_THAT(shown(), testing::ElementsAre(true, true, true, false));
}

// Reaching the last level hides an item that has removeButtonOnMaxLevel set, but being active in
// the game outweighs that.
TEST_F(PieceUpgradeTest, ActiveOreTypeStaysShownAtItsLastLevel) {
  const auto& tab = LoadTab(UpgradeSettingsJson(
      R"({"type": "PieceListItem", "removeButtonOnMaxLevel": true,
          "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 2}, {"level": 2, "priceOfLevelUp": 0, "value": 3}]})"));
  PieceListItem& ore = Ore(tab, 0);
  ore.SetMaxLevel();
  EXPECT_FALSE(ore.IsEnabled());
  ore.SetActiveInGame(true);
  EXPECT_TRUE(ore.IsEnabled());
}

TEST_F(PieceUpgradeTest, RareOreTypeIsShownWhenActiveOrOwned) {
  const auto& tab = LoadTab(UpgradeSettingsJson(kOwnedOre, RareOre(0) + "," + RareOre(1)));
  RarePieceListItem& rare = Rare(tab, 0);
  EXPECT_FALSE(rare.IsEnabled());  // level 0, nothing precedes it
  rare.SetActiveInGame(true);
  EXPECT_TRUE(rare.IsEnabled());
  // Cleared again so that the purchase alone can account for the item being shown further down.
  rare.SetActiveInGame(false);

  SetMoney(150);
  rare.OnButtonClick();
  // The row for level 0 costs 100, which leaves 50 of the 150.
  EXPECT_EQ(Money(), 50.0f);
  EXPECT_TRUE(rare.IsEnabled());
  EXPECT_EQ(rare.CurrentLevelUpgrade().Value(), 2.0f);  // the spawn chance in percent
  EXPECT_EQ(GameData::GetUpgradeLevel("rarePiecesUpgrades0"), 1);
  // The second rare type has its own key, so its level is untouched and it stays hidden.
  EXPECT_EQ(GameData::GetUpgradeLevel("rarePiecesUpgrades1"), 0);
  EXPECT_FALSE(Rare(tab, 1).IsEnabled());
}

// One faulty settings file: `kind` labels the case in a failure message, `json` is the file's
// content and `line` the complete error line expected for it.
struct BadDataCase {
  const char* kind;
  std::string json;
  std::string line;
};

// Each line names the file, then the path to the faulty value with list positions counted from 0,
// then the problem. For a duplicate index the second item is reported and the message points to
// the first.
TEST_F(PieceUpgradeTest, BadOreTypesAreRejectedAtLoadWithTheirLine) {
  const std::string file = "assets/settings/UpgradeSettings.json: ";
  const BadDataCase cases[] = {
      {"rare type without a storage index", UpgradeSettingsJson(kOwnedOre, RareOre(-1)),
       file + "/rarePieceUpgrades/0/prefsKeyIndex: a rare ore type needs a storage index of 0 or more, got -1"},
      {"two rare types under one index", UpgradeSettingsJson(kOwnedOre, RareOre(2) + "," + RareOre(2)),
       file + "/rarePieceUpgrades/1/prefsKeyIndex: index 2 is taken already, at index 0"},
      {"rare type among the ore types", UpgradeSettingsJson(RareOre(0)),
       file + "/piecesUpgrades/0/type: a rare ore type belongs in rarePieceUpgrades"},
      {"ore type among the rare types", UpgradeSettingsJson(kOwnedOre, kLockedOre),
       file + "/rarePieceUpgrades/0/type: an ore type belongs in piecesUpgrades"},
      {"rare health factor of 0", UpgradeSettingsJson(kOwnedOre, RareOre(0, "500", "0")),
       file + "/rarePieceUpgrades/0/pieceHealthMultiplier: must be a number above 0, got 0"},
      {"negative rare sale value", UpgradeSettingsJson(kOwnedOre, RareOre(0, "-1")),
       file + "/rarePieceUpgrades/0/pieceCost: must be a number not below 0, got -1"},
      {"ore type without a table", UpgradeSettingsJson(R"({"type": "PieceListItem"})"),
       file + "/piecesUpgrades/0/upgrades: no rows: give them here, or set useDeltaType and the generator's inputs"},
      {"unknown currency", UpgradeSettingsJson(R"({"type": "PieceListItem", "moneyType": "Gold"})"),
       file + "/piecesUpgrades/0/moneyType: unknown name \"Gold\", expected one of Money, Gem"},
  };
  for (const BadDataCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // A world of its own for each case keeps settings or stored levels of an earlier case from
    // affecting the next.
    TestWorld fresh;
    AssetsFolder folder;
    folder.Write("settings/UpgradeSettings.json", c.json);
    // Exactly one line may come out. The item with the unknown currency has no table either, yet
    // only the currency is reported, so a field that cannot be read keeps the missing rows from
    // being listed too.
    EXPECT_THAT(LoadAll(fresh.Engine(), folder), testing::ElementsAre(c.line));
    // A single bad item keeps the whole tab out of the store; nothing is loaded in part.
    EXPECT_TRUE(platform::SettingsStore::Of(fresh.Engine()).Empty());
  }
}

// --- Press upgrades ---

constexpr const char* kButtons = R"({"buttonItemsUpgrades": [],
    "buttonItemsPressUpgrades": [{"upgradeType": "PressSpeedUp", "upgradeName": "Up", "valueType": "s"},
                                 {"upgradeType": "PressStrength", "upgradeName": "Strength", "valueType": "N"},
                                 {"upgradeType": "PressStrength", "upgradeName": "Second", "valueType": "kN"}],
    "buttonItemsBoosters": [],
    "smeltersUpgrades": [{"upgradeType": "BarCost", "upgradeName": "Cost", "valueType": "x[VALUE]"}]})";

// Two items of one type share the key "PressStrength", so buying through one moves both. Each
// still looks the shared level up in its own table, with prices and values of its own.
TEST_F(PieceUpgradeTest, PressVariantsShareTheStoredLevelOfATypeAndReadItThroughTheirOwnTables) {
  auto small = Read<PressTypeListItem>(R"({"upgradeType": "PressStrength", "upgrades":
      [{"level": 0, "priceOfLevelUp": 10, "value": 1}, {"level": 4, "priceOfLevelUp": 50, "value": 5}]})");
  auto large = Read<PressTypeListItem>(R"({"upgradeType": "PressStrength", "upgrades":
      [{"level": 0, "priceOfLevelUp": 100, "value": 10}, {"level": 4, "priceOfLevelUp": 500, "value": 50}]})");
  EXPECT_EQ(small->GetPrefsKey(), "PressStrength");
  EXPECT_EQ(small->Name(), "Press Strength");
  EXPECT_EQ(small->UpgradeType(), PressUpgradeType::PressStrength);
  EXPECT_TRUE(small->ShowOptionsButton());

  // Enough for the small variant's first price of 10, which leaves 5, but not for the large one's
  // 100.
  SetMoney(15);
  int increased = 0;
  small->LevelIncreased().Subscribe([&] { ++increased; });
  small->OnButtonClick();
  EXPECT_EQ(Money(), 5.0f);
  EXPECT_EQ(increased, 1);
  EXPECT_EQ(GameData::GetUpgradeLevel("PressStrength"), 1);
  // Level 1 is a quarter of the way from 0 to 4: the price is 100 + 400 / 4 = 200 and the value 10
  // + 40 / 4 = 20.
  EXPECT_EQ(large->CurrentLevelUpgrade(), Upgrade(1, 200, 20));

  auto buttons = Read<ButtonsSettings>(kButtons);
  large->SetButtonSettings(*buttons);
  EXPECT_EQ(large->UpgradeName(), "Strength");  // the first matching entry
  // Of the two PressStrength entries the first supplies the unit, hence "N" and not "kN".
  EXPECT_EQ(large->ValueText(), "20 N");        // though the row was read before the look came
  EXPECT_EQ(large->CurrentLevelUpgrade().Level(), 1);
}

TEST_F(PieceUpgradeTest, PressKeysAreTheMemberNames) {
  // Walks the enumeration's name table, so a member added there is covered without a change here.
  // Levels are stored under these names, so renaming a member would cut players off from the level
  // they have saved.
  for (const auto& [type, name] : platform::EnumNames<PressUpgradeType>::Names) {
    auto item = Read<PressTypeListItem>(R"({"upgradeType": ")" + std::string(name) +
                                        R"(", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}]})");
    EXPECT_EQ(item->GetPrefsKey(), name);
    EXPECT_EQ(item->UpgradeType(), type);
  }
}

// --- Smelter upgrades ---

std::string SmelterTab(const std::string& cost = R"("valueType": "x[VALUE]")") {
  // `cost` sits between two commas inside the BarCost item, so it must hold at least one whole
  // JSON member.
  return R"({"tabSprite": "t", "selectedTabSprite": "s", "smelterUpgrades": [
      {"upgradeType": "BarMeltTime", "valueType": "s",
       "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": 0.5}, {"level": 2, "priceOfLevelUp": 30, "value": 0.3}]},
      {"upgradeType": "OreAmount", "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": 5}]},
      {"upgradeType": "BarCost", )" +
         cost + R"(, "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": 0.5},
                                  {"level": 1, "priceOfLevelUp": 20, "value": 1500}]}]})";
}

TEST_F(PieceUpgradeTest, SmelterUpgradesAreShownOnceTheSmeltersAreUnlocked) {
  AssetsFolder folder;
  folder.Write("settings/SmelterUpgrades.json", SmelterTab());
  ASSERT_THAT(LoadAll(world.Engine(), folder), testing::IsEmpty());
  const auto& tab = platform::SettingsStore::Of(world.Engine()).Get<SmelterUpgrades>();

  ASSERT_EQ(tab.GetTabItems().size(), 3u);
  for (const auto* item : tab.GetTabItems()) EXPECT_FALSE(item->IsEnabled());
  // Storing a level for this upgrade is enough: the items look it up when asked, and the tab is
  // not loaded again.
  GameData::SetUpgradeLevel("SmeltersUnlock", 1);
  for (const auto* item : tab.GetTabItems()) EXPECT_TRUE(item->IsEnabled());

  EXPECT_EQ(tab.GetUpgrade(SmelterUpgradeType::OreAmount).Value(), 5.0f);
  EXPECT_EQ(tab.GetUpgradeListItem(SmelterUpgradeType::BarMeltTime).GetPrefsKey(), "BarMeltTime");
  EXPECT_EQ(tab.GetUpgradeListItem(SmelterUpgradeType::BarMeltTime).Name(), "Bar Melt Time");
  // The tab has items for three types and none for the value 3, so the lookup throws instead of
  // returning some other item.
  EXPECT_THROW(tab.GetUpgrade(static_cast<SmelterUpgradeType>(3)), std::out_of_range);

  SetMoney(10);
  auto& cost = tab.GetUpgradeListItem(SmelterUpgradeType::BarCost);
  // Where the unit text contains the marker, the number takes its place; without a marker, as in
  // the next check, the unit follows after a space.
  EXPECT_EQ(cost.ValueText(), "x0.5");
  EXPECT_EQ(tab.GetUpgradeListItem(SmelterUpgradeType::BarMeltTime).ValueText(), "0.5 s");
  cost.OnButtonClick();
  EXPECT_EQ(Money(), 0.0f);
  EXPECT_EQ(GameData::GetUpgradeLevel("BarCost"), 1);
  // The purchase moved the item from 0.5 to the row with 1500, which is shortened to "1.5K" before
  // it replaces the marker.
  EXPECT_EQ(cost.ValueText(), "x1.5K");  // made afresh from the new row
}

// Both markers are filled with the same number, rounded to two decimals: 0.456 becomes 0.46. The
// settings then replace the unit text, and the value is put into the new one.
TEST_F(PieceUpgradeTest, SmelterValueTextReplacesEveryMarkerAndTakesTheSharedLook) {
  auto item = Read<SmelterTypeListItem>(R"({"upgradeType": "BarCost", "valueType": "[VALUE] to [VALUE]!",
      "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0.456}]})");
  EXPECT_EQ(item->ValueText(), "0.46 to 0.46!");
  auto buttons = Read<ButtonsSettings>(kButtons);
  item->SetButtonSettings(*buttons);
  EXPECT_EQ(item->UpgradeName(), "Cost");
  EXPECT_EQ(item->ValueText(), "x0.46");
}

// The tab with the bar-cost item's table taken out.
std::string NoBarCostTable() {
  std::string json = SmelterTab();
  // The inner search finds the BarCost item first, so the tables of the two items before it are
  // passed over.
  const std::size_t from = json.find(R"(, "upgrades")", json.find(R"("BarCost")"));
  // The last "]}]}" closes table, item, list and tab in that order. Adding 1 includes the table's
  // own bracket in the cut and leaves the other three in place, so the JSON stays well formed.
  return json.replace(from, json.rfind("]}]}") + 1 - from, "");
}

TEST_F(PieceUpgradeTest, SmelterTabNeedsOneItemPerType) {
  const std::string file = "assets/settings/SmelterUpgrades.json: ";
  std::string twice = SmelterTab();
  // Turning OreAmount into BarCost makes two faults at once: BarCost now stands at positions 1 and
  // 2, and OreAmount has no item. The first two cases use this one text to check one message each.
  twice.replace(twice.find(R"({"upgradeType": "OreAmount")"), std::string(R"({"upgradeType": "OreAmount")").size(),
                R"({"upgradeType": "BarCost")");
  const BadDataCase cases[] = {
      {"a type twice", twice, file + "/smelterUpgrades/2/upgradeType: BarCost has an item already, at index 1"},
      {"a type missing", twice, file + "/smelterUpgrades: no item for OreAmount"},
      {"no items", R"({"tabSprite": "t", "selectedTabSprite": "s", "smelterUpgrades": []})",
       file + "/smelterUpgrades: must not be empty"},
      {"a smelter upgrade without a table", NoBarCostTable(),
       file + "/smelterUpgrades/2/upgrades: no rows: give them here, or set useDeltaType and the generator's inputs"},
  };
  for (const BadDataCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TestWorld fresh;
    AssetsFolder folder;
    folder.Write("settings/SmelterUpgrades.json", c.json);
    // The doubled type yields more than one line, so the expected one only has to be among them.
    EXPECT_THAT(LoadAll(fresh.Engine(), folder), testing::Contains(c.line));
    EXPECT_TRUE(platform::SettingsStore::Of(fresh.Engine()).Empty());
  }
}

}  // namespace
