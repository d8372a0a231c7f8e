#include "core/AbbrevationUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Utilities {
namespace {

// General notation with at most 7 significant digits, "." as decimal point, no grouping and an
// upper-case exponent: the invariant text of a single-precision number.
std::string Invariant(float number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 7);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

// Where the decimal separator stands: the first ",", else the first ".".
std::size_t SeparatorIndex(const std::string& text) {
  const std::size_t comma = text.find(',');
  return comma != std::string::npos ? comma : text.find('.');
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number, bool capital) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0) return "0";  // also -0, which would otherwise read "-0"

  const float magnitude = std::fabs(number);
  for (auto it = Abbrevations.rbegin(); it != Abbrevations.rend(); ++it) {
    const auto [threshold, suffix] = *it;
    if (threshold > magnitude) continue;

    std::string text = Invariant(number / threshold);
    std::size_t width = 4;
    if (const std::size_t separator = SeparatorIndex(text); separator != std::string::npos)
      width = separator >= 3 ? 5 : 4;
    text.resize(std::min(text.size(), width));
    for (char c : suffix) text.push_back(capital ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
  }

  std::string text = Invariant(number);
  // Below 1e-4 the text is in exponent form, and cutting after its first digit would show
  // 1.5E-05 as "1.5": such an amount is nothing at one decimal.
  if (text.find('E') != std::string::npos) return number < 0 ? "-0.0" : "0.0";
  const std::size_t separator = SeparatorIndex(text);
  if (separator == std::string::npos) return text;
  text.resize(std::min(text.size(), separator + 2));
  return text;
}

}  // namespace Utilities
