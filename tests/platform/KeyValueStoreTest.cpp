/*
 * Tests a key-value store in memory, on a real SQLite file in a temporary folder, and over
 * backends made to fail. Writes stay pending in the store until EndFrame, Save or the destructor
 * commits them as one batch, so the tests write, end the frame, then look through the getters, a
 * separate SQLite connection or a reopened store. A store file admits one store at a time, so a
 * store has to be destroyed before its path is opened again. Failures are read from StoreError
 * text, LastError and the captured log.
 */
#include "platform/KeyValueStore.h"
#include "platform/SqliteMemory.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

#include "platform/Log.h"
#include "platform/SqliteBackend.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Rows = std::vector<std::string>;
using testing_support::LogCapture;

// Owns one uniquely named folder and deletes it with its contents. Copying is disabled because two
// owners would both delete the same folder.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters inside this buffer, so the string must be writable and
    // `path` can be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "oreworks-kv-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Entries cannot be removed from a folder without write permission, and
    // UnwritablePlacesAreRefused takes that permission away. The error_code overloads keep the
    // destructor from throwing.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  fs::path path;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Size and hash of a file's bytes: compares like the bytes, prints in one line.
std::string Fingerprint(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  return fmt::format("{} bytes, hash {:016x}", bytes.size(), std::hash<std::string>{}(bytes));
}

// Opening for both reading and writing keeps the existing bytes, so a piece in the middle of a
// file can be overwritten and the rest stays. That mode fails when the file does not exist, and
// the second open then creates it.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, independent connection to look inside a store file as any SQLite tool would.
class SqliteFile {
 public:
  // Creates the file when it is absent, which the test cases that build foreign databases depend
  // on.
  explicit SqliteFile(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db));
    }
  }
  ~SqliteFile() { sqlite3_close(db); }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message belongs to SQLite, so it is copied before sqlite3_free releases it.
      std::string message = error ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(message + " in " + sql);
    }
  }
  // Each row as its columns joined by '|'.
  Rows Query(const std::string& sql) {
    // Only the first statement in `sql` is compiled and run.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db));
    }
    Rows rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        // SQLite converts each value to text, so the real 2.0 reads as "2.0". The pointer is null
        // for an SQL NULL and is valid only until the next step, hence the copy into `row`.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        if (i > 0) row += '|';
        row += text ? text : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db = nullptr;
};

// Builds a new list from the log at each call, so a later call also sees the errors logged since.
std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> errors;
  for (const auto& line : log.lines) {
    if (line.level == Log::Level::Error) errors.push_back(line.text);
  }
  return errors;
}

// The opened store is a temporary that is destroyed at once, so a successful open leaves no lock
// behind. Exceptions other than StoreError pass through to the caller.
std::string OpenError(const fs::path& file) {
  try {
    KeyValueStore::OpenFile(file);
  } catch (const StoreError& e) {
    return e.what();
  }
  return "(opened)";
}

// Runs body in a forked child (a second process) and returns what it reports.
std::string InChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "(pipe failed)";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string report;
    // An exception must not leave this block in the child, or it would unwind into gtest and the
    // child would carry on as a second test run.
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("(threw) ") + e.what();
    }
    [[maybe_unused]] const auto written = ::write(pipeFds[1], report.data(), report.size());
    ::_exit(0);  // skip the parent's destructors and gtest's teardown
  }
  ::close(pipeFds[1]);
  // The parent has closed its own write end, otherwise read would never report the end of the
  // data. Reading before waitpid also keeps a child with a long report from blocking on a full
  // pipe while the parent waits for it.
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal or with a nonzero status loses its partial report, so a crash cannot
  // pass for an answer.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "(child crashed)";
}

// Groups and group ids go first, because after the user id has changed the process may no longer
// change them. Setting the real, effective and saved ids leaves no way back, so this belongs in a
// forked child. A process that is not root is already bound by file modes and needs no change.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
}

// ---------------------------------------------------------------------------------------------
// Semantics shared by the in-memory twin and the file; a file store is closed and reopened
// before the second round of checks, so they also cover what reached the file.

enum class Backing { Memory, File };
const char* Name(Backing backing) { return backing == Backing::Memory ? "Memory" : "File"; }
// gtest finds this by argument-dependent lookup and prints the name in place of the raw enum
// value.
void PrintTo(Backing backing, std::ostream* out) { *out << Name(backing); }

// Each TEST_P on this fixture runs once per Backing value, and the tests reach the backing only
// through Open and Reopen.
class KeyValueStoreSemantics : public ::testing::TestWithParam<Backing> {
 protected:
  std::unique_ptr<KeyValueStore> Open() {
    return GetParam() == Backing::Memory ? KeyValueStore::InMemory() : KeyValueStore::OpenFile(file);
  }
  // Takes the store over and returns the one to go on with. EndFrame is called here so that a
  // failed commit shows up as a test failure instead of being left to the destructor. The memory
  // store comes back as it is, since its contents live only in the object.
  std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) {
    EXPECT_TRUE(store->EndFrame());
    if (GetParam() == Backing::Memory) return store;
    // The old store holds the file's lock, so it must be gone before Open or the open is refused.
    store.reset();
    return Open();
  }

  // Must be declared before `file`, whose initializer reads dir.path, because members are
  // initialized in declaration order.
  TempDir dir;
  fs::path file = dir.path / "progress.sqlite3";
};

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreSemantics, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return std::string(Name(info.param)); });

// The getters are asked with the defaults -7, -7.5 and "none", so seeing one of these means the
// stored type did not fit the getter. An int also reads as a float, 42 as 42.0, but a float never
// reads as an int, and the text "12" is not parsed as a number.
TEST_P(KeyValueStoreSemantics, TypesDefaultsAndMismatches) {
  using Write = std::function<void(KeyValueStore&, std::string_view)>;
  struct Case {
    std::string key;  // each case writes under its own key
    Write write;
    bool has;
    int asInt;
    double asFloat;
    std::string asString;
  };
  // The length is given because construction from the bare literal would stop at the NUL and keep
  // only "a".
  const std::string withNul("a\0b", 3);
  // 1234567890.0625 is exact in a double but not in a 32-bit float, so the exact comparison would
  // expose any narrowing on the way. The key made of SQL text and the value that is a lone quote
  // must come back unchanged.
  const Case cases[] = {
      {"absent", [](auto&, auto) {}, false, -7, -7.5, "none"},
      {"int", [](auto& s, auto k) { s.SetInt(k, 42); }, true, 42, 42.0, "none"},
      {"int min", [](auto& s, auto k) { s.SetInt(k, INT_MIN); }, true, INT_MIN, double{INT_MIN}, "none"},
      {"float", [](auto& s, auto k) { s.SetFloat(k, 1234567890.0625); }, true, -7, 1234567890.0625, "none"},
      {"whole float stays float", [](auto& s, auto k) { s.SetFloat(k, 3.0); }, true, -7, 3.0, "none"},
      {"text", [](auto& s, auto k) { s.SetString(k, "矿石 ore"); }, true, -7, -7.5, "矿石 ore"},
      {"empty text", [](auto& s, auto k) { s.SetString(k, ""); }, true, -7, -7.5, ""},
      {"text with NUL", [&](auto& s, auto k) { s.SetString(k, withNul); }, true, -7, -7.5, withNul},
      {"numeric text", [](auto& s, auto k) { s.SetString(k, "12"); }, true, -7, -7.5, "12"},
      {"x'); DROP TABLE kv; --", [](auto& s, auto k) { s.SetString(k, "'"); }, true, -7, -7.5, "'"},
      {"int then text", [](auto& s, auto k) { s.SetInt(k, 1), s.SetString(k, "two"); }, true, -7, -7.5, "two"},
      {"deleted", [](auto& s, auto k) { s.SetInt(k, 1), s.DeleteKey(k); }, false, -7, -7.5, "none"},
      {"deleted then set", [](auto& s, auto k) { s.SetInt(k, 1), s.DeleteKey(k), s.SetFloat(k, 0.5); }, true, -7, 0.5,
       "none"},
  };
  auto check = [&](const KeyValueStore& store, const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{}: {}", when, c.key));
      EXPECT_EQ(store.HasKey(c.key), c.has);
      EXPECT_EQ(store.GetInt(c.key, -7), c.asInt);
      EXPECT_EQ(store.GetFloat(c.key, -7.5), c.asFloat);
      EXPECT_EQ(store.GetString(c.key, "none"), c.asString);
    }
  };

  auto store = Open();
  // All cases are written before the first check, so their keys share one batch and a write that
  // touched another key would show.
  for (const Case& c : cases) c.write(*store, c.key);
  check(*store, "before commit");
  store = Reopen(std::move(store));
  check(*store, "after reopen");
}

TEST_P(KeyValueStoreSemantics, DeleteAllThenWritesInTheSameFrame) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetString("b", "x");
  ASSERT_TRUE(store->EndFrame());
  store->DeleteAll();
  // The order within the batch matters: "c" is written after DeleteAll and must survive it, while
  // "a" and "b" from the earlier commit must go.
  store->SetInt("c", 3);
  EXPECT_FALSE(store->HasKey("a"));
  store = Reopen(std::move(store));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_P(KeyValueStoreSemantics, NonFiniteFloatsAreRefusedAndThePreviousValueStays) {
  auto store = Open();
  store->SetFloat("balance", 1.5);
  ASSERT_TRUE(store->EndFrame());
  LogCapture log;
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(store->SetFloat("balance", bad));
    EXPECT_FALSE(store->SetFloat("fresh", bad));
  }
  EXPECT_EQ(store->GetFloat("balance"), 1.5);
  EXPECT_FALSE(store->HasKey("fresh"));
  // A refused value must not count as a change, or the next frame would commit for nothing.
  EXPECT_FALSE(store->HasPendingWrites());
  // Three bad values for two keys make six errors. The first comes from the NaN offered for
  // "balance".
  ASSERT_EQ(Errors(log).size(), 6u);
  EXPECT_THAT(Errors(log)[0], HasSubstr("balance"));
  store = Reopen(std::move(store));
  EXPECT_EQ(store->GetFloat("balance"), 1.5);
}

TEST_P(KeyValueStoreSemantics, WritesInOneFrameCoalesceIntoOneCommit) {
  auto store = Open();
  for (int i = 0; i < 100; ++i) {
    store->SetInt("score", i);
    store->SetString("name", fmt::format("miner {}", i));
  }
  // 200 calls on two keys have reached no commit yet; the end of the frame turns them into one
  // that holds only the last value of each key.
  EXPECT_EQ(store->CommitCount(), 0);
  EXPECT_TRUE(store->EndFrame());
  EXPECT_EQ(store->CommitCount(), 1);
  EXPECT_TRUE(store->EndFrame());  // nothing written: no transaction
  store->SetInt("score", 99);      // the value it already holds
  EXPECT_FALSE(store->HasPendingWrites());
  EXPECT_TRUE(store->EndFrame());
  EXPECT_EQ(store->CommitCount(), 1);
  store->SetFloat("balance", 0.25);
  // Save commits at once without waiting for the frame to end, and it adds to the same count.
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->CommitCount(), 2);
  store = Reopen(std::move(store));
  EXPECT_EQ(store->GetInt("score"), 99);
  EXPECT_EQ(store->GetString("name"), "miner 99");
}

// ---------------------------------------------------------------------------------------------
// Commit failures, with a backend that fails on demand.

class FlakyBackend : public StoreBackend {
 public:
  std::map<std::string, Value, std::less<>> LoadAll() override { return {}; }
  // Returns an empty string for success and the error text otherwise. A failing commit records
  // nothing, and a key that arrives together with deleteAll is recorded with a leading '*'.
  std::string Commit(bool deleteAll, std::span<const Change> changes) override {
    if (failing) return "the disk is full";
    for (const Change& c : changes) committed.push_back(fmt::format("{}{}", deleteAll ? "*" : "", c.key));
    return {};
  }
  std::string Describe() const override { return "flaky"; }

  // The tests flip this between frames to start and end a streak of failures.
  bool failing = false;
  std::vector<std::string> committed;
};

TEST(KeyValueStoreFailures, PendingWritesSurviveFailedCommitsAndTheErrorIsLoggedOncePerStreak) {
  LogCapture log;
  auto owned = std::make_unique<FlakyBackend>();
  // Taken before the move leaves `owned` empty. Moving the pointer does not move the object, so
  // the reference stays good while the store owns the backend.
  FlakyBackend& backend = *owned;
  KeyValueStore store(std::move(owned));

  backend.failing = true;
  store.SetInt("a", 1);
  EXPECT_FALSE(store.EndFrame());
  store.SetInt("b", 2);
  EXPECT_FALSE(store.EndFrame());
  EXPECT_FALSE(store.EndFrame());
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_THAT(store.LastError(), HasSubstr("full"));
  EXPECT_EQ(store.GetInt("a"), 1);
  ASSERT_EQ(Errors(log).size(), 1u);
  EXPECT_THAT(Errors(log)[0], HasSubstr("flaky"));

  backend.failing = false;
  EXPECT_TRUE(store.EndFrame());
  // "a" was set a frame before "b" and failed three times, yet both land in this one successful
  // commit. The success also clears LastError.
  EXPECT_EQ(backend.committed, (Rows{"a", "b"}));
  EXPECT_EQ(store.CommitCount(), 1);
  EXPECT_EQ(store.LastError(), "");

  backend.failing = true;  // a new streak is reported again
  store.SetInt("a", 5);
  EXPECT_FALSE(store.EndFrame());
  EXPECT_EQ(Errors(log).size(), 2u);
}

TEST(KeyValueStoreFailures, DestructorCommitsPendingWritesAndReportsWhenItCannot) {
  LogCapture log;
  auto owned = std::make_unique<FlakyBackend>();
  // Set before the store takes the backend. No frame is ended here, so the destructor makes the
  // only commit attempt.
  owned->failing = true;
  auto store = std::make_unique<KeyValueStore>(std::move(owned));
  store->SetInt("a", 1);
  store.reset();
  ASSERT_EQ(Errors(log).size(), 2u);  // the failed commit, then the loss
  EXPECT_THAT(Errors(log).back(), HasSubstr("lost"));
}

// ---------------------------------------------------------------------------------------------
// The SQLite file itself.

class KeyValueStoreFile : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path file = dir.path / "progress.sqlite3";
};

TEST_F(KeyValueStoreFile, OneTransactionPerFrameReachesTheFile) {
  auto store = KeyValueStore::OpenFile(file);
  // A plain SQLite connection may sit beside an open store, because the lock that turns away a
  // second store is the store's own and not SQLite's.
  SqliteFile inspector(file);
  store->SetInt("ore", 1);
  store->SetInt("ore", 2);
  store->SetString("name", "first");
  EXPECT_EQ(inspector.Query("SELECT count(*) FROM kv"), (Rows{"0"}));  // nothing before the frame ends
  ASSERT_TRUE(store->EndFrame());
  EXPECT_EQ(inspector.Query("SELECT key, value FROM kv ORDER BY key"), (Rows{"name|first", "ore|2"}));

  store->SetInt("ore", 3);
  // A deletion waits for the end of the frame like a write, so the inspector must still see both
  // old rows.
  store->DeleteKey("name");
  EXPECT_EQ(inspector.Query("SELECT key, value FROM kv ORDER BY key"), (Rows{"name|first", "ore|2"}));
  ASSERT_TRUE(store->EndFrame());
  EXPECT_EQ(inspector.Query("SELECT key, value FROM kv ORDER BY key"), (Rows{"ore|3"}));
  EXPECT_EQ(store->CommitCount(), 2);

  store->DeleteAll();
  ASSERT_TRUE(store->EndFrame());
  EXPECT_EQ(inspector.Query("SELECT count(*) FROM kv"), (Rows{"0"}));
}

TEST_F(KeyValueStoreFile, SteadyCommitsTakeNothingFromTheHeap) {
  platform::SqliteMemory::Install();
  // The allocation count below says something only when SQLite allocates through the installed
  // pool.
  if (!platform::SqliteMemory::Installed()) GTEST_SKIP() << "SQLite keeps its own allocator in this build";
  auto store = KeyValueStore::OpenFile(file);
  const auto frame = [&](int n) {
    // The same 40 keys are used in each frame, split between ints, floats and texts by i % 3. Each
    // value depends on n, so all 40 change from frame to frame and none is skipped as already
    // held.
    for (int i = 0; i < 40; ++i) {
      const std::string key = "key" + std::to_string(i);
      if (i % 3 == 0)
        store->SetInt(key, n + i);
      else if (i % 3 == 1)
        store->SetFloat(key, (n + i) * 0.5);
      else
        store->SetString(key, "text " + std::to_string(n + i));
    }
    ASSERT_TRUE(store->EndFrame());
  };
  for (int n = 0; n < 300; ++n) frame(n);  // past the first checkpoint, so the pool has seen it all
  const std::uint64_t before = platform::SqliteMemory::HeapAllocations();
  for (int n = 300; n < 600; ++n) frame(n);
  EXPECT_EQ(platform::SqliteMemory::HeapAllocations(), before);
  // key2 holds text because 2 % 3 is 2, and the last frame has n = 599, so the value is 599 + 2 =
  // 601.
  EXPECT_EQ(store->GetString("key2"), "text 601");
}

TEST_F(KeyValueStoreFile, ValuesKeepTheirSqliteTypesInAFreshFolder) {
  // Neither "data" nor "oreworks" exists yet, so OpenFile has to create both folders.
  const fs::path nested = dir.path / "data" / "oreworks" / "progress.sqlite3";
  {
    auto store = KeyValueStore::OpenFile(nested);
    store->SetInt("coins", 7);
    store->SetFloat("balance", 2.0);
    store->SetString("name", "mine");
    store->SetInt("unsaved", 1);  // committed by the destructor
  }
  // Opened after the store's scope has ended, so the destructor's commit is already in the file.
  SqliteFile inspector(nested);
  EXPECT_EQ(inspector.Query("SELECT key, typeof(value), value FROM kv ORDER BY key"),
            (Rows{"balance|real|2.0", "coins|integer|7", "name|text|mine", "unsaved|integer|1"}));
  EXPECT_EQ(inspector.Query("PRAGMA user_version"), (Rows{"1"}));
  EXPECT_EQ(inspector.Query("PRAGMA journal_mode"), (Rows{"wal"}));
}

TEST_F(KeyValueStoreFile, ValuesWrittenByOtherToolsReadSafely) {
  { KeyValueStore::OpenFile(file); }
  {
    // The first store created the kv table and has been closed, so the tool writes while no store
    // is open.
    SqliteFile tool(file);
    tool.Exec("INSERT INTO kv VALUES ('big', 5000000000), ('small', -5000000000), ('blob', x'00ff'), ('null', NULL)");
  }
  auto store = KeyValueStore::OpenFile(file);
  // 5000000000 is above INT_MAX, 2147483647, so GetInt clamps it to the nearest limit, while
  // GetFloat returns the full value.
  EXPECT_EQ(store->GetInt("big"), INT_MAX);
  EXPECT_EQ(store->GetInt("small"), INT_MIN);
  EXPECT_EQ(store->GetFloat("big"), 5000000000.0);
  EXPECT_FALSE(store->HasKey("blob"));
  EXPECT_EQ(store->GetInt("null", 4), 4);
  // Gives the store something to commit, so the query below shows that a real commit leaves the
  // blob and NULL rows alone.
  store->SetInt("other", 1);
  store.reset();
  // What this build cannot read is left in the file, not dropped.
  EXPECT_EQ(SqliteFile(file).Query("SELECT typeof(value) FROM kv WHERE key IN ('blob', 'null') ORDER BY key"),
            (Rows{"blob", "null"}));
}

TEST_F(KeyValueStoreFile, FilesThatAreNotReadableStoresAreRefusedAndLeftUntouched) {
  // The inner lambda keeps its own copy of the SQL, because the argument is gone by the time the
  // case is made.
  const auto withSql = [](const std::string& sql) { return [sql](const fs::path& f) { SqliteFile(f).Exec(sql); }; };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"not sqlite",
       [](const fs::path& f) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "ore=12 coins=7\n";
         WriteBytes(f, text);
       },
       "not an SQLite database"},
      {"damaged",
       [](const fs::path& f) {
         {
           // The inner scope closes the store first. SQLite then moves its write-ahead log into
           // the main file, so the bytes overwritten below are the ones a later open reads.
           auto store = KeyValueStore::OpenFile(f);
           for (int i = 0; i < 2000; ++i) store->SetString(fmt::format("key{:04}", i), std::string(40, 'v'));
         }
         // The offset is 4 * 4096 = 16384, so the first page with the file header and schema stays
         // intact and the damage is not visible from the header alone.
         WriteBytes(f, std::string(std::size_t{4096} * 4, '\x55'), std::streamoff{4096} * 4);  // pages 5 to 8
       },
       "damaged"},
      {"index disagrees with its table",
       [](const fs::path& f) {
         {
           auto store = KeyValueStore::OpenFile(f);
           for (int i = 0; i < 20; ++i) store->SetInt(fmt::format("key{:04}", i), i);
         }
         // The index entry of one key points at another row: well-formed pages, wrong content.
         const int pageSize = std::stoi(SqliteFile(f).Query("PRAGMA page_size").at(0));
         const int root =
             std::stoi(SqliteFile(f).Query("SELECT rootpage FROM sqlite_schema WHERE type = 'index'").at(0));
         std::string bytes = ReadBytes(f);
         // SQLite numbers pages from 1, so page 3 with 4096-byte pages would start at byte 8192.
         // The search begins there because the table's own page holds the same key text.
         const std::size_t page = static_cast<std::size_t>(root - 1) * pageSize;
         const std::size_t at = bytes.find("key0005", page);
         ASSERT_TRUE(at != std::string::npos && at < page + pageSize);
         // "key0005" is seven bytes long, so at + 7 is the first byte after the key, where the
         // index record keeps the row id.
         ++bytes[at + 7];  // the entry's row id
         WriteBytes(f, bytes);
       },
       "damaged"},
      {"newer schema", withSql("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value); PRAGMA user_version = 2"),
       "newer oreworks"},
      {"other tables only", withSql("CREATE TABLE scores(name, points); INSERT INTO scores VALUES ('a', 1)"),
       "no kv table"},
      {"kv of the wrong shape",
       withSql("CREATE TABLE kv(key INTEGER PRIMARY KEY, value TEXT); PRAGMA user_version = 1"), "kv table is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = dir.path / fmt::format("{}.sqlite3", c.name);
    c.make(bad);
    // Taken after the case is built and before the open, so the comparison at the end shows
    // whether the refused open changed the database file.
    const std::string before = Fingerprint(bad);

    const std::string error = OpenError(bad);
    EXPECT_THAT(error, HasSubstr(bad.string()));
    EXPECT_THAT(error, HasSubstr(c.problem));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(Fingerprint(bad), before);
  }
}

TEST_F(KeyValueStoreFile, ASecondInstanceIsRefusedAndTheFirstGoesOn) {
  auto first = KeyValueStore::OpenFile(file);
  first->SetInt("coins", 10);
  ASSERT_TRUE(first->EndFrame());

  // The child inherits a copy of `first` but opens the file again by its path, which is the open
  // that must conflict.
  const std::string inOtherProcess = InChild([&] { return OpenError(file); });
  EXPECT_THAT(inOtherProcess, HasSubstr("another oreworks is using the data folder"));
  EXPECT_THAT(inOtherProcess, HasSubstr(file.string()));
  // flock belongs to the open file description, so a second open in this process conflicts too.
  EXPECT_THAT(OpenError(file), HasSubstr("another oreworks is using the data folder"));

  // The refused opens must not have disturbed the first store, which still has to commit.
  first->SetInt("coins", 11);
  EXPECT_TRUE(first->EndFrame());
  first.reset();
  EXPECT_EQ(KeyValueStore::OpenFile(file)->GetInt("coins"), 11);  // the lock went with the first
}

TEST_F(KeyValueStoreFile, AFileDeletedWhileRunningIsWrittenAnewWholeAtTheNextCommit) {
  auto store = KeyValueStore::OpenFile(file);
  store->SetString("name", "Ada");
  store->SetInt("coins", 5);
  ASSERT_TRUE(store->EndFrame());
  // The write-ahead log and shared-memory files go as well, and then the whole folder, so the next
  // commit finds nothing to build on.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  fs::remove_all(file.parent_path());

  // Only "coins" is pending, so a commit that wrote just the pending changes would lose "name".
  // The new file has to receive everything the store holds.
  store->SetInt("coins", 6);
  EXPECT_TRUE(store->EndFrame());
  store.reset();
  auto reopened = KeyValueStore::OpenFile(file);
  EXPECT_EQ(reopened->GetInt("coins"), 6);
  EXPECT_EQ(reopened->GetString("name"), "Ada");  // unchanged since the deletion, and kept
}

TEST_F(KeyValueStoreFile, AProgressFileLinkedFromAnotherFolderIsLockedWithItsTarget) {
  auto first = KeyValueStore::OpenFile(file);
  first->SetInt("coins", 10);
  ASSERT_TRUE(first->EndFrame());

  const fs::path other = dir.path / "other-folder" / "progress.sqlite3";
  fs::create_directories(other.parent_path());
  // Both paths lead to one database although their folders differ, so a lock tied to the folder of
  // the given path would let two stores in.
  fs::create_symlink(file, other);
  EXPECT_THAT(OpenError(other), HasSubstr("another oreworks is using"));
  first.reset();
  EXPECT_EQ(KeyValueStore::OpenFile(other)->GetInt("coins"), 10);  // free again once the first has gone
}

TEST_F(KeyValueStoreFile, UnwritablePlacesAreRefused) {
  // A regular file stands where a folder is needed, which makes creating "sub" fail even for root.
  WriteBytes(dir.path / "plain-file", "x");
  EXPECT_THAT(OpenError(dir.path / "plain-file" / "sub" / "progress.sqlite3"),
              HasSubstr("cannot create the data folder"));
  // A folder the system can make but whose file path is longer than the database can open.
  fs::path deep = dir.path;
  // Six names of 100 characters with their separators add 606 characters. Each name is short
  // enough for the file system, but the whole is over the 512 bytes that SQLite's Unix VFS
  // accepts.
  for (int i = 0; i < 6; ++i) deep /= std::string(100, 'd');
  EXPECT_THAT(OpenError(deep / "progress.sqlite3"), HasSubstr("the path is too long"));

  using fs::perms;
  const perms readable = perms::owner_read | perms::group_read | perms::others_read;
  const perms enterable = readable | perms::owner_exec | perms::group_exec | perms::others_exec;
  const fs::path inReadOnlyFolder = dir.path / "read-only-folder" / "progress.sqlite3";
  const fs::path readOnlyFile = dir.path / "writable-folder" / "progress.sqlite3";
  // Each store is a temporary that commits and closes within the statement, so both files are
  // complete before the modes change.
  for (const fs::path& f : {inReadOnlyFolder, readOnlyFile}) KeyValueStore::OpenFile(f)->SetInt("coins", 3);
  // mkdtemp makes the folder enterable by its owner alone. Without this the unprivileged child
  // would fail here and never reach the two cases.
  fs::permissions(dir.path, enterable);
  fs::permissions(inReadOnlyFolder.parent_path(), enterable);
  // Folder and lock file stay writable for everyone, so the mode of the database file is the only
  // obstacle left in this case.
  fs::permissions(readOnlyFile.parent_path(), perms::all);
  fs::permissions(readOnlyFile.string() + ".lock", perms::all);
  fs::permissions(readOnlyFile, readable);
  const std::string beforeFolder = Fingerprint(inReadOnlyFolder);
  const std::string beforeFile = Fingerprint(readOnlyFile);

  // Root writes whatever the modes say, so the child becomes "nobody" first.
  const std::string report = InChild([&]() -> std::string {
    if (!DropPrivileges()) return "skip";
    // The two messages travel as one report and are split at the first line break, which works
    // because each message is a single line.
    return OpenError(inReadOnlyFolder) + "\n" + OpenError(readOnlyFile);
  });
  // Skipping inside the child would not reach the parent's test result, so the child reports a
  // word and the parent skips.
  if (report == "skip") GTEST_SKIP() << "cannot drop privileges here";
  const std::string folderError = report.substr(0, report.find('\n'));
  const std::string fileError = report.substr(report.find('\n') + 1);
  EXPECT_THAT(folderError, HasSubstr(inReadOnlyFolder.string()));
  EXPECT_THAT(folderError, HasSubstr("cannot write to the data folder"));
  EXPECT_THAT(fileError, HasSubstr(readOnlyFile.string()));
  EXPECT_THAT(fileError, HasSubstr("read-only"));
  EXPECT_EQ(Fingerprint(inReadOnlyFolder), beforeFolder);
  EXPECT_EQ(Fingerprint(readOnlyFile), beforeFile);
}

TEST_F(KeyValueStoreFile, ABatchThatFailsHalfwayIsRolledBackWhole) {
  { KeyValueStore::OpenFile(file)->SetInt("coins", 1); }
  // A trigger added with another tool aborts one statement but leaves the transaction open.
  SqliteFile(file).Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'cursed' BEGIN SELECT RAISE(ABORT, 'no'); END");
  auto store = KeyValueStore::OpenFile(file);
  // RAISE(ABORT) undoes only the statement that hit the trigger. The new "coins" value could stay
  // in the open transaction unless the store rolls the whole batch back.
  store->SetInt("coins", 2);
  store->SetInt("cursed", 1);
  EXPECT_FALSE(store->EndFrame());
  EXPECT_EQ(SqliteFile(file).Query("SELECT value FROM kv WHERE key = 'coins'"), (Rows{"1"}));
  // The trigger is still there, but with "cursed" now pending as a deletion nothing inserts that
  // key. The "coins" change from the failed frame is still pending and lands.
  store->DeleteKey("cursed");
  EXPECT_TRUE(store->EndFrame());  // the next commit starts clean
  EXPECT_EQ(SqliteFile(file).Query("SELECT key, value FROM kv"), (Rows{"coins|2"}));
}

// A store capped with maxPageCount behaves like one on a full disk.
class KeyValueStoreFullDisk : public KeyValueStoreFile {
 protected:
  // Goes through SqliteBackend directly because OpenFile(file) is given no options here.
  std::unique_ptr<KeyValueStore> OpenCapped() {
    return std::make_unique<KeyValueStore>(SqliteBackend::Open(file, SqliteBackend::Options{.maxPageCount = 8}));
  }
  // 64 KiB fills 16 pages of 4096 bytes, twice the cap of 8, so the value cannot fit however empty
  // the file is.
  static inline const std::string tooBig = std::string(std::size_t{64} * 1024, 'x');
};

TEST_F(KeyValueStoreFullDisk, AFailedBatchLeavesTheCommittedValuesIntact) {
  LogCapture log;
  {
    auto store = OpenCapped();
    store->SetInt("coins", 1);
    store->SetString("name", "mine");
    ASSERT_TRUE(store->EndFrame());

    store->SetInt("coins", 2);
    store->SetString("huge", tooBig);
    EXPECT_FALSE(store->EndFrame());
    EXPECT_FALSE(store->EndFrame());
    EXPECT_THAT(store->LastError(), HasSubstr("full"));
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("coins"), 2);  // reads still see the pending value
    // Two failed frames belong to one streak and log one error. Leaving the scope then makes the
    // destructor try once more and report the loss.
    EXPECT_EQ(Errors(log).size(), 1u);
  }
  EXPECT_THAT(Errors(log).back(), HasSubstr("lost"));
  // Reopened without the cap, so reading the old values back does not depend on it.
  auto reopened = KeyValueStore::OpenFile(file);
  EXPECT_EQ(reopened->GetInt("coins"), 1);  // all or nothing: the batch's small write did not land alone
  EXPECT_EQ(reopened->GetString("name"), "mine");
  EXPECT_FALSE(reopened->HasKey("huge"));
}

TEST_F(KeyValueStoreFullDisk, ThePendingBatchLandsOnceItFits) {
  auto store = OpenCapped();
  store->SetInt("coins", 1);
  store->SetString("huge", tooBig);
  EXPECT_FALSE(store->EndFrame());
  // Replaces the pending value under the same key, so the batch shrinks below the cap and "coins"
  // from the failed frame goes in with it.
  store->SetString("huge", "small after all");
  EXPECT_TRUE(store->EndFrame());
  EXPECT_FALSE(store->HasPendingWrites());
  EXPECT_EQ(SqliteFile(file).Query("SELECT key, value FROM kv ORDER BY key"),
            (Rows{"coins|1", "huge|small after all"}));
}

// A disk with little room, as SQLite sees it: the write-ahead log may not grow past `walRoom`
// bytes; a write beyond fails as on a full disk. Space freed by truncating the log counts again.
class SmallDisk {
 public:
  static constexpr const char* Name = "oreworks-small-disk";
  // Shared by all files opened through this VFS and kept between tests. At 0 every log write is
  // refused, so a test sets it before opening a store and resets the counter as well.
  static inline sqlite3_int64 walRoom = 0;
  static inline int refusedWrites = 0;

  // Registers a copy of the default VFS in which only the name, the file size and the opening
  // differ. The static flag makes repeated calls harmless, since a second run would overwrite a
  // VFS that SQLite already has in its list.
  static void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = Name;
    // SQLite allocates this many bytes for each open file, which leaves room for a File with the
    // real VFS's own file object right behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = Open;
    vfs.pNext = nullptr;
    // The 0 keeps it from becoming the default, so only a store that names it in its options uses
    // it.
    sqlite3_vfs_register(&vfs, 0);
  }

 private:
  // `base` must come first, because SQLite hands back a sqlite3_file pointer that is cast to File.
  // `inner` points just past this struct in the same allocation, so it is not freed separately.
  struct File {
    sqlite3_file base;
    sqlite3_file* inner;
    bool wal;
  };
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  // One table serves all files and is filled again at every open. The wrappers therefore find the
  // real methods through the file they are given and not through this table.
  static inline sqlite3_io_methods methods{};

  static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite states the kind of file in the open flags, so the log is recognized without looking
    // at its name.
    file->wal = (flags & SQLITE_OPEN_WAL) != 0;
    const int code = real->xOpen(real, name, file->inner, flags, outFlags);
    if (code != SQLITE_OK || !file->inner->pMethods) {
      // A null pMethods tells SQLite that there is no open file to close.
      file->base.pMethods = nullptr;
      return code;
    }
    // Starting from a copy keeps the real table's version number, which tells SQLite which of the
    // later methods exist.
    methods = *file->inner->pMethods;
    methods.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return Inner(f)->pMethods->xRead(Inner(f), b, n, at);
    };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      // The limit is on where the write ends, not on the total written, so a log reused from its
      // start after a checkpoint fits again. With 16384 bytes of room, 4096 bytes at offset 12288
      // pass and the same write at 16000, ending at 20096, is refused with nothing written.
      if (reinterpret_cast<File*>(f)->wal && at + n > walRoom) {
        ++refusedWrites;
        return SQLITE_FULL;
      }
      return Inner(f)->pMethods->xWrite(Inner(f), b, n, at);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return Inner(f)->pMethods->xTruncate(Inner(f), size);
    };
    methods.xSync = [](sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Inner(f)->pMethods->xFileSize(Inner(f), size);
    };
    methods.xLock = [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xLock(Inner(f), lock); };
    methods.xUnlock = [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xUnlock(Inner(f), lock); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
    };
    // WAL mode keeps its index in shared memory, so the four shared-memory methods have to reach
    // the real file too.
    methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
    };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
      return Inner(f)->pMethods->xFetch(Inner(f), at, n, out);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return Inner(f)->pMethods->xUnfetch(Inner(f), at, p);
    };
    file->base.pMethods = &methods;
    return SQLITE_OK;
  }
};

TEST_F(KeyValueStoreFullDisk, ALogThatHitsAFullDiskIsCheckpointedAndEverySaveLands) {
  SmallDisk::Register();
  // With 4096-byte pages a page in the log takes 4120 bytes with its header, so 1572864 bytes hold
  // 381 of them. The 3000 saves below write at least one page each and fit only if the log is
  // emptied along the way.
  SmallDisk::walRoom = 1536 * 1024;  // room for a bounded log, far less than an unbounded one grows to
  SmallDisk::refusedWrites = 0;
  LogCapture log;
  {
    auto store =
        std::make_unique<KeyValueStore>(SqliteBackend::Open(file, SqliteBackend::Options{.vfs = SmallDisk::Name}));
    // A long session of small saves, each a frame's commit.
    for (int frame = 0; frame < 3000; ++frame) {
      store->SetInt("frame", frame);
      // A note key comes round every 50 frames, and its letter has then moved on by 50 % 26 = 24
      // places, so the text differs and is really written.
      store->SetString(fmt::format("note{}", frame % 50), std::string(200, static_cast<char>('a' + frame % 26)));
      ASSERT_TRUE(store->EndFrame()) << "frame " << frame << ": " << store->LastError();
    }
    // Less room than the log holds now: the save that meets the wall checkpoints and goes through.
    SmallDisk::walRoom = 16 * 1024;
    for (int frame = 3000; frame < 3100; ++frame) {
      store->SetInt("frame", frame);
      ASSERT_TRUE(store->EndFrame()) << "frame " << frame << ": " << store->LastError();
    }
    EXPECT_GT(SmallDisk::refusedWrites, 0) << "the small disk was never met";
  }
  // Checked after the store is gone, so an error from its destructor counts. front() is evaluated
  // only when the check fails, which means the list is not empty.
  EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
  // Read back through the default VFS, without the room limit. The last frame written was 3099.
  EXPECT_EQ(KeyValueStore::OpenFile(file)->GetInt("frame"), 3099);
}

}  // namespace
}  // namespace platform
