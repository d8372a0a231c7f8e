#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// What stopped a start that was to open the game's window before the game ran: the error lines
// are kept and shown in a message box, since a game started from the desktop's menu has no
// terminal for them.
class StartFailure {
 public:
  // Watches the log's errors while the start is a window start; otherwise does nothing.
  explicit StartFailure(bool windowStart, std::filesystem::path logFile);
  ~StartFailure();
  StartFailure(const StartFailure&) = delete;
  StartFailure& operator=(const StartFailure&) = delete;

  // A line said outside the log (the designer data's problems go to stderr as they are).
  void Add(std::string line);
  // The game runs: from here on it speaks in its window.
  void Started();
  // After a run that failed: shows the box, if the game never started.
  void Report();

  const std::vector<std::string>& Lines() const { return lines; }

  static constexpr std::size_t MaxLines = 12;
  // The box's text: the first lines, a count of the others, and where the whole log is.
  static std::string Text(const std::vector<std::string>& lines, const std::filesystem::path& logFile);

 private:
  bool watching;
  std::filesystem::path logFile;
  std::vector<std::string> lines;
};

}  // namespace app
