#pragma once

#include "platform/ComponentType.h"
#include "progression/SmelterUpgradeType.h"
#include "progression/UpgradeListItem.h"

#include <string>
#include <string_view>
#include <tuple>

namespace UI::ListItems::Upgrades::Piece::Smelter {

// One smelter upgrade: melt time, pieces per bar or bar value. Shown only once the smelters
// screen is bought. Its unit word may hold "[VALUE]" where the number goes ("x[VALUE]" reads x2).
class SmelterTypeListItem : public UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "SmelterTypeListItem";
  static constexpr std::string_view valueIdentifier = "[VALUE]";

  SmelterUpgradeType UpgradeType() const { return upgradeType; }

  std::string Name() const override;  // "Bar Melt Time"
  // The upgrade's own rule, and the smelters screen is unlocked.
  bool IsEnabled() const override;
  // The unit word with every "[VALUE]" replaced by the number; without one, "1.5 s".
  std::string ValueText() const override;
  std::string GetPrefsKey() const override;  // "BarMeltTime"
  // The first entry of SmeltersUpgrades of the same type; none leaves the look as it is.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) override;

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(UpgradeListItem::Fields(), std::tuple{Field{"upgradeType", &SmelterTypeListItem::upgradeType,
                                                                      platform::FieldUse::Required}});
  }

 private:
  SmelterUpgradeType upgradeType{};
};

}  // namespace UI::ListItems::Upgrades::Piece::Smelter
