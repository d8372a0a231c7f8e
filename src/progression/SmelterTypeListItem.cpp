/*
 * Gives a smelter upgrade its label, storage key, unlock rule and value text. The look taken from
 * ButtonsSettings brings the unit word, and ValueText sets the current number into that word where
 * it holds the marker.
 */
#include "progression/SmelterTypeListItem.h"

#include "core/GameData.h"
#include "platform/Log.h"
#include "platform/data/EnumNames.h"
#include "progression/ButtonsSettings.h"
#include "progression/UpgradeType.h"
#include "runtime/StringUtils.h"

namespace UI::ListItems::Upgrades::Piece::Smelter {

std::string SmelterTypeListItem::Name() const {
  return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType));
}

bool SmelterTypeListItem::IsEnabled() const {
  // Both conditions must hold; the smelters count as unlocked from level 1 of SmeltersUnlock.
  return UpgradeListItem::IsEnabled() &&
         GameData::GetUpgradeLevel(platform::EnumName(::UI::ListItems::UpgradeType::SmeltersUnlock)) > 0;
}

std::string SmelterTypeListItem::ValueText() const {
  const std::string& unit = ValueType();
  if (unit.find(valueIdentifier) == std::string::npos) return UpgradeListItem::ValueText();
  // Made afresh on each read: the number sits inside the unit word, not in the cached text.
  const std::string number = NumberText(CurrentLevelUpgrade().Value());
  std::string text;
  std::size_t from = 0;
  // Each search starts behind the marker just replaced, so the loop moves forward and ends. With
  // the number 2, "x[VALUE] / [VALUE]" is built as "x2", then " / 2".
  for (std::size_t at = unit.find(valueIdentifier); at != std::string::npos; at = unit.find(valueIdentifier, from)) {
    text.append(unit, from, at - from).append(number);
    from = at + valueIdentifier.size();
  }
  // Adds what follows the last marker; when the word ends with the marker, this adds nothing.
  return text.append(unit, from);
}

std::string SmelterTypeListItem::GetPrefsKey() const { return std::string(platform::EnumName(upgradeType)); }

void SmelterTypeListItem::SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) {
  for (const Buttons::ButtonItemSmelterUpgrade& entry : buttonsSettings.SmeltersUpgrades()) {
    if (entry.UpgradeType() == upgradeType) {
      ButtonItem::SetButtonSettings(entry);
      // The row may have been read already (by a machine) with the old unit word.
      RecomputeTexts();
      return;
    }
  }
  platform::Log::Warning("SmelterTypeListItem: ButtonsSettings has no entry for {}", GetPrefsKey());
}

}  // namespace UI::ListItems::Upgrades::Piece::Smelter
