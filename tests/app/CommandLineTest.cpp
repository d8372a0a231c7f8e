/*
 * Checks how the program's arguments become either a set of options or a refusal with its text and
 * exit code, and how written start times become clock values. Most tests hand a list of words to
 * the local Parse helper, which builds an argv and returns the Parsed result; the options can be
 * read only when its commandLine is set. Refusals are compared with their exact text in one table,
 * so rewording a message means editing its row too. The last test calls app::ParseIsoTime
 * directly.
 */
#include "app/CommandLine.h"
#include "app/IsoTime.h"
#include "app/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;

// The program name must go in before the c_str loop: the insertion moves the strings, and a
// pointer taken earlier could dangle. The pointers are good only until this helper returns, so a
// Parsed must own whatever text it keeps. An empty list still gives an argc of 1.
CommandLine::Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "oreworks");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// Drops a fraction of a second toward zero, so a test about milliseconds has to do its own cast.
std::int64_t EpochSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

struct BadCase {
  std::vector<std::string> args;
  std::string message;  // the first line on stderr, after "oreworks: "
};

// Every refusal says which option needs which value, in one line, and exits 2.
TEST(CommandLine, BadCommandLinesSayPlainlyWhatIsWrong) {
  // A folder that exists and holds a CMakeLists.txt: rows give the file where a folder is wanted
  // and the folder where a file is wanted, so the wrong kind of path is tried besides a missing
  // one.
  const std::string sourceDir = OREWORKS_SOURCE_DIR;
  // The upper bound is 2^64 - 1. A row below tries one more than that, which must be refused and
  // not wrap round to 0.
  const std::string seedNeeds = "--seed needs a whole number from 0 to 18446744073709551615";
  // An option left without its value expects the bare message, and a refused value is quoted after
  // "got"; an empty value counts as left out, so --seconds= reads like --seconds. A word starting
  // with a dash can still be a value: --seconds -1 is refused for being negative, not as an
  // unknown option. --restore-backup may stand without a number, so the row with --reset-progress
  // fails on the pair and not on a missing value.
  const std::vector<BadCase> cases = {
      // A value left out, at the end or before another option, or given empty.
      {{"--seconds"}, "--seconds needs a number of seconds"},
      {{"--seconds", "--seed", "3"}, "--seconds needs a number of seconds"},
      {{"--seconds="}, "--seconds needs a number of seconds"},
      {{"--seed"}, seedNeeds},
      {{"--seed", ""}, seedNeeds},
      {{"--start-time"}, "--start-time needs a date and time such as 2024-05-01T12:00:00Z"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--assets"}, "--assets needs an existing folder"},
      {{"--stats-json"}, "--stats-json needs a file name"},
      {{"--screenshot", "--headless"}, "--screenshot needs a file name"},
      {{"--audio-out", "--headless"}, "--audio-out needs a file name"},
      {{"--autoplay", "--autoplay-log"}, "--autoplay-log needs a file name"},
      {{"--autoplay", "--plot"}, "--plot needs a file name"},
      {{"--designer"}, "--designer needs add-money, set-level or erase-progress"},
      {{"--host"}, "--host needs none, break or exec:PROGRAM"},
      {{"--lang"}, "--lang needs zh or en"},
      {{"--lang", "fr"}, "--lang needs zh or en, got \"fr\""},
      {{"--lang", "EN"}, "--lang needs zh or en, got \"EN\""},
      // A value that cannot be used.
      {{"--seconds", "abc"}, "--seconds needs a number of seconds, got \"abc\""},
      {{"--seconds", "2s"}, "--seconds needs a number of seconds, got \"2s\""},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds, got \"nan\""},
      {{"--seconds", "inf"}, "--seconds needs a number of seconds, got \"inf\""},
      {{"--seconds", "-1"}, "--seconds must not be negative, got \"-1\""},
      {{"--seconds", "1e10"}, "--seconds must be at most 1e+09 seconds, got \"1e10\""},
      {{"--seed", "-1"}, seedNeeds + ", got \"-1\""},
      {{"--seed", "1.5"}, seedNeeds + ", got \"1.5\""},
      {{"--seed", "0x10"}, seedNeeds + ", got \"0x10\""},
      {{"--seed", "18446744073709551616"}, seedNeeds + ", got \"18446744073709551616\""},
      {{"--start-time", "yesterday"},
       "--start-time: expected a date and time like 2024-05-01T12:00:00Z or 2024-05-01T20:00:00+08:00, got "
       "\"yesterday\""},
      {{"--start-time", "2023-02-29T00:00:00Z"}, "--start-time: no such date, got \"2023-02-29T00:00:00Z\""},
      {{"--start-time", "2024-01-01T24:00:00Z"}, "--start-time: no such time of day, got \"2024-01-01T24:00:00Z\""},
      {{"--start-time", "2024-01-01T12:00:00+25:00"},
       "--start-time: no such offset from UTC, got \"2024-01-01T12:00:00+25:00\""},
      {{"--start-time", "2024-01-01T12:00:00 UTC"},
       "--start-time: expected a date and time like 2024-05-01T12:00:00Z or 2024-05-01T20:00:00+08:00, got "
       "\"2024-01-01T12:00:00 UTC\""},
      {{"--start-time", "1969-12-31T23:59:59Z"},
       "--start-time: the year must be from 1970 to 2200, got \"1969-12-31T23:59:59Z\""},
      {{"--assets", "/no/such/oreworks/assets"}, "--assets needs an existing folder, got \"/no/such/oreworks/assets\""},
      {{"--assets", sourceDir + "/CMakeLists.txt"},
       "--assets needs an existing folder, got \"" + sourceDir + "/CMakeLists.txt\""},
      {{"--stats-json", "/no/such/oreworks/folder/stats.json"},
       "--stats-json needs a file in an existing folder, got \"/no/such/oreworks/folder/stats.json\""},
      {{"--stats-json", sourceDir}, "--stats-json needs a file name, not a folder, got \"" + sourceDir + "\""},
      {{"--audio-out", "/no/such/oreworks/folder/run.wav"},
       "--audio-out needs a file in an existing folder, got \"/no/such/oreworks/folder/run.wav\""},
      {{"--designer", "fly"}, "--designer needs add-money, set-level or erase-progress, got \"fly\""},
      {{"--host", "android"}, "--host needs none, break or exec:PROGRAM, got \"android\""},
      {{"--host", "exec:"}, "--host needs none, break or exec:PROGRAM, got \"exec:\""},
      {{"--host", "Break"}, "--host needs none, break or exec:PROGRAM, got \"Break\""},
      {{"--plot", "graph.png"}, "--plot needs --autoplay"},
      {{"--autoplay-log", "log.csv"}, "--autoplay-log needs --autoplay"},
      {{"--restore-backup", "0"}, "--restore-backup needs a backup number from 1 (the newest) to 3, got \"0\""},
      {{"--restore-backup", "4"}, "--restore-backup needs a backup number from 1 (the newest) to 3, got \"4\""},
      {{"--restore-backup", "newest"},
       "--restore-backup needs a backup number from 1 (the newest) to 3, got \"newest\""},
      {{"--import-progress"}, "--import-progress needs an existing file"},
      {{"--import-progress", "/no/such/oreworks/progress.json"},
       "--import-progress needs an existing file, got \"/no/such/oreworks/progress.json\""},
      {{"--import-progress", sourceDir}, "--import-progress needs an existing file, got \"" + sourceDir + "\""},
      {{"--export-progress", sourceDir},
       "--export-progress needs a file name, not a folder, got \"" + sourceDir + "\""},
      // Two ways of deciding what the progress will be.
      {{"--reset-progress", "--restore-backup"}, "--reset-progress and --restore-backup cannot be given together"},
      {{"--restore-backup", "2", "--import-progress", sourceDir + "/CMakeLists.txt"},
       "--restore-backup and --import-progress cannot be given together"},
      {{"--export-progress", "p.json", "--reset-progress"},
       "--export-progress and --reset-progress cannot be given together"},
      {{"--designer", "add-money", "--export-progress", "p.json"},
       "--designer and --export-progress cannot be given together"},
      // Options and words that do not belong.
      {{"--seconds", "1", "--seconds", "2"}, "--seconds is given more than once; give it once"},
      {{"--frobnicate"}, "The following argument was not expected: --frobnicate"},
      {{"stray"}, "The following argument was not expected: stray"},
  };
  for (const BadCase& c : cases) {
    // Brackets keep an empty argument visible in a failure: --seed with an empty value shows as
    // [--seed] [].
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    const CommandLine::Parsed parsed = Parse(c.args);
    EXPECT_FALSE(parsed.commandLine);
    EXPECT_EQ(parsed.exitCode, 2);
    // The whole text is compared, so a second complaint or a missing line end fails as well.
    EXPECT_EQ(parsed.error, "oreworks: " + c.message + "\nRun 'oreworks --help' for usage.\n");
    EXPECT_TRUE(parsed.output.empty()) << parsed.output;
  }
}

// The values would expose a lossy conversion: 2.5 is exact in a double, so EXPECT_EQ is enough,
// and the seed is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold. --assets
// is given the source folder because that option accepts only a folder that exists.
TEST(CommandLine, ReadsEveryOption) {
  const std::string sourceDir = OREWORKS_SOURCE_DIR;
  const CommandLine::Parsed parsed =
      Parse({"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--start-time", "2024-03-01T12:00:00Z",
             "--data-dir", "/tmp/somewhere", "--assets", sourceDir, "--reset-progress", "--stats-json", "stats.json",
             "--audio-out", "run.wav"});
  // Has to be fatal: the next line dereferences commandLine, which is empty after a refusal.
  ASSERT_TRUE(parsed.commandLine) << parsed.error;
  const CommandLine& c = *parsed.commandLine;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.seconds, 2.5);
  EXPECT_EQ(c.seed, 18446744073709551615ull);
  ASSERT_TRUE(c.startTime);
  // 2024-03-01 is day 19783 after the epoch: 19783 * 86400 + 12 * 3600 = 1709294400.
  EXPECT_EQ(EpochSeconds(*c.startTime), 1709294400);
  EXPECT_EQ(c.dataDir, std::filesystem::path("/tmp/somewhere"));
  EXPECT_EQ(c.assetsDir, std::filesystem::path(sourceDir));
  EXPECT_TRUE(c.resetProgress);
  EXPECT_EQ(c.statsJson, std::filesystem::path("stats.json"));
  EXPECT_EQ(c.audioOut, std::filesystem::path("run.wav"));
}

// Options that were not given stay unset instead of getting a default from the parser, so the
// caller can tell a missing --data-dir from a given one and choose for itself.
TEST(CommandLine, DefaultsLeaveChoicesToTheProgram) {
  const CommandLine::Parsed parsed = Parse({});
  ASSERT_TRUE(parsed.commandLine);
  const CommandLine& c = *parsed.commandLine;
  EXPECT_FALSE(c.headless);
  EXPECT_FALSE(c.seconds);
  EXPECT_FALSE(c.seed);
  EXPECT_FALSE(c.startTime);
  EXPECT_FALSE(c.dataDir);
  EXPECT_FALSE(c.assetsDir);
  EXPECT_FALSE(c.resetProgress);
  EXPECT_FALSE(c.statsJson);
  EXPECT_FALSE(c.audioOut);
  EXPECT_FALSE(c.host);
}

// The number after --restore-backup is optional: alone, or with another option behind it, it means
// 1, and --headless must not be taken for the number.
TEST(CommandLine, ProgressOptions) {
  const std::string sourceDir = OREWORKS_SOURCE_DIR;
  EXPECT_EQ(Parse({"--restore-backup"}).commandLine->restoreBackup, 1) << "the newest unless told";
  EXPECT_EQ(Parse({"--restore-backup", "--headless"}).commandLine->restoreBackup, 1);
  EXPECT_EQ(Parse({"--restore-backup", "3"}).commandLine->restoreBackup, 3);
  EXPECT_FALSE(Parse({}).commandLine->restoreBackup);
  // Exporting goes together with restoring and repairing, although the refusal table excludes it
  // beside --reset-progress and --designer.
  const CommandLine::Parsed parsed = Parse({"--export-progress", "p.json", "--restore-backup=2", "--repair-progress"});
  ASSERT_TRUE(parsed.commandLine) << parsed.error;
  EXPECT_EQ(parsed.commandLine->exportProgress, std::filesystem::path("p.json"));
  EXPECT_EQ(parsed.commandLine->importProgress, std::nullopt);
  EXPECT_EQ(Parse({"--import-progress", sourceDir + "/CMakeLists.txt"}).commandLine->importProgress,
            std::filesystem::path(sourceDir + "/CMakeLists.txt"));
}

// The text after "exec:" becomes hostProgram, so exec:/opt/host/run gives the mode Exec and the
// path /opt/host/run. For none and break the path must be empty.
TEST(CommandLine, HostModes) {
  struct Case {
    std::string value;
    app::HostMode mode;
    std::string program;
  };
  const Case cases[] = {
      {"none", app::HostMode::None, ""},
      {"break", app::HostMode::Break, ""},
      {"exec:/opt/host/run", app::HostMode::Exec, "/opt/host/run"},
      // The program is a path as it is: spaces and shell characters are part of it.
      {"exec:./my host;rm -rf x", app::HostMode::Exec, "./my host;rm -rf x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The value travels as a single argv entry, so the space and the semicolon in the last row
    // reach the parser unsplit.
    const CommandLine::Parsed parsed = Parse({"--host", c.value});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->host, c.mode);
    EXPECT_EQ(parsed.commandLine->hostProgram, std::filesystem::path(c.program));
  }
}

// zh gives Language::System, the same value a Chinese locale gives in the locale tests. Leaving
// the option out must differ from both languages, or the preferences would never get their turn.
TEST(CommandLine, LanguageForOneRun) {
  EXPECT_FALSE(Parse({}).commandLine->lang) << "none: the preferences, else the locale";
  EXPECT_EQ(Parse({"--lang", "zh"}).commandLine->lang, platform::Language::System);
  EXPECT_EQ(Parse({"--lang=en"}).commandLine->lang, platform::Language::English);
}

// commandLine is empty here just as after a refusal, so a caller has to go by exitCode, 0 here
// against 2 there, to tell them apart.
TEST(CommandLine, VersionAndHelpExitZero) {
  const CommandLine::Parsed version = Parse({"--version"});
  EXPECT_FALSE(version.commandLine);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("oreworks ") + app::Version() + "\n");

  const CommandLine::Parsed help = Parse({"--help"});
  EXPECT_FALSE(help.commandLine);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--seconds", "--seed", "--start-time", "--data-dir", "--assets",
                           "--reset-progress", "--stats-json", "--lang", "--version"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// Most rows spell the same instant. A time without a zone counts as UTC, seconds may be left out,
// and a bare date means midnight. The offset is subtracted: 20:00+08:00 and 06:30-05:30 are both
// 12:00 UTC, and 00:30+12:30 on 2 March goes back to 12:00 on 1 March.
TEST(CommandLine, StartTimeAcceptsUtcAndOffsets) {
  struct Case {
    const char* text;
    std::int64_t epochSeconds;
    std::int64_t extraMilliseconds = 0;
  };
  const Case cases[] = {
      {"2024-03-01T12:00:00Z", 1709294400},          {"2024-03-01t12:00:00z", 1709294400},
      {"2024-03-01T12:00:00", 1709294400},           {"2024-03-01 12:00", 1709294400},
      {"2024-03-01T20:00:00+08:00", 1709294400},     {"2024-03-01T06:30:00-05:30", 1709294400},
      {"2024-03-02T00:30:00+12:30", 1709294400},     {"2024-03-01", 1709251200},
      {"2024-02-29T00:00:00.250Z", 1709164800, 250}, {"1970-01-01T00:00:00Z", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    const auto t = app::ParseIsoTime(c.text, problem);
    ASSERT_TRUE(t) << problem;
    // Compared in milliseconds so that a lost fraction shows: the .250 row expects 1709164800 *
    // 1000 + 250 = 1709164800250.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(t->time_since_epoch()).count(),
              c.epochSeconds * 1000 + c.extraMilliseconds);
  }
}

}  // namespace
