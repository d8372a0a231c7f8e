#include "app/CommandLine.h"

#include "app/IsoTime.h"
#include "app/Version.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace app {
namespace {

constexpr int BadArguments = 2;

// Thrown by the checks below and turned into exit code 2; `what` already names the flag.
struct BadValue {
  std::string what;
};

[[noreturn]] void Refuse(std::string_view flag, std::string_view value, std::string_view why) {
  throw BadValue{fmt::format("{}: {} (got \"{}\")", flag, why, value)};
}

// Numbers are read here rather than by CLI11, which takes "-1" as a huge unsigned value and
// "010" as octal.
double ParseSeconds(const std::string& text) {
  constexpr std::string_view flag = "--seconds";
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
    Refuse(flag, text, "not a number of seconds");
  if (value < 0) Refuse(flag, text, "must not be negative");
  if (value > CommandLine::MaxSeconds) Refuse(flag, text, fmt::format("must be at most {:g}", CommandLine::MaxSeconds));
  return value;
}

std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end)
    Refuse("--seed", text, "must be a whole number from 0 to 18446744073709551615");
  return value;
}

DesignerAction ParseDesignerAction(const std::string& text) {
  if (text == "add-money") return DesignerAction::AddMoney;
  if (text == "set-level") return DesignerAction::SetLevel;
  if (text == "erase-progress") return DesignerAction::EraseProgress;
  Refuse("--designer", text, "must be add-money, set-level or erase-progress");
}

std::filesystem::path ExistingDirectory(std::string_view flag, const std::string& text) {
  if (text.empty()) Refuse(flag, text, "must name a directory");
  std::error_code ec;
  if (!std::filesystem::is_directory(text, ec)) Refuse(flag, text, "no such directory");
  return text;
}

std::filesystem::path NonEmptyPath(std::string_view flag, const std::string& text) {
  if (text.empty()) Refuse(flag, text, "must not be empty");
  return text;
}

// Checked now, so a long run does not fail only when it tries to write its output at the end.
std::filesystem::path OutputFile(std::string_view flag, const std::string& text) {
  std::filesystem::path file = NonEmptyPath(flag, text);
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) Refuse(flag, text, "is a directory, not a file");
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) Refuse(flag, text, "its folder does not exist");
  return file;
}

}  // namespace

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
  CLI::App cli{"Oreworks: an idle game about crushing, smelting and selling ore.", "oreworks"};
  cli.set_version_flag("--version", fmt::format("oreworks {}", Version()), "Print the version and exit");

  CommandLine result;
  std::string seconds, seed, startTime, dataDir, assetsDir, statsJson, screenshot, designer, autoplayLog, plot;
  cli.add_flag("--headless", result.headless, "Run without a window");
  cli.add_option("--seconds", seconds,
                 "Run N seconds of game time as fast as possible, then exit (default: until interrupted)")
      ->type_name("N");
  cli.add_option("--seed", seed, "Random seed, an unsigned 64-bit number (default: a new one each run)")
      ->type_name("S");
  cli.add_option("--start-time", startTime, "Game clock start, ISO 8601 such as 2024-05-01T12:00:00Z (default: now)")
      ->type_name("T");
  cli.add_option("--data-dir", dataDir, "Folder of the progress file (default: $XDG_DATA_HOME/oreworks)")
      ->type_name("DIR");
  cli.add_option("--assets", assetsDir, "Folder of the game's assets (default: found next to the program)")
      ->type_name("DIR");
  cli.add_flag("--reset-progress", result.resetProgress, "Erase all saved progress before starting");
  cli.add_option("--stats-json", statsJson, "Write the run's counters to FILE as one JSON object")->type_name("FILE");
  cli.add_option("--screenshot", screenshot, "Write the last frame to FILE as a PNG at the content's resolution")
      ->type_name("FILE");
  cli.add_flag("--autoplay", result.autoplay,
               "Let the automatic player buy every item as soon as it is affordable, cheapest first (the G key "
               "shows its graph in the window)");
  cli.add_option("--autoplay-log", autoplayLog,
                 "With --autoplay: write every purchase and level-up to FILE as CSV at the end")
      ->type_name("FILE");
  cli.add_option("--plot", plot, "With --autoplay: write its graph of the waits between purchases to FILE as a PNG")
      ->type_name("FILE");
  cli.add_option("--designer", designer,
                 "Apply a designer action of the game settings to the progress and exit: add-money, set-level "
                 "or erase-progress")
      ->type_name("ACTION");
  cli.add_flag("--yes", result.yes, "Do not ask before erase-progress");

  Parsed parsed;
  try {
    cli.parse(argc, argv);
    if (cli.count("--seconds")) result.seconds = ParseSeconds(seconds);
    if (cli.count("--seed")) result.seed = ParseSeed(seed);
    if (cli.count("--start-time")) {
      std::string problem;
      result.startTime = ParseIsoTime(startTime, problem);
      if (!result.startTime) Refuse("--start-time", startTime, problem);
    }
    if (cli.count("--data-dir")) result.dataDir = NonEmptyPath("--data-dir", dataDir);
    if (cli.count("--assets")) result.assetsDir = ExistingDirectory("--assets", assetsDir);
    if (cli.count("--stats-json")) result.statsJson = OutputFile("--stats-json", statsJson);
    if (cli.count("--screenshot")) result.screenshot = OutputFile("--screenshot", screenshot);
    if (cli.count("--autoplay-log")) result.autoplayLog = OutputFile("--autoplay-log", autoplayLog);
    if (cli.count("--plot")) result.plot = OutputFile("--plot", plot);
    // Without the player there is nothing to write: say so now rather than leave no file.
    if (!result.autoplay) {
      if (result.autoplayLog) Refuse("--autoplay-log", autoplayLog, "needs --autoplay");
      if (result.plot) Refuse("--plot", plot, "needs --autoplay");
    }
    if (cli.count("--designer")) result.designer = ParseDesignerAction(designer);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    parsed.exitCode = cli.exit(e, out, err);
    // CLI11's own codes are not ours: anything it refuses is a bad argument.
    if (parsed.exitCode != 0) {
      parsed.exitCode = BadArguments;
      parsed.error = fmt::format("oreworks: {}\nRun 'oreworks --help' for usage.\n", e.what());
    }
    parsed.output = out.str();
    return parsed;
  } catch (const BadValue& e) {
    parsed.exitCode = BadArguments;
    parsed.error = fmt::format("oreworks: {}\nRun 'oreworks --help' for usage.\n", e.what);
    return parsed;
  }
  parsed.commandLine = std::move(result);
  return parsed;
}

}  // namespace app
