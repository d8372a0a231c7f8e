#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

// The one name table of an enumeration, used by designer data (and free for storage keys and
// labels). The enumeration's owner specialises it in the enumeration's own header, so every
// user sees the same table:
//
//   template <> struct platform::EnumNames<MoneyType> {
//     static constexpr std::array<std::pair<MoneyType, std::string_view>, 2> Names{{
//         {MoneyType::Money, "Money"}, {MoneyType::Gem, "Gem"}}};
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Names.size();
};

// The member's name; empty for a value outside the table.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::Names)
    if (v == value) return name;
  return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::Names)
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace platform
