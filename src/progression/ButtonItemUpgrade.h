/*
 * Adds a game-wide upgrade key to the common display fields, by which ButtonsSettings checks its
 * list against UpgradeType.
 */
#pragma once

#include "platform/data/EnumNames.h"
#include "progression/ButtonItem.h"
#include "progression/UpgradeType.h"
#include "runtime/StringUtils.h"

#include <string>
#include <tuple>

namespace UI::ListItems::Buttons {

// The shared look of the row of one game-wide upgrade.
class ButtonItemUpgrade : public ButtonItem {
 public:
  static constexpr std::string_view TypeName = "ButtonItemUpgrade";

  // The label follows the key, so two entries with the same title can still be told apart.
  std::string Name() const override { return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType)); }
  ::UI::ListItems::UpgradeType UpgradeType() const { return upgradeType; }

  static auto Fields() {
    using platform::Field;
    // Required, since an absent key would otherwise read as the enumeration's zero value.
    return std::tuple_cat(ButtonItem::Fields(), std::tuple{Field{"upgradeType", &ButtonItemUpgrade::upgradeType,
                                                                 platform::FieldUse::Required}});
  }

 private:
  ::UI::ListItems::UpgradeType upgradeType{};
};

}  // namespace UI::ListItems::Buttons
