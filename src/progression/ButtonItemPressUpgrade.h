/*
 * Adds a press upgrade key to the common display fields, which lets ButtonsSettings match its
 * entries with the members of PressUpgradeType.
 */
#pragma once

#include "platform/data/EnumNames.h"
#include "progression/ButtonItem.h"
#include "progression/PressUpgradeType.h"
#include "runtime/StringUtils.h"

#include <string>
#include <tuple>

namespace UI::ListItems::Buttons {

// The shared look of the row of one press upgrade, the same for every press variant.
class ButtonItemPressUpgrade : public ButtonItem {
 public:
  static constexpr std::string_view TypeName = "ButtonItemPressUpgrade";

  // Overrides the title-based label: entries stay distinguishable in the designer's lists even
  // while their titles are empty.
  std::string Name() const override { return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType)); }
  ::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType UpgradeType() const { return upgradeType; }

  static auto Fields() {
    using platform::Field;
    // Fields of the base come first, then the key, which has no usable default and so is required.
    return std::tuple_cat(ButtonItem::Fields(), std::tuple{Field{"upgradeType", &ButtonItemPressUpgrade::upgradeType,
                                                                 platform::FieldUse::Required}});
  }

 private:
  ::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType upgradeType{};
};

}  // namespace UI::ListItems::Buttons
