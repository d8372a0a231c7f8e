#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game::Press {

// The way a press part travels on its down stroke; None is a part that stays where it is.
enum class MoveDirection : int { Left, Up, Right, Down, None };

}  // namespace Game::Press

template <>
struct platform::EnumNames<Game::Press::MoveDirection> {
  using E = Game::Press::MoveDirection;
  static constexpr std::array<std::pair<E, std::string_view>, 5> Names{{
      {E::Left, "Left"},
      {E::Up, "Up"},
      {E::Right, "Right"},
      {E::Down, "Down"},
      {E::None, "None"},
  }};
};
