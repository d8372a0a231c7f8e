#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// Designer data keeps the order of the file's members, so problems are reported top to bottom.
using Json = nlohmann::ordered_json;

// Appends "/token" to a JSON pointer, with its escapes: "~" is "~0", "/" is "~1".
inline void AppendPointerToken(std::string& pointer, std::string_view token) {
  pointer += '/';
  for (const char c : token) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
}

}  // namespace platform
