#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace UI::ListItems {

// How the table generator grows an upgrade's value from level to level.
enum class DeltaType : int {
  Additive = 0,        // value · (1 + delta · steps)
  Multiplicative = 1,  // value · delta ^ steps
};

}  // namespace UI::ListItems

template <>
struct platform::EnumNames<UI::ListItems::DeltaType> {
  static constexpr std::array<std::pair<UI::ListItems::DeltaType, std::string_view>, 2> Names{{
      {UI::ListItems::DeltaType::Additive, "Additive"},
      {UI::ListItems::DeltaType::Multiplicative, "Multiplicative"},
  }};
};
