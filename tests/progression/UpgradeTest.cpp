/*
 * Exercises upgrades from their level tables to the player's purchases: finding the current row,
 * paying, the texts shown, level locks, generated tables, loading with validation, and the chain
 * of ore types. An item's state comes from two places, the level stored in GameData under the
 * item's key and the row the item caches once it has read that level. Tests therefore store levels
 * and money first, then read the item or click it, and subscribe to events last so that the setup
 * is not counted. Items are read either alone from a JSON snippet or as part of a whole tab
 * through the loader.
 */
#include "core/GameData.h"
#include "progression/ProgressionData.h"
#include "progression/Upgrade.h"
#include "progression/UpgradeListItem.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace UI::ListItems {
// Has to live in the namespace of Upgrade, where GoogleTest finds it by argument-dependent lookup.
// It makes a failed comparison print level, price and value in that order.
void PrintTo(const Upgrade& row, std::ostream* os) {
  *os << "(" << row.Level() << ", " << row.PriceOfLevelUp() << ", " << row.Value() << ")";
}
}  // namespace UI::ListItems

namespace {

using progression_test::AssetsFolder;
using progression_test::OreItem;
using progression_test::Read;
using Settings::UI::Tabs::UpgradeSettings;
using testing_support::TestWorld;
using UI::ListItems::DeltaType;
using UI::ListItems::Upgrade;
using UI::ListItems::UpgradeListItem;
using UI::ListItems::UpgradeType;
using UI::ListItems::UpgradeTypeListItem;

// Rows (1, 10, 1) and (5, 50, 2): owned from the start, four levels to buy.
constexpr const char* kFromOne = R"([{"level": 1, "priceOfLevelUp": 10, "value": 1},
                                     {"level": 5, "priceOfLevelUp": 50, "value": 2}])";
// Rows from level 0 (not owned yet) to 2.
constexpr const char* kFromZero = R"([{"level": 0, "priceOfLevelUp": 30, "value": 0},
                                      {"level": 2, "priceOfLevelUp": 90, "value": 4}])";

// Gives the tests one Gravity item at a time, plus short ways to set and read its stored level and
// the player's money.
class UpgradeTest : public ::testing::Test {
 protected:
  // The GameData calls below are static and take no world, so loops over cases create a fresh
  // TestWorld before they store anything.
  TestWorld world;

  // A Gravity upgrade with the given table and any further fields.
  static std::unique_ptr<UpgradeTypeListItem> Gravity(const std::string& table, const std::string& more = "") {
    // `more` is pasted straight behind the table, so it must be empty or begin with a comma.
    std::vector<std::string> errors;
    auto item = Read<UpgradeTypeListItem>(R"({"upgradeType": "Gravity", "upgrades": )" + table + more + "}", &errors);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can't be used in a function
    // that returns a value.
    EXPECT_THAT(errors, testing::IsEmpty());
    return item;
  }
  // Writes the level directly, without telling any item. An item that has already read its row
  // keeps showing the old one.
  static void Store(int level) { GameData::SetUpgradeLevel("Gravity", level); }
  static int Stored() { return GameData::GetUpgradeLevel("Gravity"); }
  static void SetMoney(float money) { GameData::SetMoney(money, MoneyType::Money, false); }
  static float Money() { return GameData::GetMoney(MoneyType::Money); }
};

// An empty `stored` means that no level is written at all, which differs from storing 0.
struct RowCase {
  const char* name;
  const char* table;
  std::optional<int> stored;
  Upgrade expected;
};

// Price and value both move linearly between the two rows around the level. For stored level 3
// between rows 1 and 5 the share is (3 - 1) / (5 - 1) = 0.5, giving price 10 + 0.5 * 40 = 30 and
// value 1.5. With three rows, level 4 lies halfway between rows 2 and 6, hence 60 and 6; using the
// outer rows 0 and 6 would give about 66.7 instead.
TEST_F(UpgradeTest, CurrentRowIsInterpolatedBetweenRowsAndClampedToTheTable) {
  const char* threeRows = R"([{"level": 0, "priceOfLevelUp": 0, "value": 0},
                              {"level": 2, "priceOfLevelUp": 20, "value": 4},
                              {"level": 6, "priceOfLevelUp": 100, "value": 8}])";
  const RowCase cases[] = {
      {"nothing stored reads as the first row", kFromOne, std::nullopt, {1, 10, 1}},
      {"between two rows", kFromOne, 3, {3, 30, 1.5f}},
      {"a quarter of the way", kFromOne, 2, {2, 20, 1.25f}},
      {"on the last row", kFromOne, 5, {5, 50, 2}},
      {"above the table", kFromOne, 9, {5, 50, 2}},
      {"below the table", kFromOne, -3, {1, 10, 1}},
      {"the pair around the level, not the ends", threeRows, 4, {4, 60, 6}},
      {"exactly on an inner row", threeRows, 2, {2, 20, 4}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld fresh;
    if (c.stored) Store(*c.stored);
    EXPECT_EQ(Gravity(c.table)->CurrentLevelUpgrade(), c.expected);
  }
}

// Clamping happens on reading. The stored 9 must survive, so a table that is later made longer
// would still find the player's real level.
TEST_F(UpgradeTest, StoredLevelOutsideTheTableIsClampedButNotRewritten) {
  Store(9);
  auto item = Gravity(kFromOne);
  EXPECT_EQ(item->CurrentLevelUpgrade().Level(), 5);
  EXPECT_EQ(Stored(), 9);
}

// The members follow the parameter order of GenerateTable. `opened` picks the first level: 1 when
// the upgrade is owned from the start, otherwise 0.
struct GeneratorCase {
  const char* name;
  bool opened;
  float defaultValue, deltaValue, defaultPrice, deltaPrice;
  int maxLevel;
  DeltaType deltaType;
  std::vector<Upgrade> rows;
};

// With n counting levels from the first one, the price is defaultPrice * deltaPrice^n. An additive
// value is defaultValue * (1 + deltaValue * n), so the step is a share of the default: 2 with
// delta 0.5 gives 2, 3, 4. A multiplicative value is defaultValue * deltaValue^n, so the same
// inputs give 2, 1, 0.5.
TEST_F(UpgradeTest, GeneratorFormulasForBothDeltaTypes) {
  const GeneratorCase cases[] = {
      {"additive, owned from the start",
       true,
       2,
       0.5f,
       100,
       1.5f,
       3,
       DeltaType::Additive,
       {{1, 100, 2}, {2, 150, 3}, {3, 225, 4}}},
      {"multiplicative, owned from the start",
       true,
       2,
       0.5f,
       100,
       1.5f,
       3,
       DeltaType::Multiplicative,
       {{1, 100, 2}, {2, 150, 1}, {3, 225, 0.5f}}},
      // The price grows geometrically whatever the delta type says.
      {"multiplicative from level 0",
       false,
       10,
       2,
       5,
       3,
       2,
       DeltaType::Multiplicative,
       {{0, 5, 10}, {1, 15, 20}, {2, 45, 40}}},
      {"additive from level 0", false, 4, 0.25f, 8, 0.5f, 2, DeltaType::Additive, {{0, 8, 4}, {1, 4, 5}, {2, 2, 6}}},
      {"one row", true, 3, 9, 7, 9, 1, DeltaType::Multiplicative, {{1, 7, 3}}},
      {"maxLevel below the first level: no rows", true, 1, 1, 1, 1, 0, DeltaType::Additive, {}},
  };
  for (const GeneratorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpgradeListItem::GenerateTable(c.opened, c.defaultValue, c.deltaValue, c.defaultPrice, c.deltaPrice,
                                             c.maxLevel, c.deltaType),
              c.rows);
  }
  // Too high a level throws, unlike a maxLevel below the first level, which yields an empty table.
  EXPECT_THROW(
      UpgradeListItem::GenerateTable(false, 1, 1, 1, 1, UpgradeListItem::MaxGeneratedLevel + 1, DeltaType::Additive),
      std::out_of_range);
}

TEST_F(UpgradeTest, GeneratorInputsInDesignerDataBecomeRowsThatPlayReads) {
  // No "upgrades" list is given; with useDeltaType set, the rows come from the generator while the
  // item is read.
  auto item = Read<UpgradeTypeListItem>(R"({"upgradeType": "Gravity", "useDeltaType": true,
      "defaultUpgradeOpened": true, "defaultValue": 2, "deltaValue": 0.5, "defaultPrice": 100, "deltaPrice": 1.5,
      "maxLevel": 3, "deltaType": "Multiplicative"})");
  EXPECT_THAT(item->Upgrades(), testing::ElementsAre(Upgrade(1, 100, 2), Upgrade(2, 150, 1), Upgrade(3, 225, 0.5f)));
  // Reading the row after this makes the item cache level 2, which the regeneration below then has
  // to discard.
  Store(2);
  EXPECT_EQ(item->CurrentLevelUpgrade(), Upgrade(2, 150, 1));

  // The designer action regenerates from new inputs and forgets the old row.
  item->SetSettings(false, 1, 1, 10, 2, 1, DeltaType::Additive);
  EXPECT_THAT(item->Upgrades(), testing::ElementsAre(Upgrade(0, 10, 1), Upgrade(1, 20, 2)));
  // The stored level is still 2, but the new table ends at level 1, so the last row is shown.
  EXPECT_EQ(item->CurrentLevelUpgrade(), Upgrade(1, 20, 2));
}

// One click on a fresh item: level 1 is shown, 10 of the 100 money is paid, level 2 is stored, and
// the row is read anew.
TEST_F(UpgradeTest, PurchasePaysOnceWithoutExperienceRaisesTheLevelAndAnnouncesIt) {
  auto item = Gravity(kFromOne);
  SetMoney(100);
  const double xpBefore = GameData::CurrentLevelXpPrecise();
  int increased = 0;
  int refreshed = 0;
  std::vector<float> balances;
  // Subscribed after SetMoney, so the setup payment appears neither in the counters nor in the
  // list of balances.
  item->LevelIncreased().Subscribe([&] { ++increased; });
  item->Refresh().Subscribe([&] { ++refreshed; });
  GameData::MoneyChange().Subscribe([&](float balance, MoneyType) { balances.push_back(balance); });

  item->OnButtonClick();

  EXPECT_THAT(balances, testing::ElementsAre(90.0f));  // one payment of the shown price
  EXPECT_EQ(GameData::CurrentLevelXpPrecise(), xpBefore);
  EXPECT_EQ(Stored(), 2);  // a table from 1 read a stored 0 as level 1
  EXPECT_EQ(increased, 1);
  EXPECT_EQ(refreshed, 1);  // the payment's money change; the clicked row refreshes itself
  // Level 2 is a quarter of the way from row 1 to row 5: price 10 + 0.25 * 40 = 20 and value 1.25.
  // Reading it right after the click shows that the purchase dropped the cached row.
  EXPECT_EQ(item->CurrentLevelUpgrade(), Upgrade(2, 20, 1.25f));
  EXPECT_EQ(item->PriceText(), "20");
}

// The first row costs 10, so 9.5 is just short. The refusal must come before any payment, stored
// level or event.
TEST_F(UpgradeTest, UnaffordablePurchaseChangesNothingAndRaisesNothing) {
  auto item = Gravity(kFromOne);
  SetMoney(9.5f);
  int events = 0;
  item->LevelIncreased().Subscribe([&] { ++events; });
  item->Refresh().Subscribe([&] { ++events; });
  GameData::MoneyChange().Subscribe([&](float, MoneyType) { ++events; });

  EXPECT_FALSE(item->IsPurchasable());
  item->OnButtonClick();

  EXPECT_EQ(Money(), 9.5f);
  // Asks for the key itself, so even writing back an unchanged level would fail here.
  EXPECT_FALSE(world.Engine().Store().HasKey("Gravity"));
  EXPECT_EQ(events, 0);
}

// At the last row there is nothing to buy, and the click has to notice this before it takes any
// money.
TEST_F(UpgradeTest, PurchaseAtTheLastLevelKeepsTheMoney) {
  Store(5);
  auto item = Gravity(kFromOne);
  SetMoney(1000);
  int increased = 0;
  item->LevelIncreased().Subscribe([&] { ++increased; });
  // Without this check the test could pass merely because the price of 50 was too high.
  // IsPurchasable looks at the money, not at whether a next level exists.
  ASSERT_TRUE(item->IsPurchasable());  // the price is affordable, but there is no next level
  item->OnButtonClick();
  EXPECT_EQ(Money(), 1000.0f);
  EXPECT_EQ(Stored(), 5);
  EXPECT_EQ(increased, 0);
}

// The stored -4 is shown as level 1, so the purchase costs that row's 10 and stores 2. Adding one
// to the raw stored value would give -3, and the player would pay without the shown level moving.
TEST_F(UpgradeTest, PurchaseFromAStoredLevelBelowTheTableGoesOneAboveTheShownLevel) {
  Store(-4);
  auto item = Gravity(kFromOne);
  SetMoney(100);
  item->OnButtonClick();
  EXPECT_EQ(Stored(), 2);
  EXPECT_EQ(Money(), 90.0f);
}

// Level 0 means not owned: no level text, and the item is locked. The money equals the price of 30
// exactly, which is enough and leaves 0.
TEST_F(UpgradeTest, TableFromLevelZeroStartsLockedAndTheFirstPurchaseStoresLevelOne) {
  auto item = Gravity(kFromZero);
  EXPECT_EQ(item->LevelText(), "");
  EXPECT_TRUE(item->IsLocked());
  SetMoney(30);
  item->OnButtonClick();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(Money(), 0.0f);
  EXPECT_EQ(item->LevelText(), "等级 1");
  EXPECT_FALSE(item->IsLocked());
}

// What a row must show for a given table and stored level. `available` turns false at the last
// level, while `enabled` turns false there only when the item asks for its button to be removed.
struct ShownCase {
  const char* name;
  const char* table;
  // Must begin with a comma unless empty, since it follows the table inside the same JSON object.
  std::string more;  // further fields of the item
  int stored;
  const char* levelText;
  const char* priceText;
  const char* valueText;
  bool available, enabled;
  const char* priceImage;
};

TEST_F(UpgradeTest, RowTextsPicturesAndStates) {
  // Two rows have price 0, one at the start and one at the end. Below the last level a zero price
  // reads "Get" and hides the pictures.
  const char* withFreeRow = R"([{"level": 1, "priceOfLevelUp": 0, "value": 1234},
                                {"level": 3, "priceOfLevelUp": 1234, "value": 0.456},
                                {"level": 4, "priceOfLevelUp": 0, "value": 1}])";
  const std::string look = R"(, "valueType": "x", "priceImage": "coin", "buttonImage": "buy")";
  // At level 4 of the table from 1 the value is 1 + 3/4 = 1.75, shown as 1.7, and the price is 10
  // + 3/4 * 40 = 40. The last three cases differ just in the unit word: a value of 0 gives no text
  // when the unit is missing or blank, where an ideographic space counts as blank too, but "0 kg"
  // when there is a real unit.
  const ShownCase cases[] = {
      {"owned from the start", kFromOne, look, 0, "等级 1", "10", "1 x", true, true, "coin"},
      {"interpolated value", kFromOne, look, 3, "等级 3", "30", "1.5 x", true, true, "coin"},
      {"last level", kFromOne, look, 5, "等级 5", "最大", "2 x", false, true, "coin"},
      {"last level, row removed", kFromOne, look + R"(, "removeButtonOnMaxLevel": true)", 5, "等级 5", "最大", "2 x",
       false, false, "coin"},
      {"removed only at the last level", kFromOne, look + R"(, "removeButtonOnMaxLevel": true)", 4, "等级 4", "40",
       "1.7 x", true, true, "coin"},
      {"free row below the last level", withFreeRow, look, 1, "等级 1", "Get", "1.23K x", true, true, ""},
      {"abbreviated price, value below 1", withFreeRow, look, 3, "等级 3", "1.23K", "0.46 x", true, true, "coin"},
      {"no value and no unit word", kFromZero, "", 0, "", "30", "", true, true, ""},
      {"no value, a blank unit word", kFromZero, R"(, "valueType": " 　")", 0, "", "30", "", true, true, ""},
      {"no value, a unit word", kFromZero, R"(, "valueType": "kg")", 0, "", "30", "0 kg", true, true, ""},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld fresh;
    // Stored after the fresh world exists and before the item reads its row for the first time.
    Store(c.stored);
    auto item = Gravity(c.table, c.more);
    EXPECT_EQ(item->LevelText(), c.levelText);
    EXPECT_EQ(item->PriceText(), c.priceText);
    EXPECT_EQ(item->ValueText(), c.valueText);
    EXPECT_EQ(item->IsAvailable(), c.available);
    EXPECT_EQ(item->IsEnabled(), c.enabled);
    EXPECT_EQ(item->PriceImage(), c.priceImage);
    // The button picture goes together with the price picture: for the free row both are empty
    // although the item names "coin" and "buy".
    EXPECT_EQ(item->ButtonImage(), std::string(c.priceImage).empty() ? "" : "buy");
  }
}

// 0.125 and 0.375 are exact in binary, so they are true halves: the first goes down to 0.12 and
// the second up to 0.38, each to the even digit. -0.001 must become "0" without a minus sign.
// Large positive numbers are shortened, as 1234 to 1.23K, while -65536 is written out.
TEST_F(UpgradeTest, ValuesBelowOneAreRoundedToHundredthsHalvesToEven) {
  const std::pair<float, const char*> cases[] = {
      {0.456f, "0.46"}, {0.5f, "0.5"}, {0.125f, "0.12"}, {0.375f, "0.38"}, {0.004f, "0"},      {-0.001f, "0"},
      {-2.5f, "-2.5"},  {0.999f, "1"}, {1.5f, "1.5"},    {1234, "1.23K"},  {-65536, "-65536"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(UpgradeListItem::NumberText(value), text) << value;
}

TEST_F(UpgradeTest, LevelLockAppliesOnlyAtItsUpgradeLevelWhileThePlayerIsBelowIt) {
  // The entry for level 4 stands before the one for level 2, so a match has to be found by
  // upgradeLevel and not by position.
  const std::string locks = R"(, "levelLockSettings": [{"upgradeLevel": 4, "requiredLevel": 6},
                                                       {"upgradeLevel": 2, "requiredLevel": -1}])";
  struct LockCase {
    int stored, playerLevel, lockLevel;
    bool locked;
  };
  // At upgrade level 4 a player at 5 is locked out, and one at exactly 6 is not. Levels 3 and 5
  // have no entry and report 0. The entry with -1 is reported as it stands, but no player level
  // here is below it, so it does not lock.
  const LockCase cases[] = {{4, 5, 6, true}, {4, 6, 6, false}, {3, 1, 0, false}, {5, 1, 0, false}, {2, 1, -1, false}};
  for (const LockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.stored << ", player " << c.playerLevel);
    TestWorld fresh;
    Store(c.stored);
    GameData::SetLevel(c.playerLevel);
    auto item = Gravity(kFromOne, locks);
    EXPECT_EQ(item->CurrentLockLevel(), c.lockLevel);
    EXPECT_EQ(item->IsLevelLocked(), c.locked);
  }
}

// The second call finds the item at its last level already and must not raise another refresh.
// Jumping there is no purchase, so LevelIncreased stays silent.
TEST_F(UpgradeTest, SetMaxLevelJumpsToTheLastRowAndRefreshesOnce) {
  auto item = Gravity(kFromOne);
  int refreshed = 0;
  int increased = 0;
  item->Refresh().Subscribe([&] { ++refreshed; });
  item->LevelIncreased().Subscribe([&] { ++increased; });
  item->SetMaxLevel();
  item->SetMaxLevel();
  EXPECT_EQ(Stored(), 5);
  EXPECT_EQ(item->PriceText(), "最大");
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(increased, 0);
}

// The row depends on money for affordability and on the player level for its lock, so both must
// refresh it. A change of gems must not.
TEST_F(UpgradeTest, MoneyAndPlayerLevelChangesRefreshTheRow) {
  auto item = Gravity(kFromOne);
  int refreshed = 0;
  item->Refresh().Subscribe([&] { ++refreshed; });
  GameData::SetMoney(5, MoneyType::Money);
  EXPECT_EQ(refreshed, 1);
  GameData::SetMoney(5, MoneyType::Gem);
  EXPECT_EQ(refreshed, 1);
  GameData::IncreaseLevel();
  EXPECT_EQ(refreshed, 2);

  // An item that is gone leaves nothing behind that could still be called.
  item.reset();
  // There is no expectation after this: the check is that the money change runs without calling
  // into the destroyed item.
  GameData::SetMoney(6, MoneyType::Money);
}

// The price comes from the cached row, but the new level is counted from the stored one. Here the
// click pays 10 for shown level 1 and stores 4 + 1 = 5.
TEST_F(UpgradeTest, CachedRowIgnoresOtherWritesUntilAPurchase) {
  auto item = Gravity(kFromOne);
  // This read fills the cache. Without it the item would first look up its row after Store(4) and
  // show level 4.
  EXPECT_EQ(item->CurrentLevelUpgrade().Level(), 1);
  Store(4);
  EXPECT_EQ(item->CurrentLevelUpgrade().Level(), 1);
  SetMoney(100);
  item->OnButtonClick();  // pays the cached level's price, lands one above the stored level
  EXPECT_EQ(Money(), 90.0f);
  EXPECT_EQ(item->CurrentLevelUpgrade().Level(), 5);
}

// --- The upgrades tab loaded through the designer-data loader ---

// One item per upgrade type; `gravity` replaces the Gravity item's fields.
std::string UpgradeSettingsJson(const std::string& gravity = R"("upgrades": [{"level": 0, "priceOfLevelUp": 50,
    "value": 1}, {"level": 4, "priceOfLevelUp": 250, "value": 3}])",
                                const std::string& more = "") {
  // Gravity is the third item, which is why errors in it are reported under /allUpgrades/2. The
  // other three items are valid, so a fault passed in `gravity` is the only one. `more` adds
  // fields after the list and has to begin with a comma.
  return R"({"tabSprite": "tab", "selectedTabSprite": "tabOn", "maxOfflineDirationHours": 8,
    "minOfflineEarnings": 10, "allUpgrades": [
    {"upgradeType": "OfflineIncome", "useDeltaType": true, "defaultValue": 60, "deltaValue": 1,
     "defaultPrice": 100, "deltaPrice": 2, "maxLevel": 3},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 2}]},
    {"upgradeType": "Gravity", )" +
         gravity + R"(},
    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0},
                                                   {"level": 1, "priceOfLevelUp": 0, "value": 1}]}])" +
         more + "}";
}

TEST_F(UpgradeTest, UpgradeSettingsLoadThroughTheDesignerDataLoader) {
  AssetsFolder folder;
  folder.Write("settings/UpgradeSettings.json", UpgradeSettingsJson(R"("upgrades": [{"level": 0, "priceOfLevelUp": 50,
      "value": 1}, {"level": 4, "priceOfLevelUp": 250, "value": 3}])",
                                                                    R"(, "piecesUpgrades": [
      {"type": "OreItem", "index": 0, "upgrades": [{"level": 1, "priceOfLevelUp": 5, "value": 1}]}])"));
  // Both levels are stored before the load, under the same keys that GetPrefsKey returns further
  // down.
  Store(2);
  GameData::SetUpgradeLevel("OfflineIncome", 3);
  ASSERT_THAT(progression_test::Load(world.Engine(), folder), testing::IsEmpty());

  const auto& tab = platform::SettingsStore::Of(world.Engine()).Get<UpgradeSettings>();
  // Level 2 is halfway between rows 0 and 4, so the price is (50 + 250) / 2 = 150 and the value 2.
  EXPECT_EQ(tab.GetCurrentUpgrade(UpgradeType::Gravity), Upgrade(2, 150, 2));
  // Level 3 counted from 0: price 100 * 2^3 = 800 and value 60 * (1 + 1 * 3) = 240. The JSON gives
  // no deltaType, and the result shows that Additive is the default.
  EXPECT_EQ(tab.GetCurrentUpgrade(UpgradeType::OfflineIncome), Upgrade(3, 800, 240));  // generated at load
  EXPECT_EQ(tab.GetCurrentUpgrade(UpgradeType::SmeltersUnlock).Level(), 0);
  EXPECT_EQ(tab.MaxOfflineDirationHours(), 8.0f);
  EXPECT_EQ(tab.MinOfflineEarnings(), 10.0f);
  // No item on the tab has this type, so the lookup throws instead of returning some default row.
  EXPECT_THROW(tab.GetCurrentUpgrade(static_cast<UpgradeType>(5)), std::out_of_range);

  std::vector<std::string> keys;
  // The order matters: first the game-wide items as listed in the file, then the ore types, whose
  // key is built from their index.
  for (const auto* item : tab.GetTabItems()) keys.push_back(item->GetPrefsKey());
  EXPECT_THAT(keys, testing::ElementsAre("OfflineIncome", "PieceSpawnInterval", "Gravity", "SmeltersUnlock", "ore0"));
}

// `json` is a complete UpgradeSettings.json and `line` the one error expected for it.
struct BadTableCase {
  const char* kind;
  std::string json;
  std::string line;
};

TEST_F(UpgradeTest, BadTablesAreRejectedAtLoadWithTheirLine) {
  const std::string file = "assets/settings/UpgradeSettings.json: ";
  // The generator cases overflow a float, whose largest value is about 3.4e38. A price of 1 with
  // delta 1e30 is 1e30 at level 1 and 1e60 at level 2; a value with delta 1e20 reaches 1e40 at
  // level 2. The error names the delta field and the first level that fails, even when later
  // levels would fail too. A single item of unknown type gives just that error, without a
  // complaint about the missing types.
  const BadTableCase cases[] = {
      {"empty table", UpgradeSettingsJson(R"("upgrades": [])"),
       file + "/allUpgrades/2/upgrades: no rows: give them here, or set useDeltaType and the generator's inputs"},
      {"no table at all", UpgradeSettingsJson(R"("removeButtonOnMaxLevel": true)"),
       file + "/allUpgrades/2/upgrades: no rows: give them here, or set useDeltaType and the generator's inputs"},
      {"levels out of order", UpgradeSettingsJson(R"("upgrades": [{"level": 3, "priceOfLevelUp": 1, "value": 1},
                                           {"level": 1, "priceOfLevelUp": 2, "value": 2}])"),
       file + "/allUpgrades/2/upgrades/1/level: level 1 does not come after the previous row's 3"},
      {"a level twice", UpgradeSettingsJson(R"("upgrades": [{"level": 1, "priceOfLevelUp": 1, "value": 1},
                                           {"level": 1, "priceOfLevelUp": 2, "value": 2}])"),
       file + "/allUpgrades/2/upgrades/1/level: level 1 does not come after the previous row's 1"},
      {"negative level", UpgradeSettingsJson(R"("upgrades": [{"level": -1, "priceOfLevelUp": 1, "value": 1}])"),
       file + "/allUpgrades/2/upgrades/0/level: a level must not be negative, got -1"},
      {"negative price", UpgradeSettingsJson(R"("upgrades": [{"level": 0, "priceOfLevelUp": -5, "value": 1}])"),
       file + "/allUpgrades/2/upgrades/0/priceOfLevelUp: a price must not be negative, got -5"},
      {"row field missing", UpgradeSettingsJson(R"("upgrades": [{"level": 0, "value": 1}])"),
       file + "/allUpgrades/2/upgrades/0/priceOfLevelUp: missing required field of Upgrade"},
      {"number too large for a float",
       UpgradeSettingsJson(R"("upgrades": [{"level": 0, "priceOfLevelUp": 1e39, "value": 1}])"),
       file + "/allUpgrades/2/upgrades/0/priceOfLevelUp: 1e+39 is out of range"},
      {"generated price not finite",
       UpgradeSettingsJson(R"("useDeltaType": true, "defaultPrice": 1, "deltaPrice": 1e30, "maxLevel": 3)"),
       file + "/allUpgrades/2/deltaPrice: the price of level 2 is not a finite number"},
      {"generated value not finite", UpgradeSettingsJson(R"("useDeltaType": true, "defaultValue": 1, "deltaValue": 1e20,
                              "deltaType": "Multiplicative", "maxLevel": 4)"),
       file + "/allUpgrades/2/deltaValue: the value of level 2 is not a finite number"},
      {"generator makes no rows",
       UpgradeSettingsJson(R"("useDeltaType": true, "defaultUpgradeOpened": true, "maxLevel": 0)"),
       file + "/allUpgrades/2/maxLevel: the generator makes no rows: maxLevel 0 is below the first level 1"},
      {"generator too long", UpgradeSettingsJson(R"("useDeltaType": true, "maxLevel": 2000000000)"),
       file + "/allUpgrades/2/maxLevel: at most 10000 levels, got 2000000000"},
      {"generator with a negative price", UpgradeSettingsJson(R"("useDeltaType": true, "defaultPrice": -1)"),
       file + "/allUpgrades/2/defaultPrice: a price must not be negative, got -1"},
      {"rows and generator both",
       UpgradeSettingsJson(R"("useDeltaType": true, "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}])"),
       file + "/allUpgrades/2/upgrades: give the rows or the generator (useDeltaType), not both"},
      {"unknown delta type", UpgradeSettingsJson(R"("useDeltaType": true, "deltaType": "Linear")"),
       file + "/allUpgrades/2/deltaType: unknown name \"Linear\", expected one of Additive, Multiplicative"},
      {"unknown upgrade type",
       R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [{"upgradeType": "Speed"}]})",
       file + "/allUpgrades/0/upgradeType: unknown name \"Speed\", expected one of OfflineIncome, PieceSpawnInterval, "
              "Gravity, SmeltersUnlock"},
  };
  for (const BadTableCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TestWorld fresh;
    AssetsFolder folder;
    folder.Write("settings/UpgradeSettings.json", c.json);
    EXPECT_THAT(progression_test::Load(fresh.Engine(), folder), testing::ElementsAre(c.line));
    // A rejected file must leave nothing behind, not even the items that were valid.
    EXPECT_TRUE(platform::SettingsStore::Of(fresh.Engine()).Empty());
  }
}

TEST_F(UpgradeTest, UpgradesTabNeedsOneItemPerUpgradeTypeAndOreTypesInTheOreLists) {
  const std::string file = "assets/settings/UpgradeSettings.json: ";
  const std::string row = R"("upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}])";
  // The last case lists a Gravity item alone, yet just the missing sprite is reported: the check
  // for one item per type does not add its own error once a required field is absent.
  const BadTableCase cases[] = {
      {"a type without an item",
       R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
           {"upgradeType": "OfflineIncome", )" +
           row + R"(}, {"upgradeType": "PieceSpawnInterval", )" + row + R"(}, {"upgradeType": "Gravity", )" + row +
           "}]}",
       file + "/allUpgrades: no item for SmeltersUnlock"},
      {"no items", R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": []})",
       file + "/allUpgrades: must not be empty"},
      {"a game-wide upgrade among the ore types",
       UpgradeSettingsJson(
           row, R"(, "piecesUpgrades": [{"type": "UpgradeTypeListItem", "upgradeType": "Gravity", )" + row + "}]"),
       file + "/piecesUpgrades/0/type: UpgradeTypeListItem is a game-wide upgrade; it belongs in allUpgrades"},
      {"tab sprite missing", R"({"selectedTabSprite": "s", "allUpgrades": [{"upgradeType": "Gravity", )" + row + "}]}",
       file + "/tabSprite: missing required field of UpgradeSettings"},
  };
  for (const BadTableCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TestWorld fresh;
    AssetsFolder folder;
    folder.Write("settings/UpgradeSettings.json", c.json);
    EXPECT_THAT(progression_test::Load(fresh.Engine(), folder), testing::ElementsAre(c.line));
  }
}

TEST_F(UpgradeTest, DuplicateUpgradeTypeItemIsReportedAtTheSecondItem) {
  const std::string row = R"("upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}])";
  std::string json = UpgradeSettingsJson(row);
  // Inserts a second Gravity item in front of SmeltersUnlock, at index 3. The search text has to
  // match UpgradeSettingsJson character for character; if it is not found, insert throws. All four
  // types remain present, so the duplicate is the only fault.
  json.insert(json.find(R"({"upgradeType": "SmeltersUnlock")"), R"({"upgradeType": "Gravity", )" + row + "}, ");
  AssetsFolder folder;
  folder.Write("settings/UpgradeSettings.json", json);
  EXPECT_THAT(progression_test::Load(world.Engine(), folder),
              testing::ElementsAre("assets/settings/UpgradeSettings.json: /allUpgrades/3/upgradeType: Gravity has an "
                                   "item already, at index 2"));
}

// --- The ore-type chain generator ---

class UpgradeChainTest : public UpgradeTest {
 protected:
  // Three ore types on a tab whose chain inputs are given in `chain`.
  std::unique_ptr<UpgradeSettings> Tab(const std::string& chain) {
    std::vector<std::string> errors;
    // Every item starts with this one row, (0, 1, 1), so a table that the generator has not
    // touched can be recognised.
    const std::string row = R"("upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}])";
    std::string types;
    for (const char* type : {"OfflineIncome", "PieceSpawnInterval", "Gravity", "SmeltersUnlock"})
      types += std::string(types.empty() ? "" : ", ") + R"({"upgradeType": ")" + type + R"(", )" + row + "}";
    // A comma is already written in front of `chain`, so unlike `more` above it must start with a
    // field and must not be empty.
    auto tab = Read<UpgradeSettings>(R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [)" + types +
                                         R"(], "piecesUpgrades": [{"type": "OreItem", "index": 0, )" + row +
                                         R"(}, {"type": "OreItem", "index": 1, )" + row +
                                         R"(}, {"type": "OreItem", "index": 2, )" + row + "}], " + chain + "}",
                                     &errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    return tab;
  }
  // Returns a copy of the rows of the i-th ore type; the index is not checked.
  static std::vector<Upgrade> Rows(const UpgradeSettings& tab, std::size_t i) {
    return tab.PiecesUpgrades()[i]->Upgrades();
  }
};

// The first ore type is owned from the start and runs from level 1, while its successors run from
// level 0. Each successor's starting price and value are three times those of the first row before
// it.
TEST_F(UpgradeChainTest, EachOreTypeStartsAFixedMultipleAboveItsPredecessor) {
  auto tab = Tab(R"("defaultValue": 1, "defaultPrice": 10, "deltaValue": 1, "deltaPrice": 2, "maxLevel": 2,
                   "multiplierNextDefaultValue": 3)");
  ASSERT_TRUE(tab->GenerateSettings());
  EXPECT_THAT(Rows(*tab, 0), testing::ElementsAre(Upgrade(1, 10, 1), Upgrade(2, 20, 2)));
  // Seeded from the first ore type's level 1, then from each predecessor's level 0.
  EXPECT_THAT(Rows(*tab, 1), testing::ElementsAre(Upgrade(0, 30, 3), Upgrade(1, 60, 6), Upgrade(2, 120, 9)));
  // Seeded from the second type's (30, 3): price 30 * 3 = 90, doubling per level, and value 3 * 3
  // = 9, growing by 9 per level because the additive step is a share of the start value.
  EXPECT_THAT(Rows(*tab, 2), testing::ElementsAre(Upgrade(0, 90, 9), Upgrade(1, 180, 18), Upgrade(2, 360, 27)));
}

// levelNextDefaultValue picks the predecessor's row that becomes the next start. Level 2 of the
// first type is (20, 2), so the second starts there, and its own level 2, (80, 6), starts the
// third.
TEST_F(UpgradeChainTest, EachOreTypeStartsWherePredecessorsChosenLevelStands) {
  auto tab = Tab(R"("defaultValue": 1, "defaultPrice": 10, "deltaValue": 1, "deltaPrice": 2, "maxLevel": 2,
                   "levelNextDefaultValue": 2, "deltaType": "Additive")");
  ASSERT_TRUE(tab->GenerateSettings());
  EXPECT_THAT(Rows(*tab, 1), testing::ElementsAre(Upgrade(0, 20, 2), Upgrade(1, 40, 4), Upgrade(2, 80, 6)));
  EXPECT_THAT(Rows(*tab, 2), testing::ElementsAre(Upgrade(0, 80, 6), Upgrade(1, 160, 12), Upgrade(2, 320, 18)));
}

// The first type's table would end at level 2, so there is no row for level 5 to seed from. The
// call returns false, and even the first type, whose table could have been made, must keep its old
// row.
TEST_F(UpgradeChainTest, MissingSeedRowLeavesEveryOreTypeAsItWas) {
  auto tab = Tab(R"("defaultPrice": 10, "deltaPrice": 2, "maxLevel": 2, "levelNextDefaultValue": 5)");
  EXPECT_FALSE(tab->GenerateSettings());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_THAT(Rows(*tab, i), testing::ElementsAre(Upgrade(0, 1, 1)));
}

}  // namespace
