/*
 * Adds a smelter upgrade key to the common display fields, by which ButtonsSettings checks that
 * its list matches SmelterUpgradeType.
 */
#pragma once

#include "platform/data/EnumNames.h"
#include "progression/ButtonItem.h"
#include "progression/SmelterUpgradeType.h"
#include "runtime/StringUtils.h"

#include <string>
#include <tuple>

namespace UI::ListItems::Buttons {

// The shared look of the row of one smelter upgrade.
class ButtonItemSmelterUpgrade : public ButtonItem {
 public:
  static constexpr std::string_view TypeName = "ButtonItemSmelterUpgrade";

  // Built from the key and not from upgradeName, so the label does not change with the title shown
  // to the player.
  std::string Name() const override { return Utilities::StringUtils::AddSpaces(platform::EnumName(upgradeType)); }
  ::UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType UpgradeType() const { return upgradeType; }

  static auto Fields() {
    using platform::Field;
    // Joins the base fields with the key; leaving out the base part would drop titles, pictures
    // and order from the data.
    return std::tuple_cat(ButtonItem::Fields(), std::tuple{Field{"upgradeType", &ButtonItemSmelterUpgrade::upgradeType,
                                                                 platform::FieldUse::Required}});
  }

 private:
  ::UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType upgradeType{};
};

}  // namespace UI::ListItems::Buttons
