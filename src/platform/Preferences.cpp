/*
 * Turns preferences into JSON text and back, and moves that text to and from a file. Load reads
 * the file and hands it to Parse, which starts from defaults, overwrites what it can use and
 * gathers the rest as problems in one warning. Save takes the text from ToText, has WriteDurably
 * put it into a temporary file and renames that over the real one. Failures come back as text: in
 * Loaded::warning when reading, as the returned string when saving.
 */
#include "platform/Preferences.h"

#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Far beyond any desktop, near enough to keep SDL's arithmetic in range.
constexpr long long CoordinateLimit = 1 << 20;

std::optional<int> IntegerIn(const json& object, const char* name, long long low, long long high) {
  const auto it = object.find(name);
  // A number written with a fraction, even 3.0, is not an integer to the JSON library and counts
  // as missing.
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  const long long value = it->get<long long>();
  // The range is tested before the cast; the limits used here, at most 1048576 either way, fit an
  // int.
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

// Reads "window" into preferences; adds what could not be used to problems.
void ReadWindow(const json& window, SavedWindow& saved, std::vector<std::string>& problems) {
  if (!window.is_object()) {
    problems.emplace_back("\"window\" is not an object");
    return;
  }
  const auto x = IntegerIn(window, "x", -CoordinateLimit, CoordinateLimit);
  const auto y = IntegerIn(window, "y", -CoordinateLimit, CoordinateLimit);
  const auto width = IntegerIn(window, "width", 1, CoordinateLimit);
  const auto height = IntegerIn(window, "height", 1, CoordinateLimit);
  // A place is all four numbers or none: half of one would be a guess.
  if (x && y && width && height)
    saved.rect = WindowRect{*x, *y, *width, *height};
  else
    problems.emplace_back("\"window\" needs whole numbers x, y and positive width, height");
  // Read on its own, so fullscreen is kept even when the four numbers were refused.
  if (const auto it = window.find("fullscreen"); it != window.end()) {
    if (it->is_boolean())
      saved.fullscreen = it->get<bool>();
    else
      problems.emplace_back("\"window.fullscreen\" is not true or false");
  }
  for (const auto& [key, value] : window.items())
    if (key != "x" && key != "y" && key != "width" && key != "height" && key != "fullscreen")
      problems.push_back("unknown field \"window." + key + "\"");
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// Reads errno, so call it right after the failing call, before another one can change it.
std::string SystemError(const std::string& what, const fs::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Writes all of text to a new file and flushes it to the disk.
std::string WriteDurably(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SystemError("cannot create", file);
  std::size_t written = 0;
  std::string error;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // A signal before anything was written is no failure, so the same write is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as an error too, as the loop would otherwise never end.
    if (n <= 0) {
      error = SystemError("cannot write", file);
      break;
    }
    // write may take only part of the text; the next round goes on after the bytes already
    // written.
    written += static_cast<std::size_t>(n);
  }
  if (error.empty() && ::fsync(fd) != 0) error = SystemError("cannot flush", file);
  // The file is closed on every path from here, but a close error does not replace an earlier one,
  // which is nearer the cause.
  if (::close(fd) != 0 && error.empty()) error = SystemError("cannot close", file);
  return error;
}

}  // namespace

Preferences::Loaded Preferences::Parse(std::string_view text) {
  Loaded loaded;
  // The last argument turns exceptions off; broken text gives a discarded value instead.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    loaded.warning = "not JSON";
    return loaded;
  }
  if (!root.is_object()) {
    loaded.warning = "not a JSON object";
    return loaded;
  }
  std::vector<std::string> problems;
  for (const auto& [key, value] : root.items()) {
    if (key == "window") {
      ReadWindow(value, loaded.preferences.window, problems);
    } else if (key == "language") {
      // The type is checked first because get<std::string> throws on a value that is not a string.
      const auto language = value.is_string() ? EnumFromName<Language>(value.get<std::string>()) : std::nullopt;
      if (language)
        loaded.preferences.language = *language;
      else
        problems.emplace_back("\"language\" is not \"zh\" or \"en\"");
    } else
      problems.push_back("unknown field \"" + key + "\"");
  }
  if (!problems.empty()) loaded.warning = Joined(problems) + " (defaults used there)";
  return loaded;
}

Preferences::Loaded Preferences::Load(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    Loaded loaded;
    loaded.warning = file.string() + " does not exist yet: default preferences";
    return loaded;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that could not be opened. An empty file sets the fail bit on text, not on
  // in, so it goes on to Parse and is reported as not JSON.
  if (!in) {
    Loaded loaded;
    loaded.warning = "cannot read " + file.string() + ": default preferences";
    return loaded;
  }
  Loaded loaded = Parse(text.str());
  if (!loaded.warning.empty()) loaded.warning = file.string() + ": " + loaded.warning;
  return loaded;
}

std::string Preferences::ToText() const {
  // Starting from an object makes empty preferences "{}"; a default json value would print "null",
  // which Parse rejects.
  json root = json::object();
  if (window.rect) {
    root["window"] = {{"x", window.rect->x},
                      {"y", window.rect->y},
                      {"width", window.rect->width},
                      {"height", window.rect->height},
                      {"fullscreen", window.fullscreen}};
  }
  if (language) root["language"] = std::string(EnumName(*language));
  return root.dump(2) + "\n";
}

std::string Preferences::Save(const fs::path& file) const {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  // A bare file name has no parent path, and there is then no folder to create.
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();
  }
  fs::path temporary = file;
  // Appended to the whole name, as in preferences.json.tmp, which keeps it in the same folder so
  // that the rename can replace the old file in one step.
  temporary += ".tmp";
  if (std::string error = WriteDurably(temporary, ToText()); !error.empty()) {
    fs::remove(temporary, ec);
    return error;
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    // The message is built before the clean-up, because remove overwrites ec.
    const std::string error = "cannot replace " + file.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return error;
  }
  // The rename itself is on the disk only once the folder is.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so failing to open or flush the folder does not make
  // Save fail.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace platform
