#pragma once

#include <optional>
#include <string_view>

// The two currencies. Their names are also the store keys of the balances.
enum class MoneyType : int {
  Money = 0,  // earned from ore and bars
  Gem = 1,    // the second currency
};

// "Money" / "Gem"; an empty view for a value outside the enumeration.
std::string_view MoneyTypeName(MoneyType type);
std::optional<MoneyType> MoneyTypeFromName(std::string_view name);
