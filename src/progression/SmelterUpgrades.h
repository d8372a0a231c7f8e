#pragma once

#include "platform/ComponentType.h"
#include "progression/SmelterTypeListItem.h"
#include "progression/SmelterUpgradeType.h"
#include "progression/Tab.h"
#include "progression/Upgrade.h"

#include <memory>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The smelter upgrades tab (`settings/SmelterUpgrades.json`): one item per SmelterUpgradeType.
// The smelters read their melt time, pieces per bar and bar factor with GetUpgrade.
class SmelterUpgrades : public Tab {
 public:
  static constexpr std::string_view TypeName = "SmelterUpgrades";

  using Item = ::UI::ListItems::Upgrades::Piece::Smelter::SmelterTypeListItem;
  using Type = ::UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType;

  const std::vector<std::unique_ptr<Item>>& SmelterUpgradeItems() const { return smelterUpgrades; }
  // The first item of that type. std::out_of_range ("upgradeType") for a value outside the
  // enumeration, or a type without an item (which loaded settings always have).
  Item& GetUpgradeListItem(Type upgradeType) const;
  // That item's current row.
  ::UI::ListItems::Upgrade GetUpgrade(Type upgradeType) const;
  std::vector<::UI::ListItems::ListItem*> GetTabItems() const override;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple_cat(Tab::Fields(), std::tuple{Field{"smelterUpgrades", &SmelterUpgrades::smelterUpgrades,
                                                          FieldUse::Required | FieldUse::NonEmpty}});
  }
  // One item per SmelterUpgradeType.
  void Validate(platform::DataIssues& issues) const;

 private:
  std::vector<std::unique_ptr<Item>> smelterUpgrades;
};

}  // namespace Settings::UI::Tabs
