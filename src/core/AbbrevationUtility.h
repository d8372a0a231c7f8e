#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace Utilities {

// The short text of a large amount, as every money text shows it: the number divided by the
// largest threshold it reaches, cut to a few characters, and that threshold's suffix.
class AbbrevationUtility {
 public:
  AbbrevationUtility() = delete;

  // Thresholds in ascending order; single precision, like the amounts compared with them.
  static constexpr std::array<std::pair<float, std::string_view>, 9> Abbrevations{{
      {1e3f, "K"},
      {1e6f, "M"},
      {1e9f, "B"},
      {1e12f, "T"},
      {1e15f, "q"},
      {1e18f, "Q"},
      {1e21f, "a"},
      {1e24f, "A"},
      {1e27f, "S"},
  }};

  // 1234 -> "1.23K", 123456 -> "123.4K", 12.38 -> "12.3", -1234 -> "-1.2K". Digits are cut,
  // never rounded. capital false lower-cases the suffix. NaN and infinities, which no amount
  // should be, come back as "NaN", "Infinity" and "-Infinity" rather than as a cut-off text.
  static std::string AbbreviateNumber(float number, bool capital = true);
};

}  // namespace Utilities
