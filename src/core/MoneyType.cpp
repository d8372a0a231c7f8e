/*
 * Maps each currency to its name and back by a linear search of one table; an unknown value gives
 * an empty view, an unknown name nullopt.
 */
#include "core/MoneyType.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<MoneyType, std::string_view>, 2> kNames{{
    {MoneyType::Money, "Money"},
    {MoneyType::Gem, "Gem"},
}};
}  // namespace

std::string_view MoneyTypeName(MoneyType type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return name;
  return {};
}

std::optional<MoneyType> MoneyTypeFromName(std::string_view name) {
  for (const auto& [value, n] : kNames)
    if (n == name) return value;
  return std::nullopt;
}
