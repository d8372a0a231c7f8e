#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game {

// What a timed booster speeds up or multiplies.
enum class BoosterType : int {
  GameSpeed = 0,         // spawner, press and smelters
  MultiplierIncome = 1,  // income of every sale
};

}  // namespace Game

template <>
struct platform::EnumNames<Game::BoosterType> {
  static constexpr std::array<std::pair<Game::BoosterType, std::string_view>, 2> Names{{
      {Game::BoosterType::GameSpeed, "GameSpeed"},
      {Game::BoosterType::MultiplierIncome, "MultiplierIncome"},
  }};
};
