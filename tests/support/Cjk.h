#pragma once

#include <string_view>

namespace testing_support {

// Whether the UTF-8 text holds a character of the game's own (Chinese) texts: CJK ideographs
// and radicals, compatibility ideographs, full-width forms.
inline bool HasCjk(std::string_view text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xF0) != 0xE0) continue;
    const char32_t c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                       (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
  }
  return false;
}

}  // namespace testing_support
