/*
 * Ties a press upgrade to its label, its storage key and its button look, all three picked by the
 * one upgradeType field. The enumeration's name table feeds both the key and, with spaces added,
 * the label, so changing a name there also moves the stored level to another key.
 */
#include "progression/PressTypeListItem.h"

#include "platform/Log.h"
#include "platform/data/EnumNames.h"
#include "progression/ButtonsSettings.h"
#include "runtime/StringUtils.h"

namespace UI::ListItems::Upgrades::Piece::Press {

std::string PressTypeListItem::Name() const {
  return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType));
}

std::string PressTypeListItem::GetPrefsKey() const { return std::string(platform::EnumName(upgradeType)); }

void PressTypeListItem::SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) {
  for (const Buttons::ButtonItemPressUpgrade& entry : buttonsSettings.ButtonItemsPressUpgrades()) {
    if (entry.UpgradeType() == upgradeType) {
      // The look goes in before the texts are rebuilt, because the rebuilt texts take their unit
      // word from it.
      ButtonItem::SetButtonSettings(entry);
      // The row may have been read already (by a machine) with the old unit word.
      RecomputeTexts();
      return;
    }
  }
  platform::Log::Warning("PressTypeListItem: ButtonsSettings has no entry for {}", GetPrefsKey());
}

}  // namespace UI::ListItems::Upgrades::Piece::Press
