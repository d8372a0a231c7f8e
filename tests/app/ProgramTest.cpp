// The real program, run as a separate process with its own temporary user folders.
#include "app/Version.h"
#include "platform/KeyValueStore.h"
#include "support/ProgramProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ProgramProcess;
using testing_support::ReadFile;

// Each test runs against an empty home directory of its own. A test seeds the store, runs the
// program to its end or signals it, and then reads back the exit code, the output and the files
// beneath home. The order matters because a store held open by one process makes another refuse to
// start, so a test's own store handle has to be gone before a run begins.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "oreworks-program-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer it is given, so the pattern must be a
    // writable string and home can be set only after the call. If this fails, the fatal assertion
    // in SetUp keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }

  // The place used when no --data-dir is given. With --data-dir the store lies directly in the
  // named folder, so tests that pass the option must not look here for that run's result.
  fs::path ProgressFile() const { return home / "data" / "oreworks" / "progress.sqlite3"; }

  struct Result {
    // An empty optional compares unequal to a number, so a run that yields no exit code fails the
    // same check as one that yields the wrong code.
    std::optional<int> exitCode;
    std::string out, err;
  };
  // Blocks until the process has ended and collects the output only then, so out and err hold
  // everything the run wrote. Tests that must act on a running program use ProgramProcess directly
  // instead.
  Result Run(const std::vector<std::string>& args, const std::string& name = "run") {
    ProgramProcess process(home, args, name);
    Result r;
    r.exitCode = process.Wait();
    r.out = process.Stdout();
    r.err = process.Stderr();
    return r;
  }
  nlohmann::json ReadJson(const fs::path& file) {
    const std::string text = ReadFile(file);
    EXPECT_FALSE(text.empty()) << file;
    // With exceptions switched off, malformed text gives a discarded value instead of throwing
    // from here, and contains() on such a value is false.
    return nlohmann::json::parse(text, nullptr, false);
  }
  // Seeds the default store without running the program. The handle is local, so it is gone when
  // the function returns and the next run can open the same file.
  void StoreMoney(double money) {
    auto store = platform::KeyValueStore::OpenFile(ProgressFile());
    store->SetFloat("Money", money);
  }

  fs::path home;
};

TEST_F(Program, HeadlessRunWritesStatsProgressAndLog) {
  const fs::path stats = home / "stats.json";
  const Result r = Run({"--headless", "--seconds", "6", "--seed", "1", "--stats-json", stats.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const nlohmann::json json = ReadJson(stats);
  for (const char* key : {"gameSeconds", "frames", "physicsSteps", "wallSeconds", "money", "gems", "level",
                          "experience", "seed", "piecesSpawned", "strikes", "piecesBroken", "piecesSold"})
    EXPECT_TRUE(json.contains(key)) << key;
  EXPECT_NEAR(json["gameSeconds"].get<double>(), 6.0, 1e-3);
  // Headless frames advance the game by a sixtieth of a second, so 6 seconds make 6 * 60 = 360
  // frames however long the run really took.
  EXPECT_EQ(json["frames"], 360);
  // The machine runs by itself: ore falls and the press strikes it.
  EXPECT_GT(json["piecesSpawned"].get<int>(), 0);
  EXPECT_GT(json["strikes"].get<int>(), 0);
  EXPECT_GT(json["piecesBroken"].get<int>(), 0);
  EXPECT_EQ(json["seed"], 1);
  // The frames' own wall time, in milliseconds.
  EXPECT_GT(json["frameMsP50"].get<double>(), 0);
  // The exact times depend on the machine, so only their order is checked: median, then 99th
  // percentile, then maximum.
  EXPECT_LE(json["frameMsP50"].get<double>(), json["frameMsP99"].get<double>());
  EXPECT_LE(json["frameMsP99"].get<double>(), json["frameMsMax"].get<double>());
  EXPECT_EQ(json["level"], 1);
  // Progress goes under data and the log under state, both beneath the temporary home.
  EXPECT_TRUE(fs::is_regular_file(ProgressFile()));
  EXPECT_TRUE(fs::is_regular_file(home / "state" / "oreworks" / "oreworks.log"));
  EXPECT_NE(r.out.find("360 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("seed 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("game window is not built yet"), std::string::npos) << r.out;
}

TEST_F(Program, SameSeedSameStats) {
  std::vector<nlohmann::json> runs;
  for (const char* name : {"a", "b"}) {
    const fs::path stats = home / (std::string(name) + ".json");
    // The seed alone does not make two runs alike. Each run also gets its own data folder, so that
    // the second does not begin with the first one's progress, and the same start time, so that
    // the real clock plays no part.
    const Result r = Run({"--headless", "--seconds", "3", "--seed", "42", "--data-dir", (home / name).string(),
                          "--start-time", "2024-05-01T08:00:00Z", "--stats-json", stats.string()},
                         name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json json = ReadJson(stats);
    // This stops the test on a file that did not parse to an object, before erase() is called on
    // it, which would throw.
    ASSERT_TRUE(json.contains("wallSeconds"));
    // Wall times differ from run to run.
    for (const char* key : {"wallSeconds", "frameMsP50", "frameMsP99", "frameMsMax"}) json.erase(key);
    runs.push_back(std::move(json));
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Program, WithoutAWindowSaysSoAndRunsHeadless) {
  // No --headless here: the run must find out for itself that there is no display. Half a second
  // at 60 frames a second gives the 30 frames expected below.
  const Result r = Run({"--seconds", "0.5", "--seed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("oreworks: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("30 frames"), std::string::npos) << r.out;
}

TEST_F(Program, UnreadableStoreStopsTheProgramAndIsLeftAsItWas) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"damaged",
       [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary);
         // 300 times 15 characters make 4500 bytes that do not start with SQLite's file header.
         for (int i = 0; i < 300; ++i) out << "not a database ";
       }},
      {"newer schema",
       [](const fs::path& file) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         // A sound database with the expected table, whose user_version of 99 is what makes it too
         // new. It shows that a file SQLite itself can read is still refused.
         sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value); PRAGMA user_version = 99;", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left in the folder, so that this case's file is the only one
    // the program finds.
    fs::remove_all(home / "data");
    fs::create_directories(ProgressFile().parent_path());
    c.make(ProgressFile());
    const std::string before = ReadFile(ProgressFile());

    // Even an explicit request to erase the progress must not touch a store that cannot be read,
    // hence --reset-progress in a run that is expected to fail.
    const Result r = Run({"--headless", "--seconds", "1", "--reset-progress"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(ProgressFile().string()), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ProgressFile()), before);
  }
}

TEST_F(Program, ValuesTheGameNeverWritesStopTheStartUntilRepairedWithABackup) {
  struct Case {
    const char* key;
    const char* sql;  // the stored value, as SQL
    const char* why;
  };
  // SQLite reads 9e999, which is beyond the range of a double, as infinity. The quoted values are
  // stored as text and are refused even when they spell a number, as '500' does. The last column
  // is a piece of the message expected for that value.
  const Case cases[] = {
      {"Money", "9e999", "not a finite number"},
      {"Money", "-9e999", "not a finite number"},
      {"Money", "'abc'", "where a number belongs"},
      {"Gem", "'500'", "where a number belongs"},
      {"CurrentLevel", "-3", "below its least value 1"},
      {"CurrentLevel", "2.5", "where a whole number belongs"},
      {"piecesUpgrades0", "'3'", "where a whole number belongs"},
      {"Gravity", "-1", "below its least value 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.sql);
    fs::remove_all(home / "data");
    // Creates the store and its kv table, which the SQL below relies on, and leaves a good Money
    // value that a repair of some other key has to preserve.
    StoreMoney(12.5);
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(ProgressFile().c_str(), &db), SQLITE_OK);
      // SQL is used because it can store values of a kind the game does not write. SpawnInterval
      // is a good neighbour that must survive the repair; in the Money cases the bad value
      // replaces the 12.5 stored above.
      const std::string sql = fmt::format(
          "INSERT OR REPLACE INTO kv VALUES('{}', {}); INSERT OR REPLACE INTO kv "
          "VALUES('SpawnInterval', 3)",
          c.key, c.sql);
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    // Read after the database is closed, so the comparison covers the file as the program will
    // find it.
    const std::string before = ReadFile(ProgressFile());

    Result r = Run({"--headless", "--seconds", "0.1"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The search includes the quotes and the space after them, so the key must be named as a whole
    // and not merely appear inside a longer word.
    EXPECT_NE(r.err.find(std::string("\"") + c.key + "\" "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--repair-progress"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ProgressFile()), before);

    // The same store is started again, now with leave to repair it: the bad key is dropped, the
    // other values stay, and a copy from before the repair lands beside the store.
    r = Run({"--headless", "--seconds", "0.1", "--repair-progress"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(ProgressFile().parent_path()))
      if (entry.path().filename().string().starts_with("progress-before-repair-")) backups.push_back(entry.path());
    // Exactly one backup also shows that the refused start before it made none.
    ASSERT_EQ(backups.size(), 1u) << r.err;
    EXPECT_EQ(platform::KeyValueStore::OpenFile(backups[0])->HasKey(c.key), true) << "the backup keeps it as it was";
    auto store = platform::KeyValueStore::OpenFile(ProgressFile());
    EXPECT_FALSE(store->HasKey(c.key));
    EXPECT_EQ(store->GetInt("SpawnInterval"), 3) << "the rest is kept";
    // In the Money cases 12.5 was overwritten by the bad value, so there is nothing left to
    // compare. In the other cases, such as Gem, it must have come through.
    if (std::string(c.key) != "Money") {
      EXPECT_EQ(store->GetFloat("Money"), 12.5);
    }
  }
}

TEST_F(Program, TheProgressIsBackedUpAtStartAndEveryTenMinutesInThreeGenerations) {
  const fs::path folder = ProgressFile().parent_path();
  // Four runs against three kept copies: afterwards backup 1 holds 4, backup 2 holds 3, backup 3
  // holds 2, and the copy with 1 has dropped out.
  for (double money : {1.0, 2.0, 3.0, 4.0}) {
    StoreMoney(money);
    const Result r = Run({"--headless", "--seconds", "0.1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // The newest first; the first run's copy has gone.
  for (int n = 1; n <= 3; ++n) {
    const fs::path backup = folder / fmt::format("progress-backup-{}.sqlite3", n);
    ASSERT_TRUE(fs::exists(backup)) << n;
    // Counts back from the last amount stored: for n = 1 this expects 4, for n = 3 it expects 2.
    EXPECT_EQ(platform::KeyValueStore::OpenFile(backup)->GetFloat("Money"), 5.0 - n) << n;
  }
  EXPECT_FALSE(fs::exists(folder / "progress-backup-4.sqlite3"));

  // Just over twenty minutes of play: at the start, after ten and after twenty.
  const Result r = Run({"--headless", "--seconds", "1210"}, "long");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::size_t copies = 0;
  // Counts the log lines in stderr. Searching on from at + 1 keeps the loop from finding the same
  // match again.
  for (std::size_t at = r.err.find("progress backed up"); at != std::string::npos;
       at = r.err.find("progress backed up", at + 1))
    ++copies;
  EXPECT_EQ(copies, 3u) << r.err;
}

TEST_F(Program, ARefusedStoreNamesItsNewestGoodBackupWhichRestoresWithTheFileKeptAside) {
  const fs::path folder = ProgressFile().parent_path();
  // Each run copies the store as it starts, so afterwards backup 1 holds 2 and backup 2 holds 1.
  for (double money : {1.0, 2.0}) {
    StoreMoney(money);
    ASSERT_EQ(Run({"--headless", "--seconds", "0.1"}).exitCode, 0);
  }
  const auto damage = [](const fs::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 300; ++i) out << "not a database ";
  };
  damage(ProgressFile());
  // Damaging the newest backup as well leaves backup 2 as the one the program has to suggest.
  damage(folder / "progress-backup-1.sqlite3");
  const std::string before = ReadFile(ProgressFile());

  // The damaged newest backup is passed over.
  Result r = Run({"--headless", "--seconds", "0.1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the newest good backup is \"" + (folder / "progress-backup-2.sqlite3").string()),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("start with --restore-backup 2"), std::string::npos) << r.err;

  struct Refused {
    std::vector<std::string> args;
    const char* why;
  };
  // Without a number --restore-backup means backup 1, which is damaged here. Backup 3 does not
  // exist because there were only two runs. Both refusals must leave the store's bytes alone.
  for (const Refused& c : {Refused{{"--restore-backup"}, "backup 1 cannot be used"},
                           Refused{{"--restore-backup", "3"}, "there is no backup 3"}}) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args{"--headless", "--seconds", "0.1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    r = Run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ProgressFile()), before);
  }

  r = Run({"--headless", "--seconds", "0.1", "--restore-backup", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // 1.0 is the amount from the first run. It also shows that the refused starts in between did not
  // shift the backups along, or number 2 would hold something else.
  EXPECT_EQ(platform::KeyValueStore::OpenFile(ProgressFile())->GetFloat("Money"), 1.0);
  std::vector<fs::path> aside;
  // The extension check counts database files only. A companion such as one ending in .sqlite3-wal
  // has a different extension and is not mistaken for a second copy.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".sqlite3" &&
        entry.path().filename().string().starts_with("progress-before-restore-"))
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u) << r.err;
  EXPECT_EQ(ReadFile(aside[0]), before) << "the file it replaced is kept as it was";
  EXPECT_NE(r.err.find(aside[0].string()), std::string::npos) << r.err;
}

TEST_F(Program, AnExportImportsIntoAnotherFolderAsItWasAndABadImportChangesNothing) {
  // A minute of autoplay fills the store with amounts and upgrades, so that the export has both
  // fractional and whole values to carry.
  ASSERT_EQ(Run({"--headless", "--seconds", "60", "--seed", "4", "--autoplay"}).exitCode, 0);
  const fs::path exported = home / "progress.json";
  Result r = Run({"--export-progress", exported.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json json = ReadJson(exported);
  ASSERT_TRUE(json.is_object());
  // The kind of number has to survive the export: a whole upgrade count written as a float would
  // be refused on import, and an amount written as an integer would change its type.
  EXPECT_TRUE(json["Money"].is_number_float()) << json;
  EXPECT_TRUE(json["piecesUpgrades0"].is_number_integer()) << json;

  // Into a folder with progress of its own, which is kept aside.
  const fs::path other = home / "other";
  ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--data-dir", other.string()}).exitCode, 0);
  r = Run({"--import-progress", exported.string(), "--data-dir", other.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("progress-before-import-"), std::string::npos) << r.err;
  const fs::path again = home / "again.json";
  ASSERT_EQ(Run({"--export-progress", again.string(), "--data-dir", other.string()}).exitCode, 0);
  // Comparing the two export files byte for byte covers every key and its type at once, without a
  // list of keys here that would need upkeep.
  EXPECT_EQ(ReadFile(again), ReadFile(exported));

  struct Case {
    const char* text;
    const char* why;
  };
  // Deep enough that a parser without a nesting limit could exhaust its stack. It is a named
  // string because the table below keeps only a pointer into it.
  const std::string deep(100000, '[');
  // The texts are written by hand because several cannot be built as a JSON value, such as the one
  // with Money twice. 1e400 is beyond the range of a double, and 18446744073709551615 is 2^64 - 1,
  // more than a signed 64-bit integer holds. Messages that concern one value begin with its JSON
  // path.
  const Case cases[] = {
      {"not json", "line 1, column 2: syntax error"},
      {deep.c_str(), "nested"},
      {"[1, 2]", "must be one JSON object"},
      {"{}", "holds no progress values"},
      {R"({"Money": 5.0, "Money": 6.0})", "/Money"},
      {R"({"Money": true})", "/Money: holds true or false"},
      {R"({"Money": null})", "/Money: holds null"},
      {R"({"Money": [1]})", "/Money: holds a list or an object"},
      {R"({"Money": 1e400})", "too large"},
      {R"({"Gem": 18446744073709551615})", "/Gem: holds an integer beyond 64 bits"},
      {R"({"a\u0001b": 1})", "a key with a control character"},
      {R"({"CurrentLevel": 0})", "/CurrentLevel: holds 0, below its least value 1"},
      {R"({"Gravity": "2"})", "/Gravity: holds the text \"2\" where a whole number belongs"},
  };
  // The default store as the autoplay run left it. It is compared after each case, so a bad import
  // that wrote part of its values would show up.
  const std::string before = ReadFile(ProgressFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text).substr(0, 60));
    const fs::path file = home / "bad.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    r = Run({"--import-progress", file.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ProgressFile()), before);
  }
}

TEST_F(Program, SecondInstanceOnTheSameFolderIsRefusedAndTheFirstCarriesOn) {
  StoreMoney(12.5);
  const fs::path stats = home / "first.json";
  // Without --seconds the first run goes on until it is signalled, so it is still holding the
  // folder when the second one starts.
  ProgramProcess first(home, {"--headless", "--stats-json", stats.string()}, "first");
  // Waiting for this line makes sure that the first run has the store open. Without it the second
  // could get there first and the roles would be reversed.
  ASSERT_TRUE(first.WaitForStderr("game started")) << first.Stderr();

  ProgramProcess second(home, {"--headless", "--seconds", "1"}, "second");
  // Refused at once rather than waiting for the folder; the timeout only guards against a hang.
  EXPECT_EQ(second.Wait(10s), 1);
  EXPECT_NE(second.Stderr().find(ProgressFile().string()), std::string::npos) << second.Stderr();
  EXPECT_NE(second.Stderr().find("another oreworks"), std::string::npos) << second.Stderr();

  first.Signal(SIGTERM);
  ASSERT_EQ(first.Wait(10s), 0) << first.Stderr();
  const nlohmann::json json = ReadJson(stats);
  EXPECT_GT(json["frames"].get<std::int64_t>(), 0);
  EXPECT_EQ(json["money"], 12.5);
  // Closed cleanly: the folder is free again and the progress is still there.
  auto store = platform::KeyValueStore::OpenFile(ProgressFile());
  EXPECT_EQ(store->GetFloat("Money"), 12.5);
}

TEST_F(Program, EveryStopSignalEndsWithTheFinalSaveTheSummaryAndTheStats) {
  // A closed terminal (SIGHUP) is as much a request to stop as Ctrl+C or a kill.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    StoreMoney(12.5);
    const fs::path stats = home / "stopped.json";
    // The path is used again for each signal. Were the earlier file left in place, a run that
    // wrote no stats could pass on its predecessor's.
    fs::remove(stats);
    // sigabbrev_np, a glibc function, gives the name without its prefix, such as INT for SIGINT,
    // so SIG is put in front to match the log.
    const std::string name = std::string("SIG") + sigabbrev_np(signal);
    ProgramProcess run(home, {"--headless", "--stats-json", stats.string()}, name);
    ASSERT_TRUE(run.WaitForStderr("game started")) << run.Stderr();
    run.Signal(signal);
    ASSERT_EQ(run.Wait(30s), 0) << name << run.Stderr();
    EXPECT_NE(run.Stderr().find("stopping on " + name), std::string::npos) << run.Stderr();
    // A stop may come before the first frame on a busy machine; the stats are written all the same.
    EXPECT_GE(ReadJson(stats)["frames"].get<std::int64_t>(), 0);
  }
}

TEST_F(Program, PathsInTheLogAreQuotedSoNoNameCanStartALine) {
  // A line feed is a legal character in a Linux file name. Written raw, it would let the rest of
  // the path begin a log line of its own with "lines".
  const fs::path folder = home / "two\nlines";
  const Result r = Run({"--headless", "--seconds", "0.1", "--data-dir", folder.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) EXPECT_FALSE(line.starts_with("lines")) << r.err;
  // The doubled backslash stands for a backslash followed by an n, so the log must show the line
  // feed escaped and the path closed by a quote.
  EXPECT_NE(r.err.find("two\\nlines/progress.sqlite3\""), std::string::npos) << r.err;
}

TEST_F(Program, ResetProgressErasesTheStoreAndSaysSo) {
  StoreMoney(12.5);
  const fs::path stats = home / "stats.json";
  const Result r = Run({"--headless", "--seconds", "0.1", "--reset-progress", "--stats-json", stats.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("progress erased"), std::string::npos) << r.err;
  // The stats show what the game played with: zero means the erasing came before the progress was
  // loaded, not merely before the final save.
  EXPECT_EQ(ReadJson(stats)["money"], 0.0);
  auto store = platform::KeyValueStore::OpenFile(ProgressFile());
  // The key itself must be missing; a stored zero would not do.
  EXPECT_FALSE(store->HasKey("Money"));
}

TEST_F(Program, ExitCodesOfVersionHelpAndBadArguments) {
  Result r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("oreworks ") + app::Version() + "\n");

  r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--seconds"), std::string::npos) << r.out;

  r = Run({"--headless", "--seconds", "soon"});
  // Bad arguments end with 2, whereas a refused store ends with 1, so a caller can tell the two
  // apart.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--seconds"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(ProgressFile()));  // refused before anything was opened
}

TEST_F(Program, BrokenDesignerDataStopsWithItsLinesAndExitTwo) {
  const fs::path assets = home / "assets";
  fs::create_directories(assets / "settings");
  fs::create_directories(assets / "sprites");
  // The real physics settings and an empty sprites folder are supplied so that the unknown
  // component in the scene is the fault the load reports.
  fs::copy_file(fs::path(OREWORKS_SOURCE_DIR) / "assets/settings/Physics.json", assets / "settings/Physics.json");
  std::ofstream(assets / "scene.json") << R"({"objects": [{"name": "Belt", "components": [{"type": "NoSuchThing"}]}]})";
  const Result r = Run({"--headless", "--seconds", "1", "--assets", assets.string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("scene.json: /objects/0/components/0"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("NoSuchThing"), std::string::npos) << r.err;
}

// Every sprite any designer file names is looked for before the first frame, headless too, and
// each reference without its file is one line naming the file and the JSON path.
TEST_F(Program, ASpriteWithoutItsFileStopsTheLoadWithEveryPlaceThatNamesIt) {
  const fs::path assets = home / "assets";
  fs::copy(fs::path(OREWORKS_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  // The shipped assets are otherwise complete, so each message about a missing sprite stems from
  // this one file.
  fs::remove(assets / "sprites/coin.svg");
  const Result r = Run({"--headless", "--seconds", "1", "--assets", assets.string()});
  EXPECT_EQ(r.exitCode, 2);
  const std::string missing = ": sprite \"coin\" not found: no sprites/coin.svg or .png\n";
  // These paths follow the layout of the shipped scene and settings. Moving an object or an
  // upgrade that uses the coin changes its index, and the list has to change with it.
  for (const std::string place :
       {"scene.json: /objects/2/children/9/children/4/components/0/sprite",
        "settings/UpgradeSettings.json: /allUpgrades/0/priceImage",
        "settings/UpgradeSettings.json: /rarePieceUpgrades/1/priceImage",
        "settings/PressVariationsSettings.json: /pressVariations/0/pressUpgrades/3/priceImage"})
    EXPECT_NE(r.err.find((assets / place).string() + missing), std::string::npos) << place << "\n" << r.err;
  EXPECT_EQ(r.out.find("game s,"), std::string::npos) << "no frame ran: " << r.out;
}

// The run's mix is written in game time, whole: exactly its frames of 16-bit stereo at 44.1 kHz.
// A run that cannot start leaves the file named as it was and no partial file beside it.
TEST_F(Program, AudioOutWritesTheRunsSoundWholeOrNotAtAll) {
  const fs::path wav = home / "run.wav";
  Result r = Run({"--headless", "--seconds", "2", "--seed", "1", "--audio-out", wav.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ReadFile(wav);
  // A 44-byte header, then 2 seconds of 44100 frames with 4 bytes each, two channels of two bytes:
  // 352844 bytes in all.
  ASSERT_EQ(bytes.size(), 44u + 2u * 44100u * 4u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // WAV numbers have their low byte first. Going through unsigned char keeps a byte above 127 from
  // becoming negative and spoiling the sum.
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  EXPECT_EQ(u16(22), 2) << "stereo";
  EXPECT_EQ(u16(24) | u16(26) << 16, 44100);
  EXPECT_EQ(u16(34), 16) << "bits";
  EXPECT_FALSE(fs::exists(home / "run.wav.part"));

  // Broken designer data (a clip recipe) stops the run before its first frame.
  const fs::path assets = home / "assets";
  fs::copy(fs::path(OREWORKS_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  fs::create_directories(assets / "sounds");
  std::ofstream(assets / "sounds/Broken.json") << R"({"duration": 0.1, "layers": [{"wave": "hum"}]})";
  // Names the same WAV file as the successful run, so its bytes can show whether the failed one
  // touched it.
  r = Run({"--headless", "--seconds", "2", "--assets", assets.string(), "--audio-out", wav.string()}, "broken");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("sounds/Broken.json: /layers/0/wave: unknown name \"hum\""), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(wav), bytes) << "the earlier file is left as it was";
  EXPECT_FALSE(fs::exists(home / "run.wav.part"));
}

TEST_F(Program, DesignerActionsChangeTheStoreAndExit) {
  // Run twice, so that the 2000 below proves the second action added to the stored balance and did
  // not set it afresh.
  EXPECT_EQ(Run({"--designer", "add-money"}).exitCode, 0);
  Result r = Run({"--designer", "add-money"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("balance is now 2000"), std::string::npos) << r.out;
  EXPECT_EQ(Run({"--designer", "set-level"}).exitCode, 0);
  {
    // The block closes the store before the next run needs it.
    auto store = platform::KeyValueStore::OpenFile(ProgressFile());
    EXPECT_EQ(store->GetFloat("Money"), 2000);  // the shipped GameSettings give 1000 a time
    EXPECT_EQ(store->GetFloat("CurrentLevelXp"), 0) << "setting the level clears the experience";
    EXPECT_EQ(store->GetInt("CurrentLevel"), 5);
  }
  // Not on a terminal (stdin is /dev/null here): erasing needs --yes, and nothing is lost without.
  r = Run({"--designer", "erase-progress"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  // Checked between the two attempts, so that a refusal that had erased the progress anyway would
  // be caught.
  EXPECT_EQ(platform::KeyValueStore::OpenFile(ProgressFile())->GetFloat("Money"), 2000);
  EXPECT_EQ(Run({"--designer", "erase-progress", "--yes"}).exitCode, 0);
  EXPECT_FALSE(platform::KeyValueStore::OpenFile(ProgressFile())->HasKey("Money"));

  r = Run({"--designer", "fly"});
  // An unknown action counts as a bad argument and ends with 2, like the missing --yes above.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--designer"), std::string::npos) << r.err;
}

}  // namespace
