#pragma once

#include "platform/ComponentType.h"
#include "progression/UpgradeListItem.h"
#include "progression/UpgradeType.h"

#include <string>
#include <tuple>

namespace UI::ListItems {

// A game-wide upgrade, named by its UpgradeType. Its level is stored under the member's name and
// its look always comes from the shared entry of ButtonsSettings.
class UpgradeTypeListItem : public UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "UpgradeTypeListItem";

  ::UI::ListItems::UpgradeType UpgradeType() const { return upgradeType; }

  std::string Name() const override;  // "Piece Spawn Interval"
  bool ShowButtonOptions() const override { return false; }
  bool ShowOptionsButton() const override { return false; }
  std::string GetPrefsKey() const override;  // "SmeltersUnlock"
  // The first entry of ButtonItemsUpgrades of the same type; none leaves the look as it is.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) override;

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(UpgradeListItem::Fields(), std::tuple{Field{"upgradeType", &UpgradeTypeListItem::upgradeType,
                                                                      platform::FieldUse::Required}});
  }

 private:
  ::UI::ListItems::UpgradeType upgradeType{};
};

}  // namespace UI::ListItems
