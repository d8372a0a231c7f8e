/*
 * Finds game-wide upgrades by type, lists the tab's items in display order, and prepares the ore
 * types. GenerateSettings() chains the ore tables, each seeded from a row of the one before, and
 * hands the resulting inputs to the items. OnPiecesUpgradesChanged() ties the items to this tab
 * and numbers the ore types by position, which is why Validate() is strict about which kind of
 * item stands in which list.
 */
#include "progression/UpgradeSettings.h"

#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"
#include "progression/PieceListItem.h"
#include "progression/RarePieceListItem.h"
#include "runtime/OnePerMember.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <stdexcept>

namespace Settings::UI::Tabs {

using ::UI::ListItems::ListItem;
using ::UI::ListItems::Upgrade;
using ::UI::ListItems::UpgradeListItem;
using ::UI::ListItems::UpgradeType;
using ::UI::ListItems::UpgradeTypeListItem;

UpgradeTypeListItem& UpgradeSettings::GetUpgradeListItem(UpgradeType upgradeType) const {
  // An unnamed value is refused here, so the message after the search can name the type that has
  // no item.
  if (platform::EnumName(upgradeType).empty())
    throw std::out_of_range(fmt::format("upgradeType: not an UpgradeType ({})", static_cast<int>(upgradeType)));
  for (const auto& item : allUpgrades)
    if (item->UpgradeType() == upgradeType) return *item;
  throw std::out_of_range(fmt::format("upgradeType: no item for {}", platform::EnumName(upgradeType)));
}

Upgrade UpgradeSettings::GetCurrentUpgrade(UpgradeType upgradeType) const {
  return GetUpgradeListItem(upgradeType).CurrentLevelUpgrade();
}

// The pointers are borrowed: the three lists keep ownership, and a pointer is good only while its
// item stays in its list.
std::vector<ListItem*> UpgradeSettings::GetTabItems() const {
  std::vector<ListItem*> items;
  items.reserve(allUpgrades.size() + piecesUpgrades.size() + rarePieceUpgrades.size());
  for (const auto& item : allUpgrades) items.push_back(item.get());
  for (const auto& item : piecesUpgrades) items.push_back(item.get());
  for (const auto& item : rarePieceUpgrades) items.push_back(item.get());
  return items;
}

// With multiplier 3 and a first ore type at price 10, the second starts at 30 and the third at 90.
// With multiplier 0, levelNextDefaultValue 5 and deltaPrice 2, the second starts at the first's
// level 5 price, 10 * 2^4 = 160.
bool UpgradeSettings::GenerateSettings() {
  struct Inputs {
    bool opened;
    float value;
    float price;
  };
  // Every table first, so a missing seed row leaves all ore types as they were.
  std::vector<Inputs> inputs;
  std::vector<Upgrade> previous;
  for (std::size_t i = 0; i < piecesUpgrades.size(); ++i) {
    Upgrade seed(0, defaultPrice, defaultValue);
    if (i > 0) {
      // Only the first ore type starts at level 1, so the others' first row is at level 0.
      const int seedLevel = multiplierNextDefaultValue != 0 ? (i == 1 ? 1 : 0) : levelNextDefaultValue;
      std::optional<Upgrade> row;
      for (const Upgrade& r : previous)
        if (r.Level() == seedLevel) row = r;
      // Reached when maxLevel is below the seed level, or when multiplier and
      // levelNextDefaultValue are both 0, as the first table has no level 0. No item has been
      // changed yet.
      if (!row) return false;
      seed = multiplierNextDefaultValue != 0 ? Upgrade(row->Level(), row->PriceOfLevelUp() * multiplierNextDefaultValue,
                                                       row->Value() * multiplierNextDefaultValue)
                                             : *row;
    }
    inputs.push_back({i == 0, seed.Value(), seed.PriceOfLevelUp()});
    // Kept only as the source of the next seed. A maxLevel past the generator's limit throws here,
    // also before any item is changed.
    previous = UpgradeListItem::GenerateTable(i == 0, seed.Value(), deltaValue, seed.PriceOfLevelUp(), deltaPrice,
                                              maxLevel, deltaType);
  }
  for (std::size_t i = 0; i < piecesUpgrades.size(); ++i)
    piecesUpgrades[i]->SetSettings(inputs[i].opened, inputs[i].value, deltaValue, inputs[i].price, deltaPrice, maxLevel,
                                   deltaType);
  return true;
}

void UpgradeSettings::OnPiecesUpgradesChanged() {
  using ::UI::ListItems::Upgrades::Piece::PieceListItem;
  // The index is the position in the whole list, so moving or inserting an ore type gives those
  // after it another storage index.
  for (std::size_t i = 0; i < piecesUpgrades.size(); ++i) {
    if (auto* piece = dynamic_cast<PieceListItem*>(piecesUpgrades[i].get())) {
      piece->Initialize(*this);
      piece->SetPrefsKeyIndex(static_cast<int>(i));
    }
  }
  for (const auto& item : rarePieceUpgrades)
    if (auto* piece = dynamic_cast<PieceListItem*>(item.get())) piece->Initialize(*this);
}

void UpgradeSettings::Validate(platform::DataIssues& issues) const {
  Tab::Validate(issues);
  Utilities::CheckOnePerMember<UpgradeType>(
      issues, "allUpgrades", "upgradeType", allUpgrades, [](const auto& item) { return item->UpgradeType(); }, "item");
  const auto checkOreList = [&](std::string_view field, const ItemList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (dynamic_cast<const UpgradeTypeListItem*>(list[i].get()))
        issues.Add(fmt::format("{}/{}/type", field, i),
                   "UpgradeTypeListItem is a game-wide upgrade; it belongs in allUpgrades");
  };
  checkOreList("piecesUpgrades", piecesUpgrades);
  checkOreList("rarePieceUpgrades", rarePieceUpgrades);
  using ::UI::ListItems::Upgrades::Piece::PieceListItem;
  using ::UI::ListItems::Upgrades::Piece::RarePieceListItem;
  // A rare type among the ore types would be renumbered into an ore type's key, and an ore type
  // among the rare ones would have no storage index of its own.
  for (std::size_t i = 0; i < piecesUpgrades.size(); ++i)
    if (dynamic_cast<const RarePieceListItem*>(piecesUpgrades[i].get()))
      issues.Add(fmt::format("piecesUpgrades/{}/type", i), "a rare ore type belongs in rarePieceUpgrades");
  // Two rare types under one index would share a stored level: buying one would buy both.
  std::map<int, std::size_t> rareIndexes;
  for (std::size_t i = 0; i < rarePieceUpgrades.size(); ++i) {
    const auto* item = rarePieceUpgrades[i].get();
    if (dynamic_cast<const PieceListItem*>(item) && !dynamic_cast<const RarePieceListItem*>(item)) {
      issues.Add(fmt::format("rarePieceUpgrades/{}/type", i), "an ore type belongs in piecesUpgrades");
      // An ordinary ore type is reported once and its index is not compared with the rare ones.
      continue;
    }
    const auto* rare = dynamic_cast<const RarePieceListItem*>(item);
    if (!rare || rare->PrefsKeyIndex() < 0) continue;
    // The first holder of an index stays in the map, so with index 4 at positions 0, 1 and 2, both
    // later ones are reported against position 0. Negative indexes are not compared.
    const auto [at, added] = rareIndexes.emplace(rare->PrefsKeyIndex(), i);
    if (!added)
      issues.Add(fmt::format("rarePieceUpgrades/{}/prefsKeyIndex", i),
                 fmt::format("index {} is taken already, at index {}", rare->PrefsKeyIndex(), at->second));
  }
  if (maxOfflineDirationHours < 0)
    issues.Add("maxOfflineDirationHours", fmt::format("must not be negative, got {}", maxOfflineDirationHours));
  // The same limit GenerateTable() enforces by throwing, reported here as an issue instead.
  if (maxLevel > UpgradeListItem::MaxGeneratedLevel)
    issues.Add("maxLevel", fmt::format("at most {} levels, got {}", UpgradeListItem::MaxGeneratedLevel, maxLevel));
}

}  // namespace Settings::UI::Tabs
