/*
 * Loads tab settings and the shared button looks from JSON files and checks both the objects that
 * result and the error line that a broken file gives. The fixture writes a valid set of files, and
 * a test then adds or replaces one and calls Load, which returns the error lines, so an empty list
 * means success. Loaded objects are looked up in the engine's SettingsStore, by type or by file
 * name without the extension. References written as "@Name" in the JSON must end up as pointers to
 * those same stored objects.
 */
#include "progression/ButtonsSettings.h"
#include "progression/ProgressionData.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeSettings.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using progression_test::AssetsFolder;
using progression_test::Load;
using Settings::UI::Tabs::ButtonsSettings;
using Settings::UI::Tabs::TabsSettings;
using Settings::UI::Tabs::UpgradeSettings;
using testing_support::TestWorld;

// Builds a complete tab with one item per upgrade type, each with a single row at level 0, so that
// the tab itself passes validation. A caller can replace both sprite fields at once to break just
// that part.
std::string UpgradesTab(
    const std::string& sprites = R"("tabSprite": "tabUpgrades", "selectedTabSprite": "tabUpgradesOn")") {
  std::string items;
  for (const char* type : {"OfflineIncome", "PieceSpawnInterval", "Gravity", "SmeltersUnlock"})
    items += std::string(items.empty() ? "" : ", ") + R"({"upgradeType": ")" + type +
             R"(", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 1}]})";
  // The text must start with the bare brace: callers cut it off with substr(1) to put a "type"
  // field in front.
  return "{" + sprites + R"(, "tabID": 2, "allUpgrades": [)" + items + "]}";
}

// The shared looks, every member once; `boosters` replaces the boosters' list.
std::string Buttons(
    const std::string& boosters = R"([{"boosterType": "GameSpeed"}, {"boosterType": "MultiplierIncome"}])") {
  // The other three lists stay complete, so a faulty boosters list is the sole cause of an error.
  return R"({"buttonItemsUpgrades": [{"upgradeType": "OfflineIncome"}, {"upgradeType": "PieceSpawnInterval"},
                                     {"upgradeType": "Gravity"}, {"upgradeType": "SmeltersUnlock"}],
    "buttonItemsPressUpgrades": [{"upgradeType": "PressSpeedUp"}, {"upgradeType": "PressSpeedDown"},
                                 {"upgradeType": "PressStrength"}, {"upgradeType": "PressWidth"}],
    "buttonItemsBoosters": )" +
         boosters + R"(,
    "smeltersUpgrades": [{"upgradeType": "BarMeltTime"}, {"upgradeType": "OreAmount"}, {"upgradeType": "BarCost"}]})";
}

class TabsTest : public ::testing::Test {
 protected:
  TestWorld world;
  AssetsFolder folder;
  TabsTest() {
    folder.Write("settings/UpgradeSettings.json", UpgradesTab());
    // This file is not named after its type, so it states the type itself. Dropping the first
    // character of the tab's text removes its opening brace, which the prefix already supplies.
    folder.Write("settings/MoreUpgrades.json", R"({"type": "UpgradeSettings", )" + UpgradesTab().substr(1));
    folder.Write("settings/ButtonsSettings.json", Buttons());
  }
};

TEST_F(TabsTest, TabsSettingsListTheTabsAndTheOneShownFirst) {
  folder.Write("settings/TabsSettings.json", R"({"onTabClickScrollTime": 0.4,
      "onTabClickScrollCurve": [[0, 0, 0, 0], [1, 1, 0, 0]],
      "defaultTab": "@MoreUpgrades", "tabs": ["@UpgradeSettings", "@MoreUpgrades"]})");
  ASSERT_THAT(Load(world.Engine(), folder), testing::IsEmpty());
  const auto& store = platform::SettingsStore::Of(world.Engine());
  const auto& tabs = store.Get<TabsSettings>();
  // Found by file name, because two tabs of the same type are loaded. The null check has to stop
  // the test, since the pointer is dereferenced below.
  auto* more = store.Find<UpgradeSettings>("MoreUpgrades");
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(tabs.DefaultTab(), more);
  ASSERT_EQ(tabs.Tabs().size(), 2u);
  // Compares addresses, not contents: the list must point at the stored tab, not at an equal copy.
  EXPECT_EQ(tabs.Tabs()[0], store.Find<UpgradeSettings>("UpgradeSettings"));
  EXPECT_FLOAT_EQ(tabs.OnTabClickScrollTime(), 0.4f);
  EXPECT_FLOAT_EQ(tabs.OnTabClickScrollCurve().Evaluate(1), 1.0f);
  EXPECT_TRUE(more->IsEnabled());
  EXPECT_EQ(more->TabID(), 2);
  EXPECT_EQ(more->TabSprite(), "tabUpgrades");
  EXPECT_EQ(more->SelectedTabSprite(), "tabUpgradesOn");
  EXPECT_EQ(more->GetTabItems().size(), 4u);
}

// One faulty file: `json` is the whole content written to settings/`file`, and `line` is the full
// error text expected from loading it.
struct BadCase {
  const char* kind;
  const char* file;
  std::string json;
  std::string line;
};

TEST_F(TabsTest, BadTabsAndSharedLooksAreRejectedWithTheirLine) {
  const BadCase cases[] = {
      {"a tab listed twice", "TabsSettings.json",
       R"({"defaultTab": "@UpgradeSettings", "tabs": ["@UpgradeSettings", "@MoreUpgrades", "@UpgradeSettings"]})",
       "assets/settings/TabsSettings.json: /tabs/2: \"@UpgradeSettings\" is listed already; keep one"},
      {"a list far too long", "TabsSettings.json",
       [] {
         // One entry plus 10000 more makes 10001, one above the limit. The entries are also
         // duplicates, yet the length must be the one thing reported.
         std::string tabs = R"("@UpgradeSettings")";
         for (int i = 0; i < 10000; ++i) tabs += R"(, "@UpgradeSettings")";
         return R"({"defaultTab": "@UpgradeSettings", "tabs": [)" + tabs + "]}";
       }(),
       "assets/settings/TabsSettings.json: /tabs: a list of 10001 elements; designer lists hold at most 10000"},
      {"default tab not listed", "TabsSettings.json",
       R"({"defaultTab": "@MoreUpgrades", "tabs": ["@UpgradeSettings"]})",
       "assets/settings/TabsSettings.json: /defaultTab: \"@MoreUpgrades\" is not one of the tabs"},
      {"a tab left empty", "TabsSettings.json",
       R"({"defaultTab": "@UpgradeSettings", "tabs": ["@UpgradeSettings", null]})",
       "assets/settings/TabsSettings.json: /tabs/1: a tab must be given (\"@Name\")"},
      {"no tabs", "TabsSettings.json", R"({"defaultTab": "@UpgradeSettings", "tabs": []})",
       "assets/settings/TabsSettings.json: /tabs: must not be empty"},
      {"not a tab", "TabsSettings.json", R"({"defaultTab": "@ButtonsSettings", "tabs": ["@UpgradeSettings"]})",
       "assets/settings/TabsSettings.json: /defaultTab: \"@ButtonsSettings\" is not of type Tab"},
      {"negative scroll time", "TabsSettings.json",
       R"({"onTabClickScrollTime": -1, "defaultTab": "@UpgradeSettings", "tabs": ["@UpgradeSettings"]})",
       "assets/settings/TabsSettings.json: /onTabClickScrollTime: must not be negative, got -1"},
      {"empty tab sprite", "UpgradeSettings.json", UpgradesTab(R"("tabSprite": "", "selectedTabSprite": "on")"),
       "assets/settings/UpgradeSettings.json: /tabSprite: must not be empty"},
      {"shared look missing", "ButtonsSettings.json", Buttons(R"([{"boosterType": "GameSpeed"}])"),
       "assets/settings/ButtonsSettings.json: /buttonItemsBoosters: no entry for MultiplierIncome"},
      {"shared look twice", "ButtonsSettings.json",
       Buttons(R"([{"boosterType": "GameSpeed"}, {"boosterType": "MultiplierIncome"}, {"boosterType": "GameSpeed"}])"),
       "assets/settings/ButtonsSettings.json: /buttonItemsBoosters/2/boosterType: GameSpeed has an entry already, at "
       "index 0"},
      {"shared look without its member", "ButtonsSettings.json",
       Buttons(R"([{"boosterType": "GameSpeed"}, {"order": 2}])"),
       "assets/settings/ButtonsSettings.json: /buttonItemsBoosters/1/boosterType: missing required field of "
       "ButtonItemBooster"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new world and folder for each case keep settings and files of an earlier case from
    // affecting the next.
    TestWorld fresh;
    AssetsFolder broken;
    broken.Write("settings/UpgradeSettings.json", UpgradesTab());
    broken.Write("settings/MoreUpgrades.json", R"({"type": "UpgradeSettings", )" + UpgradesTab().substr(1));
    broken.Write("settings/ButtonsSettings.json", Buttons());
    // Must come after the valid files: it overwrites the one of the same name, or adds
    // TabsSettings.json, which is not among them.
    broken.Write(std::string("settings/") + c.file, c.json);
    // Matches the whole list, so a follow-up error caused by the same fault fails the case as
    // well.
    EXPECT_THAT(Load(fresh.Engine(), broken), testing::ElementsAre(c.line));
  }
}

}  // namespace
