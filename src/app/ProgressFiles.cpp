/*
 * Checks, repairs, restores, exports and imports the progress store around the start of a run.
 * Repair, restore and import first put the existing state into a time-stamped file in the data
 * folder and stop if that fails. Restoring swaps files on disk, so it has to come before the store
 * is opened, while checking, exporting and importing work on an open store. Restored and imported
 * values pass the same Game::FindImpossibleValues test that CheckValues applies to the store
 * itself.
 */
#include "app/ProgressFiles.h"

#include <sys/stat.h>

#include "app/Paths.h"
#include "app/ProgressBackups.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SqliteBackend.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/JsonFile.h"
#include "progression/StoredProgress.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::Log;
using Value = platform::StoreBackend::Value;

// The file and the side files SQLite may leave beside it.
void RemoveStoreFiles(const fs::path& file) {
  // Errors are dropped: a side file that does not exist is the usual case, and this is only
  // tidying up.
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(fs::path(file.native() + suffix), ec);
}

// A moment in UTC, in strftime's form.
std::string Utc(std::time_t time, const char* form) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  // The longer form used here gives 23 characters for a four-digit year. If a result does not fit,
  // strftime leaves the array's contents unspecified, so a longer form needs a larger array.
  char text[40];
  std::strftime(text, sizeof text, form, &utc);
  return text;
}

// Backups change generation by rename, which keeps the modification time, so for them this is
// still the time they were written.
std::string ModifiedAt(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return "at an unknown time";
  return Utc(status.st_mtime, "%Y-%m-%d %H:%M:%S UTC");
}

// "/key", naming a member of the file.
std::string Pointer(const std::string& key) {
  std::string pointer;
  platform::AppendPointerToken(pointer, key);
  return pointer;
}

// A key the game could have made: a short line of printable text.
std::string KeyProblem(const std::string& key) {
  if (key.empty()) return "an empty key";
  if (key.size() > ProgressFiles::MaxKeyBytes)
    return fmt::format("a key of {} bytes; keys have at most {}", key.size(), ProgressFiles::MaxKeyBytes);
  // The cast matters where char is signed: the bytes of a UTF-8 letter are 0x80 or above, would
  // turn negative and so would count as below 0x20.
  if (std::ranges::any_of(key, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "a key with a control character";
  return {};
}

// The JSON forms of the store's three types; anything else is not a stored value.
std::string ReadValue(const nlohmann::json& json, Value& out) {
  // is_number_integer is also true for unsigned numbers, so those are kept out here and reach the
  // range check in the next branch.
  if (json.is_number_integer() && !json.is_number_unsigned()) {
    out = json.get<std::int64_t>();
  } else if (json.is_number_unsigned()) {
    // The store's integers are signed: 9223372036854775807 is accepted, 9223372036854775808 is
    // refused rather than wrapping to a negative number.
    if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return "an integer beyond 64 bits";
    out = static_cast<std::int64_t>(json.get<std::uint64_t>());
  } else if (json.is_number_float()) {
    out = json.get<double>();  // JSON holds no infinities; a number too large was refused in parsing
  } else if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text.size() > ProgressFiles::MaxTextBytes)
      return fmt::format("a text of {} bytes; stored texts have at most {}", text.size(), ProgressFiles::MaxTextBytes);
    out = text;
  } else {
    return fmt::format("{}; progress values are numbers or texts", json.is_null()      ? "null"
                                                                   : json.is_boolean() ? "true or false"
                                                                                       : "a list or an object");
  }
  return {};
}

}  // namespace

ProgressFiles::ProgressFiles(fs::path dataFolder) : folder(std::move(dataFolder)) {}

fs::path ProgressFiles::StoreFile() const { return folder / Paths::ProgressFileName; }

// Only picks a free name; the caller creates the file.
fs::path ProgressFiles::AsideFile(const std::string& what) const {
  const std::string stamp = Utc(std::time(nullptr), "%Y%m%d-%H%M%S");
  fs::path file = folder / fmt::format("progress-before-{}-{}.sqlite3", what, stamp);
  std::error_code ec;
  // A second file made for the same purpose within one second ends in -2, the next in -3. Without
  // this, a rename onto the name would replace the earlier file.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = folder / fmt::format("progress-before-{}-{}-{}.sqlite3", what, stamp, n);
  return file;
}

// True means the run may go on with this store. Without repair, nothing is written to it.
bool ProgressFiles::CheckValues(platform::KeyValueStore& store, bool repair) const {
  const std::vector<Game::ImpossibleValue> found = Game::FindImpossibleValues(store);
  if (found.empty()) {
    if (repair) Log::Info("--repair-progress: every stored value is one the game writes; nothing to repair");
    return true;
  }
  for (const Game::ImpossibleValue& value : found)
    Log::Error("{}: \"{}\" {}, a value the game never writes", store.Describe(), value.key, value.why);
  if (!repair) {
    Log::Error(
        "the progress store is damaged and was left untouched; start with --repair-progress to back it up "
        "and reset only these keys");
    SuggestBackup();
    return false;
  }
  // The backup has to succeed before the first key is deleted, since it is the only place the
  // removed values survive.
  const fs::path backup = AsideFile("repair");
  if (const std::string why = store.WriteBackup(backup); !why.empty()) {
    Log::Error("--repair-progress: no backup could be written, so nothing was changed: {}", why);
    return false;
  }
  for (const Game::ImpossibleValue& value : found) store.DeleteKey(value.key);
  if (!store.Save()) {
    Log::Error("{}: the repair could not be saved: {}", store.Describe(), store.LastError());
    return false;
  }
  Log::Warning("--repair-progress: {} key(s) reset; the store as it was is kept in {}", found.size(), backup);
  return true;
}

// Returns an empty string when the copy can serve as progress, else the reason. Opening a database
// can touch it and its side files, so callers pass a scratch copy, never the backup itself.
std::string ProgressFiles::CheckCopy(const fs::path& copy) const {
  try {
    platform::SqliteBackend::Options options;
    options.lock = false;
    // Lives only within the try block, so the copy is closed again before the caller deletes or
    // renames it.
    const platform::KeyValueStore store(platform::SqliteBackend::Open(copy, options));
    // An empty store would open without complaint, but restoring it would replace the player's
    // progress with nothing.
    if (store.Keys().empty()) return "it holds no progress";
    const std::vector<Game::ImpossibleValue> found = Game::FindImpossibleValues(store);
    if (!found.empty()) return fmt::format("\"{}\" {}", found.front().key, found.front().why);
  } catch (const platform::StoreError& e) {
    return e.what();
  }
  return {};
}

// Returns 0 when no generation passes. Generations count from 1, so callers can use the result
// directly as a condition.
int ProgressFiles::NewestGoodBackup() const {
  // Checked on a copy, so that looking never changes a backup.
  const fs::path scratch = folder / "progress-checking.sqlite3";
  for (int n = 1; n <= ProgressBackups::Generations; ++n) {
    const fs::path backup = ProgressBackups::File(folder, n);
    std::error_code ec;
    // A gap in the generations is no reason to stop: an older one may still be good.
    if (!fs::is_regular_file(backup, ec)) continue;
    // Side files left from an interrupted check would otherwise be taken by SQLite as belonging to
    // the new copy.
    RemoveStoreFiles(scratch);
    const bool copied = fs::copy_file(backup, scratch, fs::copy_options::overwrite_existing, ec);
    const bool good = copied && CheckCopy(scratch).empty();
    RemoveStoreFiles(scratch);
    if (good) return n;
  }
  return 0;
}

void ProgressFiles::SuggestBackup() const {
  if (const int n = NewestGoodBackup()) {
    Log::Error(
        "the newest good backup is {} (made {}); start with --restore-backup {} to put it in place (the file "
        "as it is now is kept aside)",
        ProgressBackups::File(folder, n), ModifiedAt(ProgressBackups::File(folder, n)), n);
  } else {
    Log::Error("no good backup of the progress was found in {}", folder);
  }
}

// The order is lock, copy, check, set the old store aside, then rename the copy into place.
// Failures up to and including the check leave the store file as it was.
bool ProgressFiles::RestoreBackup(int n) const {
  const fs::path backup = ProgressBackups::File(folder, n);
  const fs::path store = StoreFile();
  std::error_code ec;
  if (!fs::is_regular_file(backup, ec)) {
    Log::Error("--restore-backup: there is no backup {} ({} does not exist)", n, backup);
    if (const int good = NewestGoodBackup()) Log::Error("--restore-backup: backup {} can be restored", good);
    return false;
  }
  try {
    // Held throughout, so no game starts on the folder while its store is swapped.
    const platform::StoreLock lock = platform::StoreLock::Take(store);
    // A copy, so the backup keeps its place among the generations. It lies in the same folder as
    // the store, so the last step is a plain rename and not a second copy that could stop halfway.
    const fs::path candidate = folder / "progress-restoring.sqlite3";
    RemoveStoreFiles(candidate);
    if (!fs::copy_file(backup, candidate, fs::copy_options::overwrite_existing, ec)) {
      Log::Error("--restore-backup: cannot copy {}: {}", backup, ec.message());
      RemoveStoreFiles(candidate);
      return false;
    }
    if (const std::string why = CheckCopy(candidate); !why.empty()) {
      RemoveStoreFiles(candidate);
      Log::Error("--restore-backup: backup {} cannot be used: {}; nothing was changed", n, why);
      return false;
    }
    fs::path aside;
    // With no store file there is nothing to keep: aside stays empty, which also selects the
    // shorter message at the end.
    if (fs::exists(store, ec)) {
      aside = AsideFile("restore");
      fs::rename(store, aside, ec);
      // The log may hold the newest commits of the file set aside: it goes with it.
      std::error_code walError;
      // The separate error code keeps ec for the failure that matters, so the test after this
      // block sees a failed move of either the store or its log.
      if (!ec && fs::exists(store.native() + "-wal", walError)) {
        fs::rename(store.native() + "-wal", aside.native() + "-wal", ec);
        // Without its log the file set aside would be older than it is: it goes back.
        if (ec) fs::rename(aside, store, walError);
      }
      if (ec) {
        RemoveStoreFiles(candidate);
        Log::Error("--restore-backup: cannot move {} aside: {}; nothing was changed", store, ec.message());
        return false;
      }
      // This is SQLite's shared index of the log that was just moved. It can be rebuilt, so it is
      // dropped rather than kept, and must not be left for the restored file to find.
      fs::remove(store.native() + "-shm", ec);
    }
    fs::rename(candidate, store, ec);
    if (ec) {
      Log::Error("--restore-backup: cannot put the backup in place: {}; the progress as it was is in {}", ec.message(),
                 aside);
      return false;
    }
    // The candidate itself has been renamed, so this clears only side files that checking it may
    // have left.
    RemoveStoreFiles(candidate);
    if (aside.empty())
      Log::Warning("--restore-backup: backup {} (made {}) restored", n, ModifiedAt(backup));
    else
      Log::Warning("--restore-backup: backup {} (made {}) restored; the progress as it was is kept in {}", n,
                   ModifiedAt(backup), aside);
    return true;
  } catch (const platform::StoreError& e) {
    // CheckCopy handles its own StoreError, so one that arrives here comes from taking the lock,
    // before any file was moved.
    Log::Error("--restore-backup: {}", e.what());
    return false;
  }
}

bool ProgressFiles::Export(const platform::KeyValueStore& store, const fs::path& file) {
  nlohmann::json json = nlohmann::json::object();
  for (const std::string& key : store.Keys()) {
    // The key comes from Keys() of the same store, so Find has a value to return.
    const Value& value = *store.Find(key);
    // The type survives a round trip: an integer is written as 5 and a double as 5.0, which
    // ReadValue tells apart again.
    if (const auto* integer = std::get_if<std::int64_t>(&value))
      json[key] = *integer;
    else if (const auto* real = std::get_if<double>(&value))
      json[key] = *real;
    else
      json[key] = std::get<std::string>(value);
  }
  std::string text;
  try {
    // dump throws on invalid UTF-8. The whole text is made before any file is opened, so this
    // failure leaves an earlier export untouched.
    text = json.dump(2) + "\n";
  } catch (const nlohmann::json::exception&) {
    Log::Error("--export-progress: the store holds a text that is not UTF-8, so it cannot be written as JSON");
    return false;
  }
  // Written beside the target and renamed over it, so an earlier export stays whole until the new
  // one is complete.
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the stream is tested, because a full disk may show only when the buffered
    // bytes are flushed.
    out.close();
    std::error_code ec;
    if (out) fs::rename(temporary, file, ec);
    // ec is set only by the rename, so a failed write is reported without a system reason.
    if (!out || ec) {
      Log::Error("--export-progress: cannot write {}{}", file, ec ? ": " + ec.message() : std::string());
      fs::remove(temporary, ec);
      return false;
    }
  }
  Log::Info("--export-progress: {} value(s) written to {}", json.size(), file);
  return true;
}

// Works in three stages: read the file while collecting problems, test the values as a set, then
// back up and replace. The store is not touched until the first two stages end without a problem.
bool ProgressFiles::Import(platform::KeyValueStore& store, const fs::path& file) const {
  const std::string display = fmt::format("{}", file);
  platform::DataErrors errors;
  std::map<std::string, Value> values;
  std::error_code ec;
  // The game's own export is a few kilobytes; a file far beyond that is not progress.
  constexpr std::uintmax_t MaxFileBytes = 16 * 1024 * 1024;
  // Asked before reading, so an oversized file is never loaded into memory; a missing file is
  // caught here too. Exactly 16777216 bytes still passes.
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    errors.Add(display, "", fmt::format("cannot be read: {}", ec.message()));
  } else if (size > MaxFileBytes) {
    errors.Add(display, "", fmt::format("is {} bytes; a progress export is far smaller", size));
  } else {
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // Parse has to add an entry to errors whenever it returns nothing: no branch here does so, and
    // without one the import would go on with an empty set of values.
    if (const std::optional<platform::Json> json = platform::JsonFile::Parse(text, display, errors)) {
      if (!json->is_object()) {
        errors.Add(display, "", "must be one JSON object of progress keys and their values");
      } else if (json->empty()) {
        errors.Add(display, "", "holds no progress values");
      } else if (json->size() > MaxImportedValues) {
        errors.Add(display, "",
                   fmt::format("holds {} values; progress has at most {}", json->size(), MaxImportedValues));
      } else {
        // One bad member does not end the loop, so the user sees the problems of the whole file in
        // one go. A bad key skips the check of its value.
        for (const auto& [key, member] : json->items()) {
          const std::string pointer = Pointer(key);
          if (const std::string problem = KeyProblem(key); !problem.empty()) {
            errors.Add(display, pointer, problem);
            continue;
          }
          Value value;
          if (const std::string problem = ReadValue(member, value); !problem.empty())
            errors.Add(display, pointer, "holds " + problem);
          else
            values.emplace(key, std::move(value));
        }
      }
    }
  }
  // Run only on a complete set, since values left out for other problems could distort the result.
  if (errors.Empty()) {
    // The same check as at start, on the values as they would be stored.
    const std::unique_ptr<platform::KeyValueStore> imported = platform::KeyValueStore::InMemory();
    for (const auto& [key, value] : values) imported->SetValue(key, value);
    for (const Game::ImpossibleValue& value : Game::FindImpossibleValues(*imported))
      errors.Add(display, Pointer(value.key), value.why + ", a value the game never writes");
  }
  if (!errors.Empty()) {
    for (const std::string& line : errors.Lines()) Log::Error("--import-progress: {}", line);
    Log::Error("--import-progress: nothing was imported; the progress is as it was");
    return false;
  }

  const fs::path backup = AsideFile("import");
  if (const std::string why = store.WriteBackup(backup); !why.empty()) {
    Log::Error("--import-progress: no backup of the progress could be written, so nothing was imported: {}", why);
    return false;
  }
  // The import replaces and does not merge: a store with keys a and b that imports b and c ends up
  // with b and c.
  store.DeleteAll();
  for (const auto& [key, value] : values) store.SetValue(key, value);
  // On failure the caller gets false and the message names the backup, which holds the state from
  // before DeleteAll.
  if (!store.Save()) {
    Log::Error("{}: the import could not be saved: {}; the progress as it was is kept in {}", store.Describe(),
               store.LastError(), backup);
    return false;
  }
  Log::Warning("--import-progress: {} value(s) imported from {}; the progress they replaced is kept in {}",
               values.size(), file, backup);
  return true;
}

}  // namespace app
