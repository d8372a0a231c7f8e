#pragma once

// Only fmt's core here: the formatting runs in Log.cpp, not again in each of the many files that log.
#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The engine log: debug, information, warning and error lines to stderr and to a log file.
// Debug lines are only written when the minimum level asks for them.
// Formatting uses fmt's "{}" / "{0}" placeholders and allocates nothing for short lines.
class Log {
 public:
  enum class Level { Info, Warning, Error, Debug };

  // Sets up stderr and, when logDir is not empty, a rotating file oreworks.log in it.
  // Until called, lines go to stderr only. Returns false (and says why on stderr) if the
  // file cannot be opened; logging then goes on to stderr.
  static bool Configure(const std::filesystem::path& logDir, bool toStderr = true);
  static void SetMinimumLevel(Level level);
  // Tests watch the log through this; null removes it. It sees every line, whatever the level.
  static void SetObserver(std::function<void(Level, std::string_view)> observer);
  static void Flush();

  static void Write(Level level, std::string_view line);
  // Text from outside as it may go into a log line: no byte of it can start a new line or fake
  // one (control and non-ASCII bytes and backslashes as \xNN), cut after maxShown bytes.
  static std::string Printable(std::string_view text, std::size_t maxShown = 200);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Format(Level::Debug, f, std::forward<Args>(args)...);
  }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Format(Level::Info, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Format(Level::Warning, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Format(Level::Error, f, std::forward<Args>(args)...);
  }

 private:
  template <typename... Args>
  static void Format(Level level, fmt::format_string<Args...> f, Args&&... args) {
    VFormat(level, f, fmt::make_format_args(args...));
  }
  static void VFormat(Level level, fmt::string_view f, fmt::format_args args);
};

}  // namespace platform
