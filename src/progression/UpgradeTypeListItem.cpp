#include "progression/UpgradeTypeListItem.h"

#include "platform/Log.h"
#include "platform/data/EnumNames.h"
#include "progression/ButtonsSettings.h"
#include "runtime/StringUtils.h"

namespace UI::ListItems {

std::string UpgradeTypeListItem::Name() const {
  return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType));
}

std::string UpgradeTypeListItem::GetPrefsKey() const { return std::string(platform::EnumName(upgradeType)); }

void UpgradeTypeListItem::SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) {
  for (const Buttons::ButtonItemUpgrade& entry : buttonsSettings.ButtonItemsUpgrades()) {
    if (entry.UpgradeType() == upgradeType) {
      ButtonItem::SetButtonSettings(entry);
      // The row may have been read already (by a machine) with the old unit word.
      RecomputeTexts();
      return;
    }
  }
  // Loaded settings always have the entry; settings made in code may not.
  platform::Log::Warning("UpgradeTypeListItem: ButtonsSettings has no entry for {}", GetPrefsKey());
}

}  // namespace UI::ListItems
