/*
 * Lists the smelter upgrades and pairs each with the text used for its storage key and label.
 */
#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace UI::ListItems::Upgrades::Piece::Smelter {

// The smelter upgrades. The member names are their storage keys.
enum class SmelterUpgradeType : int {
  BarMeltTime = 0,
  OreAmount = 1,
  BarCost = 2,
};

}  // namespace UI::ListItems::Upgrades::Piece::Smelter

template <>
struct platform::EnumNames<UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType> {
  using E = UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType;
  // A new member needs a pair here and a larger array size; GetUpgradeListItem refuses a type
  // whose name comes back empty.
  static constexpr std::array<std::pair<E, std::string_view>, 3> Names{{
      {E::BarMeltTime, "BarMeltTime"},
      {E::OreAmount, "OreAmount"},
      {E::BarCost, "BarCost"},
  }};
};
