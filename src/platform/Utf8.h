#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// One code point read from UTF-8 text and the bytes it took. An invalid sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past the last plane) is one
// byte and not valid.
struct Utf8Char {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

// The code point at `at`, which must lie inside the text.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace platform
