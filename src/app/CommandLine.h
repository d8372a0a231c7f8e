#pragma once

#include "platform/Texts.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The designer actions of the game settings, for designers and testers: they change the store
// and exit without running the game.
enum class DesignerAction { AddMoney, SetLevel, EraseProgress };

// What stands where the game's host application would be: nothing, the desktop's rewarded
// break, or an external program spoken to over its standard input and output.
enum class HostMode { None, Break, Exec };

// What the player asked for on the command line, checked: every value here is usable.
struct CommandLine {
  bool headless = false;
  std::optional<double> seconds;      // game seconds to run as fast as possible; none: until stopped
  std::optional<std::uint64_t> seed;  // none: pick one
  std::optional<std::chrono::system_clock::time_point> startTime;  // none: the real time at start
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;  // an existing directory
  bool resetProgress = false;
  bool repairProgress = false;       // back the store up, then reset the values the game never writes
  std::optional<int> restoreBackup;  // the backup generation to put in the store's place, 1 the newest
  std::optional<std::filesystem::path> exportProgress;  // write the progress there as JSON and exit
  std::optional<std::filesystem::path> importProgress;  // an existing file: replace the progress with it and exit
  std::optional<std::filesystem::path> statsJson;       // in an existing directory
  std::optional<std::filesystem::path> screenshot;      // in an existing directory
  std::optional<std::filesystem::path> audioOut;        // WAV of the run's sound; in an existing directory
  bool autoplay = false;                                // the automatic player buys everything it can
  std::optional<std::filesystem::path> autoplayLog;     // CSV of its purchases; in an existing directory
  std::optional<std::filesystem::path> plot;            // PNG of its graph; in an existing directory
  std::optional<DesignerAction> designer;
  bool yes = false;                        // no confirmation question for erase-progress
  std::optional<HostMode> host;            // none: the break in the window, no host headless
  std::filesystem::path hostProgram;       // with HostMode::Exec: run as it is, never by a shell
  std::optional<platform::Language> lang;  // this run's language; none: the preferences, else the locale

  static constexpr double MaxSeconds = 1e9;

  struct Parsed;
  // Never throws for bad input: a bad value gives exit code 2 and a message naming the flag.
  static Parsed Parse(int argc, const char* const* argv);
};

struct CommandLine::Parsed {
  std::optional<CommandLine> commandLine;  // set: run with it
  int exitCode = 0;                        // otherwise exit with this code...
  std::string output;                      // ...after printing this (help and version: stdout)
  std::string error;                       // ...or this (bad arguments: stderr)
};

}  // namespace app
