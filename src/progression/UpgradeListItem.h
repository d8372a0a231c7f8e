#pragma once

#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "progression/DeltaType.h"
#include "progression/ListItem.h"
#include "progression/Upgrade.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace UI::ListItems {

// A list item with a level the player raises by paying money. Only the reached level is kept
// (an integer in the store under GetPrefsKey()); its row comes from the table, and levels
// between two rows are interpolated, so a long upgrade needs only a few rows.
//
// The table is either given as rows or made by the generator from its inputs (useDeltaType);
// generated rows are made on first read, so play always reads rows.
class UpgradeListItem : public ListItem {
 public:
  // The player level needed to buy the next level while the upgrade stands at upgradeLevel.
  class LevelLockSetting {
   public:
    static constexpr std::string_view TypeName = "LevelLockSetting";

    LevelLockSetting() = default;
    LevelLockSetting(int upgradeLevel, int requiredLevel) : upgradeLevel(upgradeLevel), requiredLevel(requiredLevel) {}
    int UpgradeLevel() const { return upgradeLevel; }
    int RequiredLevel() const { return requiredLevel; }

    static auto Fields() {
      using platform::Field;
      using platform::FieldUse;
      return std::tuple{Field{"upgradeLevel", &LevelLockSetting::upgradeLevel, FieldUse::Required},
                        Field{"requiredLevel", &LevelLockSetting::requiredLevel, FieldUse::Required}};
    }

   private:
    int upgradeLevel = 0;
    int requiredLevel = 0;
  };

  // The generator refuses to go past this level (std::out_of_range, and an error at load): no one
  // buys that many levels, and a slip in maxLevel must not fill the memory.
  static constexpr int MaxGeneratedLevel = 10000;

  // Raised after every successful purchase.
  platform::Event<>& LevelIncreased() { return levelIncreased; }

  bool ShowButtonOptions() const override { return overriveButtonOptions; }
  bool ShowOptionsButton() const override { return true; }
  // Both pictures are shown only while the next level costs something.
  std::string_view ButtonImage() const override;
  std::string_view PriceImage() const override;
  bool IsEnabled() const override;
  std::string LevelText() const override;  // "等级 3"; empty at level 0
  std::string ValueText() const override;  // "1.5 x"
  std::string PriceText() const override;  // "最大" at the last level, "Get" when free
  bool IsAvailable() const override;       // below the last level
  bool IsPurchasable() const override;
  bool IsLocked() const override;  // level 0: not owned yet
  int CurrentLockLevel() const override;
  // Pays the price without experience, raises the stored level by one and raises
  // LevelIncreased. Does nothing when the money is short or the last level is reached.
  void OnButtonClick() override;

  // The row of the current level: interpolated between the table's rows, cached until a
  // purchase or SetMaxLevel.
  Upgrade CurrentLevelUpgrade() const;
  // The row with exactly this level; null when the table has none.
  const Upgrade* GetUpgrade(int level) const;
  const std::vector<Upgrade>& Upgrades() const { return Table(); }
  const std::vector<LevelLockSetting>& LevelLockSettings() const { return levelLockSettings; }
  bool RemoveButtonOnMaxLevel() const { return removeButtonOnMaxLevel; }

  // Designer action: keeps the seven generator inputs and makes the table from them.
  void SetSettings(bool defaultUpgradeOpened, float defaultValue, float deltaValue, float defaultPrice,
                   float deltaPrice, int maxLevel, DeltaType deltaType);
  // Designer action: SetSettings with the item's own generator inputs.
  void GenerateUpgrades();
  // Jumps to the last row: stores its level and raises Refresh (not LevelIncreased).
  void SetMaxLevel();

  // The generator's table: levels from 1 (opened) or 0 up to maxLevel; the value grows by
  // deltaType, the price geometrically by deltaPrice. Empty when maxLevel is below the first level.
  static std::vector<Upgrade> GenerateTable(bool defaultUpgradeOpened, float defaultValue, float deltaValue,
                                            float defaultPrice, float deltaPrice, int maxLevel, DeltaType deltaType);
  // A value as rows show it: below 1 rounded to two decimals, from 1 on abbreviated ("1.2K").
  static std::string NumberText(float value);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple_cat(
        ListItem::Fields(),
        std::tuple{Field{"overriveButtonOptions", &UpgradeListItem::overriveButtonOptions},
                   Field{"removeButtonOnMaxLevel", &UpgradeListItem::removeButtonOnMaxLevel},
                   Field{"upgrades", &UpgradeListItem::upgrades},
                   Field{"levelLockSettings", &UpgradeListItem::levelLockSettings},
                   Field{"useDeltaType", &UpgradeListItem::useDeltaType},
                   Field{"defaultUpgradeOpened", &UpgradeListItem::defaultUpgradeOpened},
                   Field{"defaultValue", &UpgradeListItem::defaultValue, Range::AtLeast(0)},
                   Field{"deltaValue", &UpgradeListItem::deltaValue},
                   Field{"defaultPrice", &UpgradeListItem::defaultPrice},
                   Field{"deltaPrice", &UpgradeListItem::deltaPrice}, Field{"maxLevel", &UpgradeListItem::maxLevel},
                   Field{"deltaType", &UpgradeListItem::deltaType}});
  }
  // The table must be given one way (rows, or the generator), have rows, rising levels from 0 on,
  // and finite prices that are not negative.
  void Validate(platform::DataIssues& issues) const;

 protected:
  UpgradeListItem();

  bool overriveButtonOptions = false;
  bool removeButtonOnMaxLevel = false;
  // Mutable only so that generated rows can be made on first read.
  mutable std::vector<Upgrade> upgrades;
  std::vector<LevelLockSetting> levelLockSettings;
  bool useDeltaType = false;
  bool defaultUpgradeOpened = false;
  float defaultValue = 0;
  float deltaValue = 0;
  float defaultPrice = 0;
  float deltaPrice = 0;
  int maxLevel = 0;
  DeltaType deltaType = DeltaType::Additive;

  // Remakes the cached price and value texts from the cached row, keeping its level: for items
  // whose unit word changes after the row was first read (a shared look copied in later).
  void RecomputeTexts() const;

 private:
  const std::vector<Upgrade>& Table() const;
  int FirstLevel() const;
  int LastLevel() const;
  // The stored level, clamped to the table, and its (interpolated) row.
  Upgrade GetCurrentUpgrade() const;
  void RecomputeCurrent() const;

  mutable bool tableGenerated = false;
  mutable std::optional<Upgrade> currentLevelUpgrade;
  mutable std::string currentPriceText;
  mutable std::string currentValueText;
  platform::Event<> levelIncreased;
  // Lets the store's event handlers outlive the item harmlessly (the engine may drop the
  // events before or after its settings).
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace UI::ListItems
