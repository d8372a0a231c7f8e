#pragma once

#include "platform/data/EnumNames.h"

namespace platform {

// Where a text stands relative to its position: its left end, its centre or its right end
// there (vertically it is always centred).
enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<std::pair<TextAlignment, std::string_view>, 3> Names{
      {{TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}}};
};

}  // namespace platform
