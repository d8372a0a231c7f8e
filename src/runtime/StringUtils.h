#pragma once

#include <string>
#include <string_view>

namespace Utilities {

// Text helpers for labels made from code names. Input and output are UTF-8.
class StringUtils {
 public:
  StringUtils() = delete;

  // Inserts a blank before every upper-case letter that follows a lower-case letter, and before
  // every upper-case letter but the first character that is followed by a lower-case letter:
  // "SmeltersUnlock" -> "Smelters Unlock", "XMLFile" -> "XML File". Letters are told apart by
  // their Unicode general category (Lu, Ll), so "ÉtatÜber" -> "État Über". Bytes that are not
  // valid UTF-8 pass through unchanged and count as no letter.
  static std::string AddSpaces(std::string_view inputString);

  // True for an empty text or one of Unicode white space only (the ideographic space included).
  static bool IsBlank(std::string_view text);

  // The Unicode general category tests behind AddSpaces, for one code point.
  static bool IsUpperLetter(char32_t codePoint);
  static bool IsLowerLetter(char32_t codePoint);
};

}  // namespace Utilities
