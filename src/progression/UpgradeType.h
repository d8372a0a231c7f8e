#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace UI::ListItems {

// The game-wide upgrades. The member names are also their storage keys, so they never change;
// the numbers have gaps where members were retired.
enum class UpgradeType : int {
  OfflineIncome = 3,       // money per hour while the game is closed
  PieceSpawnInterval = 4,  // seconds between two ore spawns
  Gravity = 8,             // factor on the physics world's base gravity
  SmeltersUnlock = 9,      // a level above 0 unlocks the smelters screen
};

}  // namespace UI::ListItems

template <>
struct platform::EnumNames<UI::ListItems::UpgradeType> {
  static constexpr std::array<std::pair<UI::ListItems::UpgradeType, std::string_view>, 4> Names{{
      {UI::ListItems::UpgradeType::OfflineIncome, "OfflineIncome"},
      {UI::ListItems::UpgradeType::PieceSpawnInterval, "PieceSpawnInterval"},
      {UI::ListItems::UpgradeType::Gravity, "Gravity"},
      {UI::ListItems::UpgradeType::SmeltersUnlock, "SmeltersUnlock"},
  }};
};
