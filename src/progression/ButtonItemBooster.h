/*
 * Ties a display entry to one booster, so that ButtonsSettings can check its list against the
 * enumeration.
 */
#pragma once

#include "core/BoosterType.h"
#include "platform/data/EnumNames.h"
#include "progression/ButtonItem.h"
#include "runtime/StringUtils.h"

#include <string>
#include <tuple>

namespace UI::ListItems::Buttons {

// The shared look of the row of one booster.
class ButtonItemBooster : public ButtonItem {
 public:
  static constexpr std::string_view TypeName = "ButtonItemBooster";

  // The label comes from the enumeration's name, so changing upgradeName leaves it as it was.
  std::string Name() const override { return Utilities::StringUtils::AddSpaces(platform::EnumName(boosterType)); }
  ::Game::BoosterType BoosterType() const { return boosterType; }

  static auto Fields() {
    using platform::Field;
    // The key is required because a missing one would leave boosterType at its zero value.
    return std::tuple_cat(ButtonItem::Fields(), std::tuple{Field{"boosterType", &ButtonItemBooster::boosterType,
                                                                 platform::FieldUse::Required}});
  }

 private:
  ::Game::BoosterType boosterType{};
};

}  // namespace UI::ListItems::Buttons
