#pragma once

#include "platform/Texts.h"
#include "platform/render/WindowPlacement.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The player's choices about this machine's program (not progress, which lives in the store):
// one JSON object in one file, written whole or not at all. Each setting is a member of its own;
// one that is missing, of the wrong type or out of range keeps its default, so a file from
// another version still opens.
struct Preferences {
  static constexpr std::string_view FileName = "preferences.json";

  SavedWindow window;  // "window": {"x", "y", "width", "height", "fullscreen"}
  // "language": "zh" or "en", the player's choice in the options; none: the system's locale.
  std::optional<Language> language;

  struct Loaded;
  // A file that is missing or cannot be used gives the defaults (and whatever could be read),
  // with the reason in one line of Loaded::warning; it never fails.
  static Loaded Load(const std::filesystem::path& file);
  static Loaded Parse(std::string_view text);
  std::string ToText() const;
  // Through a temporary file in the same folder, flushed to the disk and renamed over the old
  // one, creating the folder if needed. Empty on success, else why not (the old file stays).
  std::string Save(const std::filesystem::path& file) const;

  friend bool operator==(const Preferences&, const Preferences&) = default;
};

struct Preferences::Loaded {
  Preferences preferences;
  std::string warning;  // empty: the file was read as it is
};

}  // namespace platform
