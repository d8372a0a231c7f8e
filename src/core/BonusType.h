#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game {

// What a pop-up bonus does while it runs.
enum class BonusType : int {
  SpeedBoost = 0,  // faster spawning, stronger strikes
  Money = 1,       // multiplied income
};

}  // namespace Game

template <>
struct platform::EnumNames<Game::BonusType> {
  static constexpr std::array<std::pair<Game::BonusType, std::string_view>, 2> Names{{
      {Game::BonusType::SpeedBoost, "SpeedBoost"},
      {Game::BonusType::Money, "Money"},
  }};
};
