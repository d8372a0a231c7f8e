#pragma once

#include "platform/ComponentType.h"
#include "progression/DeltaType.h"
#include "progression/Tab.h"
#include "progression/Upgrade.h"
#include "progression/UpgradeListItem.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"

#include <memory>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The upgrades tab (`settings/UpgradeSettings.json`): the game-wide upgrades, one per
// UpgradeType, then the ore types and the rare ore types; the inputs of the ore-type chain
// generator; and two settings of the offline earnings.
//
// Other parts read a game-wide upgrade with GetCurrentUpgrade(UpgradeType).
class UpgradeSettings : public Tab {
 public:
  static constexpr std::string_view TypeName = "UpgradeSettings";

  using ItemList = std::vector<std::unique_ptr<::UI::ListItems::UpgradeListItem>>;

  const std::vector<std::unique_ptr<::UI::ListItems::UpgradeTypeListItem>>& AllUpgrades() const { return allUpgrades; }
  // Ore types in unlocking order.
  const ItemList& PiecesUpgrades() const { return piecesUpgrades; }
  const ItemList& RarePieceUpgrades() const { return rarePieceUpgrades; }
  float MaxOfflineDirationHours() const { return maxOfflineDirationHours; }
  float MinOfflineEarnings() const { return minOfflineEarnings; }

  // The first item of that type. std::out_of_range ("upgradeType") for a value outside the
  // enumeration, or a type without an item (which loaded settings always have).
  ::UI::ListItems::UpgradeTypeListItem& GetUpgradeListItem(::UI::ListItems::UpgradeType upgradeType) const;
  // That item's current row: its level and value.
  ::UI::ListItems::Upgrade GetCurrentUpgrade(::UI::ListItems::UpgradeType upgradeType) const;
  // The game-wide upgrades, then the ore types, then the rare ore types.
  std::vector<::UI::ListItems::ListItem*> GetTabItems() const override;

  // Designer action: tables of the ore types, each starting where its predecessor's does (or a
  // fixed multiple above it). False, changing nothing, when an ore type lacks the row its
  // successor starts from.
  bool GenerateSettings();
  // Ore types get this tab and their list position as storage index; rare ore types get the tab
  // and keep their own index. Runs at load and after the designer edits the ore types.
  void OnPiecesUpgradesChanged();
  void OnEnable() override { OnPiecesUpgradesChanged(); }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple_cat(
        Tab::Fields(),
        std::tuple{Field{"allUpgrades", &UpgradeSettings::allUpgrades, FieldUse::Required | FieldUse::NonEmpty},
                   Field{"defaultValue", &UpgradeSettings::defaultValue, Range::AtLeast(0)},
                   Field{"levelNextDefaultValue", &UpgradeSettings::levelNextDefaultValue, Range::AtLeast(0)},
                   Field{"multiplierNextDefaultValue", &UpgradeSettings::multiplierNextDefaultValue, Range::AtLeast(0)},
                   Field{"deltaValue", &UpgradeSettings::deltaValue},
                   Field{"defaultPrice", &UpgradeSettings::defaultPrice, Range::AtLeast(0)},
                   Field{"deltaPrice", &UpgradeSettings::deltaPrice, Range::AtLeast(0)},
                   Field{"maxLevel", &UpgradeSettings::maxLevel, Range::AtLeast(0)},
                   Field{"deltaType", &UpgradeSettings::deltaType},
                   Field{"piecesUpgrades", &UpgradeSettings::piecesUpgrades},
                   Field{"rarePieceUpgrades", &UpgradeSettings::rarePieceUpgrades},
                   Field{"maxOfflineDirationHours", &UpgradeSettings::maxOfflineDirationHours},
                   Field{"minOfflineEarnings", &UpgradeSettings::minOfflineEarnings, Range::AtLeast(0)}});
  }
  // One item per UpgradeType; the ore-type lists hold no game-wide upgrades, rare ore types are
  // listed only as rare and each has a storage index of its own.
  void Validate(platform::DataIssues& issues) const;

 private:
  std::vector<std::unique_ptr<::UI::ListItems::UpgradeTypeListItem>> allUpgrades;
  float defaultValue = 0;
  int levelNextDefaultValue = 0;
  float multiplierNextDefaultValue = 0;
  float deltaValue = 0;
  float defaultPrice = 0;
  float deltaPrice = 0;
  int maxLevel = 0;
  ::UI::ListItems::DeltaType deltaType = ::UI::ListItems::DeltaType::Additive;
  ItemList piecesUpgrades;
  ItemList rarePieceUpgrades;
  float maxOfflineDirationHours = 0;
  float minOfflineEarnings = 0;
};

}  // namespace Settings::UI::Tabs
