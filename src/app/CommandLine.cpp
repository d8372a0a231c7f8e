/*
 * Turns the program's arguments into a CommandLine, or into an exit code with the text to print.
 * CLI11 splits the arguments and fills flags and raw strings; a check for missing values follows,
 * then each given string goes through its own parser, and combinations that contradict each other
 * are refused. Helpers report a problem by throwing BadValue, which Parse catches beside CLI11's
 * own exceptions, so callers get both kinds of failure in the same form. Path checks look at the
 * disk but create nothing, and printing is left to the caller.
 */
#include "app/CommandLine.h"

#include "app/IsoTime.h"
#include "app/ProgressBackups.h"
#include "app/Version.h"
#include "platform/data/EnumNames.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace app {
namespace {

// Shared by CLI11's refusals and the checks here, so a script can recognise a bad argument by one
// code.
constexpr int BadArguments = 2;

// Thrown by the checks below and turned into exit code 2; `what` already names the flag.
struct BadValue {
  std::string what;
};

std::string Usage(std::string_view problem) {
  return fmt::format("oreworks: {}\nRun 'oreworks --help' for usage.\n", problem);
}

// `why` reads after the flag: "--seconds must not be negative, got "-1"".
[[noreturn]] void Refuse(std::string_view flag, std::string_view value, std::string_view why) {
  throw BadValue{fmt::format("{} {}, got \"{}\"", flag, why, value)};
}

// CLI11's own refusals in the same plain words as ours.
std::string PlainFailure(const CLI::App* cli, const CLI::Error& e) {
  const std::string what = e.what();
  // CLI11 reports a repeated option as an ArgumentMismatch whose text starts with the option's
  // name and a colon and contains "At Most". The loop finds the option by that prefix. If the
  // wording does not match, CLI11's own text is passed on, so the user still gets a reason.
  if (e.get_name() == "ArgumentMismatch" && what.find("At Most") != std::string::npos) {
    for (const CLI::Option* option : cli->get_options())
      if (what.rfind(option->get_name() + ":", 0) == 0)
        return Usage(fmt::format("{} is given more than once; give it once", option->get_name()));
  }
  return Usage(what);
}

// The options that take a value, each with what it needs, said the same way whether the value is
// missing or cannot be used. To CLI11 the value is optional, so that a missing one ("--seconds"
// at the end, or before another option) reaches Check instead of CLI11's "1 required N missing".
class ValueOptions {
 public:
  explicit ValueOptions(CLI::App& cli) : cli(cli) {}
  // Registers the option with CLI11 and remembers what it needs for later messages. The string is
  // filled during parsing, after this call returns, so it must outlive both the parser and this
  // object.
  void Add(const std::string& flag, std::string& value, const std::string& typeName, std::string needs,
           const std::string& description) {
    // Zero values are accepted here, which leaves the string empty for Check to find; a second
    // value is not.
    cli.add_option(flag, value, description)->type_name(typeName)->expected(0, 1);
    options.push_back({flag, &value, std::move(needs)});
  }
  // After parsing: every option given has a value that is not empty.
  void Check() const {
    // Must run after parsing and before the single parsers, which would otherwise see an empty
    // text and quote it as a wrong value. An explicit empty argument counts as missing too:
    // --seconds "" gives "--seconds needs a number of seconds".
    for (const Entry& option : options)
      if (cli.count(option.flag) && option.value->empty())
        throw BadValue{fmt::format("{} needs {}", option.flag, option.needs)};
  }
  // "--seconds needs a number of seconds, got "abc"".
  [[noreturn]] void RefuseValue(std::string_view flag, std::string_view value) const {
    for (const Entry& option : options)
      if (option.flag == flag) Refuse(flag, value, "needs " + option.needs);
    // Reached when the flag was not registered through Add. It also keeps the promise that this
    // function does not return.
    Refuse(flag, value, "needs another value");
  }

 private:
  struct Entry {
    std::string flag;
    // A pointer, because the text is not there yet when the entry is made.
    const std::string* value;
    std::string needs;
  };
  CLI::App& cli;
  std::vector<Entry> options;
};

// Numbers are read here rather than by CLI11, which takes "-1" as a huge unsigned value and
// "010" as octal.
double ParseSeconds(const ValueOptions& options, const std::string& text) {
  constexpr std::string_view flag = "--seconds";
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12s" stops at the s and is refused, while "1e3" is read as
  // 1000. The finite test is needed because from_chars also accepts "inf" and "nan".
  if (error != std::errc{} || stop != end || !std::isfinite(value)) options.RefuseValue(flag, text);
  // Tested after the form, so "-5" is told that it is negative, not that it is no number.
  if (value < 0) Refuse(flag, text, "must not be negative");
  if (value > CommandLine::MaxSeconds)
    Refuse(flag, text, fmt::format("must be at most {:g} seconds", CommandLine::MaxSeconds));
  return value;
}

std::uint64_t ParseSeed(const ValueOptions& options, const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
  // around. It reads base ten, making "010" ten, and reports 18446744073709551616 as out of range.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) options.RefuseValue("--seed", text);
  return value;
}

// Names must match exactly, including case. RefuseValue throws, so no return is needed at the end.
DesignerAction ParseDesignerAction(const ValueOptions& options, const std::string& text) {
  if (text == "add-money") return DesignerAction::AddMoney;
  if (text == "set-level") return DesignerAction::SetLevel;
  if (text == "erase-progress") return DesignerAction::EraseProgress;
  options.RefuseValue("--designer", text);
}

// Sets the mode and, for exec, the program. Other fields of the result are left alone.
void ParseHost(const ValueOptions& options, const std::string& text, CommandLine& result) {
  constexpr std::string_view exec = "exec:";
  if (text == "none") {
    result.host = HostMode::None;
  } else if (text == "break") {
    result.host = HostMode::Break;
  } else if (text.starts_with(exec) && text.size() > exec.size()) {
    // The length test above refuses a bare "exec:" with no program. Everything after the first
    // colon is kept unsplit, so "exec:a b" names the program "a b".
    result.host = HostMode::Exec;
    result.hostProgram = text.substr(exec.size());
  } else {
    options.RefuseValue("--host", text);
  }
}

// Empty: the newest.
int ParseBackup(const std::string& text) {
  constexpr std::string_view flag = "--restore-backup";
  // This option is registered without ValueOptions, so a missing value is not refused by Check and
  // arrives here as an empty text.
  if (text.empty()) return 1;
  int value = 0;
  const char* end = text.data() + text.size();
  // Zero, numbers above the limit, trailing characters and values too large for an int all end in
  // the same refusal, which states the range.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || value < 1 || value > ProgressBackups::Generations)
    Refuse(flag, text, fmt::format("needs a backup number from 1 (the newest) to {}", ProgressBackups::Generations));
  return value;
}

std::filesystem::path ExistingFile(std::string_view flag, const std::string& text) {
  // With an error code the test returns false for a path that cannot be examined. The throwing
  // form would raise an exception that Parse does not catch.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(text, ec)) Refuse(flag, text, "needs an existing file");
  return text;
}

std::filesystem::path ExistingDirectory(const ValueOptions& options, std::string_view flag, const std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_directory(text, ec)) options.RefuseValue(flag, text);
  return text;
}

// Checked now, so a long run does not fail only when it tries to write its output at the end.
std::filesystem::path OutputFile(std::string_view flag, const std::string& text) {
  const std::filesystem::path file = text;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) Refuse(flag, text, "needs a file name, not a folder");
  // A bare name such as "run.csv" has an empty parent path, which is not a directory by itself; it
  // means the current folder. The file need not exist yet, and one that does is accepted.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) Refuse(flag, text, "needs a file in an existing folder");
  return file;
}

}  // namespace

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
  CLI::App cli{"Oreworks: an idle game about crushing, smelting and selling ore.", "oreworks"};
  cli.set_version_flag("--version", fmt::format("oreworks {}", Version()), "Print the version and exit");
  // CLI11 calls this when exit is given a failure, so its refusals come out in the same form as
  // those made here.
  cli.failure_message(PlainFailure);

  CommandLine result;
  // These hold the raw texts until parsing is over. CLI11 and ValueOptions keep references to
  // them, so they live as long as both.
  std::string seconds, seed, startTime, dataDir, assetsDir, statsJson, screenshot, audioOut, designer, autoplayLog,
      plot, host, lang, restoreBackup, exportProgress, importProgress;
  ValueOptions values(cli);
  // Flags write straight into the result, since there is no text to check.
  cli.add_flag("--headless", result.headless, "Run without a window");
  values.Add("--seconds", seconds, "N", "a number of seconds",
             "Run N seconds of game time as fast as possible, then exit (default: until interrupted)");
  values.Add("--seed", seed, "S", "a whole number from 0 to 18446744073709551615",
             "Random seed, an unsigned 64-bit number (default: a new one each run)");
  values.Add("--start-time", startTime, "T", "a date and time such as 2024-05-01T12:00:00Z",
             "Game clock start, ISO 8601 such as 2024-05-01T12:00:00Z (default: now)");
  values.Add("--data-dir", dataDir, "DIR", "a folder",
             "Folder of the progress file (default: $XDG_DATA_HOME/oreworks)");
  values.Add("--assets", assetsDir, "DIR", "an existing folder",
             "Folder of the game's assets (default: found next to the program)");
  cli.add_flag("--reset-progress", result.resetProgress, "Erase all saved progress before starting");
  cli.add_flag("--repair-progress", result.repairProgress,
               "Back the progress up, then reset only the values the game could never have written");
  cli.add_option("--restore-backup", restoreBackup,
                 "Put backup N of the game's own (1 the newest, the default; up to 3) in the progress file's place, "
                 "then start; the file as it was is kept beside it")
      ->type_name("[N]")
      ->expected(0, 1);
  values.Add("--export-progress", exportProgress, "FILE", "a file name",
             "Write the progress to FILE as one JSON object of keys and values, then exit");
  values.Add("--import-progress", importProgress, "FILE", "an existing file",
             "Replace the progress with FILE's (as --export-progress writes it), checked whole first, then exit; the "
             "progress it replaces is kept beside the progress file");
  values.Add("--stats-json", statsJson, "FILE", "a file name", "Write the run's counters to FILE as one JSON object");
  values.Add("--screenshot", screenshot, "FILE", "a file name",
             "Write the last frame to FILE as a PNG at the content's resolution");
  values.Add("--audio-out", audioOut, "FILE", "a file name",
             "Write the game's sound to FILE as a 16-bit stereo 44.1 kHz WAV, in game time (instead of the "
             "speakers)");
  cli.add_flag("--autoplay", result.autoplay,
               "Let the automatic player buy every item as soon as it is affordable, cheapest first (the G key "
               "shows its graph in the window)");
  values.Add("--autoplay-log", autoplayLog, "FILE", "a file name",
             "With --autoplay: write every purchase, level-up, collect, booster and bonus to FILE as CSV at the end");
  values.Add("--plot", plot, "FILE", "a file name",
             "With --autoplay: write its graph of the waits between purchases to FILE as a PNG");
  values.Add("--designer", designer, "ACTION", "add-money, set-level or erase-progress",
             "Apply a designer action of the game settings to the progress and exit: add-money, set-level "
             "or erase-progress");
  cli.add_flag("--yes", result.yes, "Do not ask before erase-progress");
  values.Add("--lang", lang, "LANG", "zh or en",
             "Language of this run: zh (the game's own Chinese texts) or en (English); not saved. Default: "
             "the one chosen in the options, else the system's locale (LC_ALL, LC_MESSAGES, LANG)");
  values.Add("--host", host, "MODE", "none, break or exec:PROGRAM",
             "What answers the game's host messages: none (rewarded items never pay), break (a short break "
             "stands in for each rewarded video) or exec:PROGRAM (an external program, started without a "
             "shell, speaking one line per message; see README). Default: break in the window, none headless");

  Parsed parsed;
  try {
    // Throws for --help and --version as well as for mistakes; none of the checks below run then.
    cli.parse(argc, argv);
    values.Check();
    // Counting the option tells "not given" from any value, so fields of options left out keep the
    // defaults of CommandLine.
    if (cli.count("--seconds")) result.seconds = ParseSeconds(values, seconds);
    if (cli.count("--seed")) result.seed = ParseSeed(values, seed);
    if (cli.count("--start-time")) {
      std::string problem;
      result.startTime = ParseIsoTime(startTime, problem);
      if (!result.startTime) throw BadValue{fmt::format("--start-time: {}, got \"{}\"", problem, startTime)};
    }
    // Taken as it stands: unlike the assets folder, this one is not required to exist here.
    if (cli.count("--data-dir")) result.dataDir = dataDir;
    if (cli.count("--assets")) result.assetsDir = ExistingDirectory(values, "--assets", assetsDir);
    if (cli.count("--stats-json")) result.statsJson = OutputFile("--stats-json", statsJson);
    if (cli.count("--screenshot")) result.screenshot = OutputFile("--screenshot", screenshot);
    if (cli.count("--audio-out")) result.audioOut = OutputFile("--audio-out", audioOut);
    if (cli.count("--autoplay-log")) result.autoplayLog = OutputFile("--autoplay-log", autoplayLog);
    if (cli.count("--plot")) result.plot = OutputFile("--plot", plot);
    // Without the player there is nothing to write: say so now rather than leave no file.
    if (!result.autoplay) {
      if (result.autoplayLog) throw BadValue{"--autoplay-log needs --autoplay"};
      if (result.plot) throw BadValue{"--plot needs --autoplay"};
    }
    if (cli.count("--restore-backup")) result.restoreBackup = ParseBackup(restoreBackup);
    if (cli.count("--export-progress")) result.exportProgress = OutputFile("--export-progress", exportProgress);
    if (cli.count("--import-progress")) result.importProgress = ExistingFile("--import-progress", importProgress);
    // Each of these decides what the progress will be; two of them at once contradict each other.
    {
      // Filled in a fixed order, not the order typed. If all three are given, the message names
      // the first two.
      std::vector<std::string_view> given;
      if (result.resetProgress) given.push_back("--reset-progress");
      if (result.restoreBackup) given.push_back("--restore-backup");
      if (result.importProgress) given.push_back("--import-progress");
      if (given.size() > 1) throw BadValue{fmt::format("{} and {} cannot be given together", given[0], given[1])};
      // By now at most one entry is left, and this condition holds only when it is the reset or
      // the import, so the first entry exists and names the conflict. Export together with a
      // restored backup is allowed.
      if (result.exportProgress && (result.resetProgress || result.importProgress))
        throw BadValue{fmt::format("--export-progress and {} cannot be given together", given[0])};
    }
    if (cli.count("--designer")) result.designer = ParseDesignerAction(values, designer);
    // Both end the run before a designer action could apply.
    if (result.designer && (result.exportProgress || result.importProgress))
      throw BadValue{fmt::format("--designer and {} cannot be given together",
                                 result.exportProgress ? "--export-progress" : "--import-progress")};
    if (cli.count("--host")) ParseHost(values, host, result);
    if (cli.count("--lang")) {
      // A name that matches no language gives an empty result, refused with the needs text from
      // Add.
      result.lang = platform::EnumFromName<platform::Language>(lang);
      if (!result.lang) values.RefuseValue("--lang", lang);
    }
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // CLI11 writes help and version texts to the first stream with code 0, and failures to the
    // second with a code of its own.
    parsed.exitCode = cli.exit(e, out, err);
    // CLI11's own codes are not ours: anything it refuses is a bad argument.
    if (parsed.exitCode != 0) parsed.exitCode = BadArguments;
    parsed.output = out.str();
    parsed.error = err.str();
    return parsed;
  } catch (const BadValue& e) {
    // Same form as a CLI11 failure: code 2, a message starting with the program's name, and no
    // command line.
    parsed.exitCode = BadArguments;
    parsed.error = Usage(e.what);
    return parsed;
  }
  // Set on the successful path alone; both handlers return before it, so a refused run does not
  // hand over a half-filled result.
  parsed.commandLine = std::move(result);
  return parsed;
}

}  // namespace app
