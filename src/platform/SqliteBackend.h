#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The claim on a progress file that keeps a second game off it, held while the object lives: an
// advisory lock on file + ".lock", beside the file a symbolic link leads to.
class StoreLock {
 public:
  StoreLock() = default;
  // Throws StoreError when another process holds it or the lock file cannot be made.
  static StoreLock Take(const std::filesystem::path& file);
  ~StoreLock();
  StoreLock(StoreLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  StoreLock& operator=(StoreLock&& other) noexcept;

 private:
  int fd = -1;
};

// The progress file: one SQLite table kv(key TEXT PRIMARY KEY NOT NULL, value) whose values keep
// SQLite's own types, so any SQLite tool can read it; the schema version is PRAGMA user_version.
// A file that is not a store we can read is refused before anything is written to it.
class SqliteBackend final : public StoreBackend {
 public:
  static constexpr int SchemaVersion = 1;

  struct Options {
    // Caps the database at this many pages (0: no cap beyond SQLite's own). This is the way to
    // bound the file's size; a commit that would grow past it fails like one on a full disk.
    // SQLite never lowers the cap below the file's current size.
    std::int64_t maxPageCount = 0;
    // The SQLite file layer by its registered name; null for the system's own. Tests put a
    // faulty disk under the store this way.
    const char* vfs = nullptr;
    // Whether to take the folder's lock; off for a file the caller has claimed another way (a
    // copy checked while the folder's lock is held).
    bool lock = true;
  };

  // Creates the parent folder and the file when absent, takes the folder's lock (file + ".lock")
  // for the backend's lifetime, validates and, for a new file, creates the schema. Throws
  // StoreError naming the file and the problem; a refused file is left byte for byte as it was.
  static std::unique_ptr<SqliteBackend> Open(const std::filesystem::path& file, const Options& options);
  static std::unique_ptr<SqliteBackend> Open(const std::filesystem::path& file) { return Open(file, Options{}); }

  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::map<std::string, Value, std::less<>> LoadAll() override;
  std::string Commit(bool deleteAll, std::span<const Change> changes) override;
  // The path quoted and escaped, so no name can break or fake a log line.
  std::string Describe() const override;
  bool RecreateIfDeleted() override;
  // SQLite's online backup into a temporary file beside `copy`, checked whole, then renamed over it.
  std::string WriteBackup(const std::filesystem::path& copy) override;

 private:
  SqliteBackend(std::filesystem::path file, StoreLock lock);

  void Connect(const Options& options);
  void Disconnect();
  void Validate();
  void CreateSchema();
  void Configure(const Options& options);
  void Prepare();
  sqlite3_stmt* PrepareOne(const char* sql);
  // One attempt at a commit; returns the SQLite result code, having rolled back on failure.
  int TryCommit(bool deleteAll, std::span<const Change> changes);
  // Runs a prepared statement to completion; returns the SQLite result code.
  int Run(sqlite3_stmt* statement);
  std::string Explain(int code) const;
  [[noreturn]] void Fail(const std::string& problem) const;

  std::filesystem::path path;
  Options options;
  StoreLock lock;
  sqlite3* db = nullptr;
  sqlite3_stmt* beginStatement = nullptr;
  sqlite3_stmt* commitStatement = nullptr;
  sqlite3_stmt* rollbackStatement = nullptr;
  sqlite3_stmt* upsertStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* deleteAllStatement = nullptr;
  sqlite3_stmt* selectAllStatement = nullptr;
};

}  // namespace platform
