#pragma once

#include "platform/data/Json.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class DataErrors;

// Reads one designer-data file: comments allowed, a syntax error reported with its line and
// column, and a member given twice in one object reported (the parser would keep one silently).
class JsonFile {
 public:
  // Deeper nesting is refused before parsing: no designer file comes near it, and the parser
  // and the messages that describe values recurse.
  static constexpr std::size_t MaxDepth = 256;

  // The document, or none when the file cannot be read or parsed (the problem is reported
  // under `display`).
  static std::optional<Json> Read(const std::filesystem::path& path, std::string_view display, DataErrors& errors);
  static std::optional<Json> Parse(std::string_view text, std::string_view display, DataErrors& errors);
};

}  // namespace platform
