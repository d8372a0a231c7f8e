#pragma once

#include "platform/ComponentType.h"
#include "progression/PressUpgradeType.h"
#include "progression/UpgradeListItem.h"

#include <string>
#include <tuple>

namespace UI::ListItems::Upgrades::Piece::Press {

// One upgrade of a press variant: travel time up or down, strength or width. Every variant holds
// its own set, but the level is stored under the member name, so variants share one level per
// type and each reads it through its own table.
class PressTypeListItem : public UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "PressTypeListItem";

  PressUpgradeType UpgradeType() const { return upgradeType; }

  std::string Name() const override;         // "Press Speed Up"
  std::string GetPrefsKey() const override;  // "PressSpeedUp"
  // The first entry of ButtonItemsPressUpgrades of the same type; none leaves the look as it is.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) override;

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(UpgradeListItem::Fields(), std::tuple{Field{"upgradeType", &PressTypeListItem::upgradeType,
                                                                      platform::FieldUse::Required}});
  }

 private:
  PressUpgradeType upgradeType{};
};

}  // namespace UI::ListItems::Upgrades::Piece::Press
