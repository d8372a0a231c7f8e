#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace UI::ListItems::Upgrades::Piece::Press {

// The upgrades every press variant has. The member names are their storage keys, shared by all
// variants.
enum class PressUpgradeType : int {
  PressSpeedUp = 0,
  PressSpeedDown = 1,
  PressStrength = 2,
  PressWidth = 3,
};

}  // namespace UI::ListItems::Upgrades::Piece::Press

template <>
struct platform::EnumNames<UI::ListItems::Upgrades::Piece::Press::PressUpgradeType> {
  using E = UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;
  static constexpr std::array<std::pair<E, std::string_view>, 4> Names{{
      {E::PressSpeedUp, "PressSpeedUp"},
      {E::PressSpeedDown, "PressSpeedDown"},
      {E::PressStrength, "PressStrength"},
      {E::PressWidth, "PressWidth"},
  }};
};
