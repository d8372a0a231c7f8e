#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A store that cannot be opened or used: the message names the file and the problem.
class StoreError : public std::runtime_error {
 public:
  // Refused: the file is there but is not a store this build can use (damaged, not a store, from
  // a newer version), so a backup may stand in for it. Unavailable: the file could not be reached
  // (in use, unwritable, path too long), which no backup mends.
  enum class Reason { Refused, Unavailable };
  explicit StoreError(const std::string& what, Reason reason = Reason::Unavailable)
      : std::runtime_error(what), reason(reason) {}
  Reason GetReason() const { return reason; }

 private:
  Reason reason;
};

// Where a store's committed values live. The store keeps every value in memory and hands the
// backend one batch of changes per commit; a failed commit must leave the backing file as it
// was before the batch (all or nothing).
class StoreBackend {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;
  // Views into the store's own entries, valid for the duration of one Commit call: handing a
  // batch over copies nothing, so steady frames do not touch the heap.
  struct Change {
    std::string_view key;
    const Value* value = nullptr;  // null: the key was deleted
  };

  virtual ~StoreBackend() = default;
  virtual std::map<std::string, Value, std::less<>> LoadAll() = 0;
  // Applies deleteAll (when set) and then the changes in one transaction. Returns an empty string
  // on success, else a one-line description of why nothing was written.
  virtual std::string Commit(bool deleteAll, std::span<const Change> changes) = 0;
  virtual std::string Describe() const = 0;  // the file path, for messages
  // True when the file the backend writes was deleted and a new, empty one now stands at its
  // path, to be filled with the whole progress. Throws StoreError when no new file can be made.
  virtual bool RecreateIfDeleted() { return false; }
  // A checked copy of the committed file; an empty string on success, else why not.
  virtual std::string WriteBackup(const std::filesystem::path& copy) {
    return "this store cannot be copied to " + copy.string();
  }
};

// The player's progress: typed int, float and text values under string keys. Reads come from
// memory; writes are kept in memory and reach the backend when the frame ends (EndFrame), at
// Save(), and on destruction, so all writes of one frame land in one transaction.
class KeyValueStore {
 public:
  // The twin for tests and throwaway runs: nothing is written anywhere.
  static std::unique_ptr<KeyValueStore> InMemory();
  // The SQLite file (created when absent). Throws StoreError when the file is not a readable
  // store, has a newer schema, cannot be written, or is in use by another process; the file is
  // then left exactly as it was.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);

  explicit KeyValueStore(std::unique_ptr<StoreBackend> backend);  // null backend: in memory
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  // Every key that holds a value, in order.
  std::vector<std::string> Keys() const;
  // The stored value as it is, for checking what another program or a damaged disk left; null
  // when the key is absent.
  const StoreBackend::Value* Find(std::string_view key) const;
  // A missing key, or one holding another type, reads as the default. Integers stored beyond
  // the range of int are clamped; integers read as floats convert.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  double GetFloat(std::string_view key, double defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  // NaN and infinities are refused (logged as an error); the previous value stays. Returns
  // whether the value was taken.
  bool SetFloat(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  // Any stored type as it is (an import of values already checked); a float that is not finite is
  // refused like SetFloat's.
  bool SetValue(std::string_view key, const StoreBackend::Value& value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending writes now. Returns false (and logs why, once per failure streak) when
  // the backend refused them; they stay pending and are tried again at the next commit.
  bool Save();
  // Called by the frame loop once per frame.
  bool EndFrame() { return HasPendingWrites() ? Save() : true; }

  bool HasPendingWrites() const { return !dirty.empty() || pendingDeleteAll; }
  // Why the last commit failed; empty once a commit succeeds again.
  const std::string& LastError() const { return lastError; }
  std::string Describe() const;
  // Writes a consistent copy of the file to `copy` (replaced if present) and checks it; returns
  // an empty string on success, else why not. The in-memory twin has nothing to copy.
  std::string WriteBackup(const std::filesystem::path& copy) const;
  // Successful commits that wrote something (one transaction each).
  std::int64_t CommitCount() const { return commits; }

 private:
  using Value = StoreBackend::Value;
  struct Entry {
    Value value;
    bool present = true;  // false: deleted, awaiting commit
    bool dirty = false;
  };
  using Entries = std::map<std::string, Entry, std::less<>>;

  const Entry* FindPresent(std::string_view key) const;
  // The entry to write under key, created if absent and queued for the next commit.
  Entry& Touch(std::string_view key);
  void MarkDirty(Entries::iterator it);
  // A deleted file is made again and filled with the whole progress; false when it cannot be.
  bool EnsureFile();

  std::unique_ptr<StoreBackend> backend;
  Entries entries;
  // Map nodes never move, so the dirty list can hold iterators across frames.
  std::vector<Entries::iterator> dirty;
  std::vector<StoreBackend::Change> batch;  // reused so a commit allocates nothing
  bool pendingDeleteAll = false;
  bool failing = false;  // inside a streak of failed commits: logged once
  std::string lastError;
  std::int64_t commits = 0;
};

}  // namespace platform
