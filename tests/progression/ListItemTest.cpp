/*
 * Builds upgrade list items and button settings from JSON text and checks what an item takes from
 * its type, from its own fields and from the settings. Copying a look finds the settings entry
 * with the item's upgrade type, overwrites most display fields and leaves the item's currency
 * picture and countdown texts alone. The start-timer event is covered as well: it hands back what
 * the subscribed callback returns, or null when nobody is subscribed.
 */
#include "progression/ButtonItemBooster.h"
#include "progression/ButtonItemPressUpgrade.h"
#include "progression/ButtonItemSmelterUpgrade.h"
#include "progression/ButtonsSettings.h"
#include "progression/ProgressionData.h"
#include "progression/UpgradeTypeListItem.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using progression_test::Read;
using Settings::UI::Tabs::ButtonsSettings;
using testing_support::TestWorld;
using UI::ListItems::UpgradeTypeListItem;

// Shared looks for every member; the Gravity entry has a look of its own to copy.
std::string ButtonsJson(const std::string& gravity = R"("upgradeName": "Falling", "valueType": "g",
    "upgradeImage": "apple", "priceImage": "entryCoin", "buttonImage": "green", "pulseButtonWhenAvailable": true,
    "useCustomButtonTemplate": true, "timerOutputType": "Hours", "timerAdditionalOutputString": "entry",
    "buttonClickSound": "UIClick", "order": 7)") {
  // The argument is pasted in behind a comma, so it has to be one or more whole JSON members
  // without braces. The other entries hold only their type, which is why names read from them must
  // come from the enumeration.
  return R"({"buttonItemsUpgrades": [{"upgradeType": "OfflineIncome"}, {"upgradeType": "PieceSpawnInterval"},
                                     {"upgradeType": "Gravity", )" +
         gravity + R"(}, {"upgradeType": "SmeltersUnlock"}],
    "buttonItemsPressUpgrades": [{"upgradeType": "PressSpeedUp"}, {"upgradeType": "PressSpeedDown"},
                                 {"upgradeType": "PressStrength"}, {"upgradeType": "PressWidth"}],
    "buttonItemsBoosters": [{"boosterType": "GameSpeed"}, {"boosterType": "MultiplierIncome"}],
    "smeltersUpgrades": [{"upgradeType": "BarMeltTime"}, {"upgradeType": "OreAmount"}, {"upgradeType": "BarCost"}]})";
}

class ListItemTest : public ::testing::Test {
 protected:
  TestWorld world;
  // `more` lands directly behind the closing bracket of the table, so it is either empty or starts
  // with its own comma. The first row has level 1 and value 1, the value that later shows in the
  // item's text.
  static std::unique_ptr<UpgradeTypeListItem> Item(const std::string& type, const std::string& more = "") {
    return Read<UpgradeTypeListItem>(R"({"upgradeType": ")" + type +
                                     R"(", "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 1},
                                                       {"level": 2, "priceOfLevelUp": 20, "value": 2}])" +
                                     more + "}");
  }
};

TEST_F(ListItemTest, SetButtonSettingsCopiesTheSharedLookAndKeepsCurrencyAndCountdown) {
  std::vector<std::string> errors;
  auto buttons = Read<ButtonsSettings>(ButtonsJson(), &errors);
  ASSERT_THAT(errors, testing::IsEmpty());
  auto item = Item("Gravity", R"(, "upgradeName": "Own", "priceImage": "gem", "timerOutputType": "Minutes",
                                   "timerAdditionalOutputString": "left", "order": 1)");
  ASSERT_FALSE(item->ShowButtonOptions());  // so the bottom list calls SetButtonSettings
  (void)item->ValueText();                  // read once before the shared look arrives

  item->SetButtonSettings(*buttons);

  // These fields take the shared entry's values even where the item had its own: "Own" becomes
  // "Falling" and order 1 becomes 7.
  EXPECT_EQ(item->UpgradeName(), "Falling");
  EXPECT_EQ(item->ValueType(), "g");
  EXPECT_EQ(item->UpgradeImage(), "apple");
  EXPECT_EQ(item->ButtonImage(), "green");
  EXPECT_EQ(item->ButtonClickSound(), "UIClick");
  EXPECT_EQ(item->Order(), 7);
  EXPECT_TRUE(item->PulseButtonWhenAvailable());
  EXPECT_TRUE(item->UseCustomButtonTemplate());
  // The shared entry offers "entryCoin", "Hours" and "entry" for these three, so a copy of the
  // whole look would fail here.
  EXPECT_EQ(item->PriceImage(), "gem");
  EXPECT_EQ(item->TimerOutputType(), "Minutes");
  EXPECT_EQ(item->TimerAdditionalOutputString(), "left");
  // The text was already read once while the item had no unit, so a text kept from that read would
  // lack the "g".
  EXPECT_EQ(item->ValueText(), "1 g");  // the unit word reads through the copied look
}

TEST_F(ListItemTest, NamesAndKeysComeFromTheEnumerationMembers) {
  auto item = Item("PieceSpawnInterval");
  // The display name is the member name split before its capitals, while the key stays the unsplit
  // member name.
  EXPECT_EQ(item->Name(), "Piece Spawn Interval");
  EXPECT_EQ(item->GetPrefsKey(), "PieceSpawnInterval");
  EXPECT_FALSE(item->ShowOptionsButton());
  EXPECT_FALSE(item->UseTimer());
  // The designer's defaults of every item.
  EXPECT_EQ(item->TimerOutputType(), "Seconds");
  EXPECT_EQ(item->ButtonClickSound(), "UIBuyItemClick");

  auto buttons = Read<ButtonsSettings>(ButtonsJson());
  EXPECT_EQ(buttons->ButtonItemsBoosters()[1].Name(), "Multiplier Income");
  EXPECT_EQ(buttons->ButtonItemsPressUpgrades()[3].Name(), "Press Width");
  EXPECT_EQ(buttons->SmeltersUpgrades()[0].Name(), "Bar Melt Time");
}

TEST_F(ListItemTest, StartTimerAnswersWithTheBoundRowsCountdownOrNone) {
  auto item = Item("Gravity");
  item->InvokeUIRefresh();  // nobody listens: nothing happens
  EXPECT_EQ(item->InvokeUIStartTimer(5), nullptr);

  int countdown = 0;  // stands in for the row's timer
  // Just the address matters, as the test compares pointers. Nothing may be called through it,
  // since an int lies there.
  auto* timer = reinterpret_cast<Utilities::Timer*>(&countdown);
  std::vector<std::pair<float, float>> calls;
  auto token = item->SubscribeStartTimer([&](float initialTime, float time) {
    calls.emplace_back(initialTime, time);
    return timer;
  });
  EXPECT_EQ(item->InvokeUIStartTimer(5), timer);
  // With one argument the time left equals the full time, so 5 arrives as (5, 5); here both are
  // given and arrive as (60, 42).
  EXPECT_EQ(item->InvokeUIStartTimer(60, 42), timer);
  EXPECT_THAT(calls, testing::ElementsAre(std::pair(5.0f, 5.0f), std::pair(60.0f, 42.0f)));

  item->UnsubscribeStartTimer(token);
  EXPECT_EQ(item->InvokeUIStartTimer(5), nullptr);
}

TEST_F(ListItemTest, MissingSharedEntryLeavesTheLookAsItWas) {
  std::vector<std::string> errors;
  auto buttons = Read<ButtonsSettings>(R"({"buttonItemsUpgrades": [], "buttonItemsPressUpgrades": [],
      "buttonItemsBoosters": [], "smeltersUpgrades": []})",
                                       &errors);
  EXPECT_FALSE(errors.empty());  // settings like these never load
  // The capture has to exist before the settings are applied, or the message would be logged
  // unseen.
  testing_support::LogCapture log;
  auto item = Item("Gravity", R"(, "upgradeName": "Own")");
  item->SetButtonSettings(*buttons);
  EXPECT_EQ(item->UpgradeName(), "Own");
  EXPECT_EQ(log.Count("ButtonsSettings has no entry for Gravity"), 1);
}

}  // namespace
