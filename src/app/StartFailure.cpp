/*
 * Gathers error lines through the log's observer until the game has started or the failure has
 * been shown. Started and Report both clear watching and detach the observer, so whichever comes
 * first ends the gathering.
 */
#include "app/StartFailure.h"

#include "platform/Log.h"
#include "platform/render/MessageBox.h"

#include <fmt/format.h>

namespace app {

using platform::Log;

StartFailure::StartFailure(bool windowStart, std::filesystem::path logFile)
    : watching(windowStart), logFile(std::move(logFile)) {
  if (!watching) return;
  Log::SetObserver([this](Log::Level level, std::string_view line) {
    if (level == Log::Level::Error) Add(std::string(line));
  });
}

StartFailure::~StartFailure() {
  // Once watching is off the observer is already detached, and one set since then is left alone.
  if (watching) Log::SetObserver(nullptr);
}

void StartFailure::Add(std::string line) {
  if (watching) lines.push_back(std::move(line));
}

void StartFailure::Started() {
  if (watching) Log::SetObserver(nullptr);
  watching = false;
  lines.clear();
}

void StartFailure::Report() {
  if (!watching) return;
  Log::SetObserver(nullptr);
  watching = false;
  platform::ShowErrorBox("Oreworks could not start", Text(lines, logFile));
}

std::string StartFailure::Text(const std::vector<std::string>& lines, const std::filesystem::path& logFile) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < MaxLines; ++i) text += lines[i] + "\n";
  // With 15 lines the first 12 are shown, then "… and 3 more".
  if (lines.size() > MaxLines) text += fmt::format("… and {} more\n", lines.size() - MaxLines);
  if (lines.empty()) text += "The game stopped before it started.\n";
  if (!logFile.empty()) text += fmt::format("\nThe whole log: {}", logFile.string());
  return text;
}

}  // namespace app
