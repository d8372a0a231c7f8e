#pragma once

#include "platform/ComponentType.h"

namespace platform {

// Extra uses of a designer field, combined with FieldUse: `FieldUse::Required | NonEmpty`.
// NonEmpty: the list, table, text or curve must have at least one element (and so be given).
inline constexpr FieldUse NonEmpty = static_cast<FieldUse>(2);

constexpr FieldUse operator|(FieldUse a, FieldUse b) {
  return static_cast<FieldUse>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasUse(FieldUse use, FieldUse flag) {
  return (static_cast<std::uint8_t>(use) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace platform
