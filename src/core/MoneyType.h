#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// The two currencies. Their names are also the store keys of the balances.
enum class MoneyType : int {
  Money = 0,  // earned from ore and bars
  Gem = 1,    // the second currency
};

template <>
struct platform::EnumNames<MoneyType> {
  static constexpr std::array<std::pair<MoneyType, std::string_view>, 2> Names{{
      {MoneyType::Money, "Money"},
      {MoneyType::Gem, "Gem"},
  }};
};

// "Money" / "Gem"; an empty view for a value outside the enumeration.
inline std::string_view MoneyTypeName(MoneyType type) { return platform::EnumName(type); }
inline std::optional<MoneyType> MoneyTypeFromName(std::string_view name) {
  return platform::EnumFromName<MoneyType>(name);
}
