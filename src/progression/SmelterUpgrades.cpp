/*
 * Finds the item of a smelter upgrade type, reads its current row and hands the items to the tab
 * list. The lookup is a linear search that throws when it finds nothing, so callers get a
 * reference and need no null test.
 */
#include "progression/SmelterUpgrades.h"

#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"
#include "runtime/OnePerMember.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Settings::UI::Tabs {

SmelterUpgrades::Item& SmelterUpgrades::GetUpgradeListItem(Type upgradeType) const {
  // An empty name marks a value outside the enumeration, such as a number cast to Type. The
  // message shows the raw number, as there is no name to print.
  if (platform::EnumName(upgradeType).empty())
    throw std::out_of_range(fmt::format("upgradeType: not a SmelterUpgradeType ({})", static_cast<int>(upgradeType)));
  for (const auto& item : smelterUpgrades)
    if (item->UpgradeType() == upgradeType) return *item;
  throw std::out_of_range(fmt::format("upgradeType: no item for {}", platform::EnumName(upgradeType)));
}

::UI::ListItems::Upgrade SmelterUpgrades::GetUpgrade(Type upgradeType) const {
  return GetUpgradeListItem(upgradeType).CurrentLevelUpgrade();
}

std::vector<::UI::ListItems::ListItem*> SmelterUpgrades::GetTabItems() const {
  std::vector<::UI::ListItems::ListItem*> items;
  items.reserve(smelterUpgrades.size());
  // The pointers are borrowed from the unique_ptrs and stay valid only as long as the tab keeps
  // those items.
  for (const auto& item : smelterUpgrades) items.push_back(item.get());
  return items;
}

void SmelterUpgrades::Validate(platform::DataIssues& issues) const {
  Tab::Validate(issues);
  Utilities::CheckOnePerMember<Type>(
      issues, "smelterUpgrades", "upgradeType", smelterUpgrades, [](const auto& item) { return item->UpgradeType(); },
      "item");
}

}  // namespace Settings::UI::Tabs
