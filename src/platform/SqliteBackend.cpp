#include "platform/SqliteBackend.h"

#include <fcntl.h>
#include <fmt/std.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/SqliteMemory.h"

namespace platform {
namespace {

// Long enough to ride out another program's short read of the file, short enough that a frame
// never stalls noticeably; a busy commit simply stays pending for the next frame.
constexpr int BusyTimeoutMs = 200;

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool IsDone(int code) { return code == SQLITE_DONE || code == SQLITE_OK; }

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const std::filesystem::path& file, const Options& options) {
  namespace fs = std::filesystem;
  SqliteMemory::Install();
  std::error_code ec;
  // An absolute path can never be taken for an SQLite "file:" URI, whatever the build's settings.
  const fs::path absolute = fs::absolute(file, ec).lexically_normal();
  if (ec) throw StoreError(fmt::format("{}: cannot resolve the path: {}", file, ec.message()));
  const fs::path folder = absolute.parent_path();
  fs::create_directories(folder, ec);
  if (ec) {
    throw StoreError(fmt::format("{}: cannot create the data folder {}: {}", absolute, folder, ec.message()));
  }
  const fs::file_status status = fs::status(absolute, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw StoreError(fmt::format("{}: is not a file, so it cannot hold the progress store", absolute));
  }

  StoreLock lock = options.lock ? StoreLock::Take(absolute) : StoreLock();
  std::unique_ptr<SqliteBackend> backend(new SqliteBackend(absolute, std::move(lock)));
  backend->Connect(options);
  return backend;
}

StoreLock StoreLock::Take(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec).lexically_normal();
  const fs::path folder = absolute.parent_path();
  // SQLite's own locks only guard single transactions; two games writing one store in turn would
  // each overwrite the other's progress, so the whole folder is claimed for the store's lifetime.
  // The lock sits beside the file the path really leads to, so a linked progress file from
  // another folder meets the same lock.
  fs::path lockPath = fs::weakly_canonical(absolute, ec);
  if (ec) lockPath = absolute;
  lockPath += ".lock";
  StoreLock lock;
  lock.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock.fd < 0) {
    throw StoreError(
        fmt::format("{}: cannot write to the data folder {} ({})", absolute, folder, std::strerror(errno)));
  }
  int locked;
  do {
    locked = ::flock(lock.fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      throw StoreError(
          fmt::format("{}: another oreworks is using the data folder {}; close it first", absolute, folder));
    }
    throw StoreError(fmt::format("{}: cannot lock {} ({})", absolute, lockPath, std::strerror(error)));
  }
  return lock;
}

StoreLock::~StoreLock() {
  if (fd >= 0) ::close(fd);
}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

SqliteBackend::SqliteBackend(std::filesystem::path file, StoreLock lock)
    : path(std::move(file)), lock(std::move(lock)) {}

SqliteBackend::~SqliteBackend() { Disconnect(); }

void SqliteBackend::Disconnect() {
  for (sqlite3_stmt** statement : {&beginStatement, &commitStatement, &rollbackStatement, &upsertStatement,
                                   &deleteStatement, &deleteAllStatement, &selectAllStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

std::string SqliteBackend::Describe() const { return fmt::format("{}", path); }

std::string SqliteBackend::WriteBackup(const std::filesystem::path& copy) {
  std::filesystem::path temporary = copy;
  temporary += ".tmp";
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  sqlite3* target = nullptr;
  std::string problem;
  if (sqlite3_open_v2(temporary.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    problem = fmt::format("cannot create {}: {}", temporary, target ? sqlite3_errmsg(target) : "out of memory");
  } else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", db, "main"); !backup) {
    problem = fmt::format("cannot copy the store: {}", sqlite3_errmsg(target));
  } else {
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) problem = fmt::format("cannot copy the store: {}", sqlite3_errstr(stepped));
  }
  if (problem.empty()) {
    // A copy is only worth keeping if it reads back whole.
    sqlite3_stmt* check = nullptr;
    const bool ok = sqlite3_prepare_v2(target, "PRAGMA integrity_check(1)", -1, &check, nullptr) == SQLITE_OK &&
                    sqlite3_step(check) == SQLITE_ROW && ColumnText(check, 0) == "ok";
    sqlite3_finalize(check);
    if (!ok) problem = "the copy did not read back whole";
  }
  sqlite3_close(target);
  if (problem.empty()) {
    std::filesystem::rename(temporary, copy, ec);
    if (ec) problem = fmt::format("cannot put the copy at {}: {}", copy, ec.message());
  }
  if (!problem.empty()) std::filesystem::remove(temporary, ec);
  return problem;
}

bool SqliteBackend::RecreateIfDeleted() {
  // One stat per commit: SQLite would go on writing into the unlinked file, and the next start
  // would find nothing.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 || errno != ENOENT) return false;
  Disconnect();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);  // the folder may have gone with it
  Connect(options);
  return true;
}

void SqliteBackend::Connect(const Options& connectOptions) {
  options = connectOptions;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // SQLite's own limit on a file's path is far below the system's, and it would only say that
  // the file cannot be opened. Its side files add a suffix of up to "-journal".
  constexpr std::size_t SuffixRoom = 8;
  if (const sqlite3_vfs* vfs = sqlite3_vfs_find(options.vfs);
      vfs && path.native().size() + SuffixRoom >= static_cast<std::size_t>(vfs->mxPathname)) {
    Fail(
        fmt::format("the path is too long ({} characters; the progress store takes at most {}): choose a shorter "
                    "data folder",
                    path.native().size(), vfs->mxPathname - 1 - SuffixRoom));
  }
  const int opened = sqlite3_open_v2(path.c_str(), &db, flags, options.vfs);
  if (opened != SQLITE_OK) Fail(Explain(opened));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  // Until the file is known to be ours, closing must not checkpoint a leftover write-ahead log
  // into it: a refused file stays byte for byte as it was.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file comes from the player's disk: its schema must not run unsafe functions or let SQL
  // rewrite the schema table.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  // SQLite quietly falls back to read-only when the file cannot be written; saving would then
  // fail on every frame, so say it now.
  if (sqlite3_db_readonly(db, "main") == 1) Fail("the file is read-only, so progress could not be saved");

  try {
    Validate();
  } catch (const StoreError& e) {
    throw StoreError(e.what(), StoreError::Reason::Refused);
  }
  Configure(options);
  Prepare();
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void SqliteBackend::Validate() {
  // query_only guards the promise that nothing is written before the file has passed.
  sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);

  sqlite3_stmt* statement = PrepareOne("PRAGMA user_version");
  int code = sqlite3_step(statement);
  const int version = code == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (code != SQLITE_ROW) {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB)
      Fail("not an oreworks progress store (not an SQLite database); it was left untouched");
    if (primary == SQLITE_CORRUPT) Fail("the progress store is damaged; it was left untouched");
    Fail(fmt::format("cannot read the file: {}", Explain(code)));
  }

  // The whole check, not the quick one: an index that disagrees with its table passes the quick
  // check and would store a key twice. The store is small, so this costs little.
  statement = PrepareOne("PRAGMA integrity_check(1)");
  code = sqlite3_step(statement);
  const std::string check = code == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
  sqlite3_finalize(statement);
  if (code != SQLITE_ROW) Fail(fmt::format("the progress store is damaged ({}); it was left untouched", Explain(code)));
  if (check != "ok") Fail(fmt::format("the progress store is damaged ({}); it was left untouched", OneLine(check)));

  if (version > SchemaVersion) {
    Fail(fmt::format("written by a newer oreworks (store version {}, this build reads up to {}); it was left untouched",
                     version, SchemaVersion));
  }
  if (version < 0) Fail(fmt::format("not an oreworks progress store (version {}); it was left untouched", version));

  bool hasKv = false;
  bool hasOther = false;
  statement = PrepareOne("SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'");
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    if (ColumnText(statement, 0) == "kv" && ColumnText(statement, 1) == "table") {
      hasKv = true;
    } else {
      hasOther = true;
    }
  }
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE) Fail(fmt::format("cannot read the file: {}", Explain(code)));

  if (!hasKv) {
    if (version == 0 && !hasOther) {
      CreateSchema();  // an empty database: a new store
      return;
    }
    Fail("not an oreworks progress store (it has no kv table); it was left untouched");
  }

  // The value column must have no type affinity, else SQLite would convert the values it keeps.
  int columns = 0;
  bool shapeOk = true;
  statement = PrepareOne("SELECT name, type, pk FROM pragma_table_info('kv')");
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    ++columns;
    const std::string name = ColumnText(statement, 0);
    const std::string type = Upper(ColumnText(statement, 1));
    const int pk = sqlite3_column_int(statement, 2);
    if (name == "key") {
      shapeOk = shapeOk && type == "TEXT" && pk == 1;
    } else if (name == "value") {
      shapeOk = shapeOk && (type.empty() || type == "BLOB") && pk == 0;
    } else {
      shapeOk = false;
    }
  }
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE) Fail(fmt::format("cannot read the file: {}", Explain(code)));
  if (!shapeOk || columns != 2) {
    Fail(
        "not an oreworks progress store (its kv table is not kv(key TEXT PRIMARY KEY NOT NULL, value)); "
        "it was left untouched");
  }
  // A hand-made table of exactly our shape is adopted.
  if (version == 0) CreateSchema();
}

void SqliteBackend::CreateSchema() {
  sqlite3_exec(db, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
  const std::string sql = fmt::format(
      "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value); "
      "PRAGMA user_version = {}; COMMIT;",
      SchemaVersion);
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    const std::string why = Explain(code);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail(fmt::format("cannot create the progress store: {}", why));
  }
}

void SqliteBackend::Configure(const Options& options) {
  sqlite3_exec(db, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);

  sqlite3_stmt* statement = PrepareOne("PRAGMA journal_mode = WAL");
  int code = sqlite3_step(statement);
  const std::string mode = code == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
  sqlite3_finalize(statement);
  if (code != SQLITE_ROW) Fail(fmt::format("cannot write to the file: {}", Explain(code)));
  if (mode != "wal") Log::Warning("{}: write-ahead logging is not available here (journal mode {})", path, mode);

  // NORMAL with WAL can lose the last commits on power loss but never corrupts the file, and
  // spares a sync on every frame.
  sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // The store is a few pages, and the log need not grow far past it: SQLite's default of a
  // thousand pages would take the last 4 MB of a nearly full disk. A quarter of that still
  // checkpoints only every second or so of steady saves.
  sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 256; PRAGMA journal_size_limit = 1048576", nullptr, nullptr, nullptr);
  if (options.maxPageCount > 0) {
    const std::string sql = fmt::format("PRAGMA max_page_count = {}", options.maxPageCount);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }

  // Take the write lock once, so an unwritable file or folder is reported now rather than at the
  // first save.
  code = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    const std::string why = Explain(code);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Fail(fmt::format("cannot write to the file: {}", why));
  }
}

sqlite3_stmt* SqliteBackend::PrepareOne(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB)
      Fail("not an oreworks progress store (not an SQLite database); it was left untouched");
    if (primary == SQLITE_CORRUPT) Fail("the progress store is damaged; it was left untouched");
    Fail(fmt::format("cannot read the file: {}", Explain(code)));
  }
  return statement;
}

void SqliteBackend::Prepare() {
  beginStatement = PrepareOne("BEGIN IMMEDIATE");
  commitStatement = PrepareOne("COMMIT");
  rollbackStatement = PrepareOne("ROLLBACK");
  upsertStatement =
      PrepareOne("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  deleteStatement = PrepareOne("DELETE FROM kv WHERE key = ?1");
  deleteAllStatement = PrepareOne("DELETE FROM kv");
  selectAllStatement = PrepareOne("SELECT key, value FROM kv");
}

int SqliteBackend::Run(sqlite3_stmt* statement) {
  int code;
  do {
    code = sqlite3_step(statement);
  } while (code == SQLITE_ROW);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

std::map<std::string, StoreBackend::Value, std::less<>> SqliteBackend::LoadAll() {
  std::map<std::string, Value, std::less<>> values;
  int code;
  while ((code = sqlite3_step(selectAllStatement)) == SQLITE_ROW) {
    std::string key = ColumnText(selectAllStatement, 0);
    switch (sqlite3_column_type(selectAllStatement, 1)) {
      case SQLITE_INTEGER:
        values.emplace(std::move(key), sqlite3_column_int64(selectAllStatement, 1));
        break;
      case SQLITE_FLOAT:
        values.emplace(std::move(key), sqlite3_column_double(selectAllStatement, 1));
        break;
      case SQLITE_TEXT:
        values.emplace(std::move(key), ColumnText(selectAllStatement, 1));
        break;
      default:
        // Kept in the file untouched; the game reads the key as absent until it writes it.
        Log::Warning("{}: key \"{}\" holds a value that is not a number or text; it is ignored", path, key);
        break;
    }
  }
  if (code != SQLITE_DONE) {
    const std::string why = Explain(code);
    sqlite3_reset(selectAllStatement);
    Fail(fmt::format("cannot read the progress store: {}", why));
  }
  sqlite3_reset(selectAllStatement);
  return values;
}

std::string SqliteBackend::Commit(bool deleteAll, std::span<const Change> changes) {
  int code = TryCommit(deleteAll, changes);
  if ((code & 0xff) == SQLITE_FULL) {
    // The log may hold most of what the disk has left: fold it into the file, shrink it to
    // nothing and try once more, so a nearly full disk costs one save at most.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    code = TryCommit(deleteAll, changes);
  }
  return code == SQLITE_OK ? std::string() : Explain(code);
}

int SqliteBackend::TryCommit(bool deleteAll, std::span<const Change> changes) {
  int code = Run(beginStatement);
  if (!IsDone(code)) return code;
  const auto abandon = [this](int failed) {
    if (!sqlite3_get_autocommit(db)) Run(rollbackStatement);
    return failed;
  };

  if (deleteAll && !IsDone(code = Run(deleteAllStatement))) return abandon(code);
  for (const Change& change : changes) {
    // Keys and values are always bound, never spliced into SQL text.
    const auto keySize = static_cast<int>(change.key.size());
    if (!change.value) {
      sqlite3_bind_text(deleteStatement, 1, change.key.data(), keySize, SQLITE_STATIC);
      code = Run(deleteStatement);
    } else {
      sqlite3_bind_text(upsertStatement, 1, change.key.data(), keySize, SQLITE_STATIC);
      if (const auto* integer = std::get_if<std::int64_t>(change.value)) {
        sqlite3_bind_int64(upsertStatement, 2, *integer);
      } else if (const auto* real = std::get_if<double>(change.value)) {
        sqlite3_bind_double(upsertStatement, 2, *real);
      } else {
        const std::string& text = std::get<std::string>(*change.value);
        sqlite3_bind_text(upsertStatement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      code = Run(upsertStatement);
    }
    if (!IsDone(code)) return abandon(code);
  }
  if (!IsDone(code = Run(commitStatement))) return abandon(code);
  return SQLITE_OK;
}

std::string SqliteBackend::Explain(int code) const {
  const char* meaning = nullptr;
  switch (code & 0xff) {
    case SQLITE_FULL:
      meaning = "the disk is full or the store reached its size cap";
      break;
    case SQLITE_READONLY:
      meaning = "the file or its folder is read-only";
      break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      meaning = "permission denied";
      break;
    case SQLITE_IOERR:
      meaning = "the disk reported an error";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      meaning = "another program holds the file locked";
      break;
    case SQLITE_CANTOPEN:
      meaning = "the file cannot be opened";
      break;
    case SQLITE_CORRUPT:
      meaning = "the file is damaged";
      break;
    case SQLITE_NOTADB:
      meaning = "not an SQLite database";
      break;
    default:
      break;
  }
  const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return OneLine(meaning ? fmt::format("{} ({})", meaning, detail) : std::string(detail));
}

void SqliteBackend::Fail(const std::string& problem) const {
  throw StoreError(fmt::format("{}: {}", path, OneLine(problem)));
}

}  // namespace platform
