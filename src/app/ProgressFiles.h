#pragma once

#include <filesystem>
#include <string>

namespace platform {
class KeyValueStore;
}

namespace app {

// The player's ways to mend, put back and move the progress of one data folder: checking the
// stored values (and repairing them), restoring one of the game's own backups, and exporting or
// importing the progress as JSON. Whatever a step replaces is first kept beside the store as
// progress-before-<step>-<UTC time>.sqlite3; nothing is ever deleted. Each step logs what it did,
// or why it did nothing, and returns whether it succeeded.
class ProgressFiles {
 public:
  // The most values and the longest key and text an import takes: the game's own progress is a
  // few dozen short values, so a file far beyond these is not progress.
  static constexpr std::size_t MaxImportedValues = 10000;
  static constexpr std::size_t MaxKeyBytes = 200;
  static constexpr std::size_t MaxTextBytes = 64 * 1024;

  explicit ProgressFiles(std::filesystem::path dataFolder);

  std::filesystem::path StoreFile() const;

  // Values the game could never have written stop the start with a line for each; with `repair`
  // the store is backed up and only those keys reset to their absent defaults.
  bool CheckValues(platform::KeyValueStore& store, bool repair) const;
  // Says which backup could stand in for a store that was refused, and how to restore it.
  void SuggestBackup() const;
  // The newest backup generation that opens whole and holds only values the game writes; 0: none.
  int NewestGoodBackup() const;
  // Puts backup generation n in the store's place, after checking it like a store at start. The
  // store as it was (with its write-ahead log) is moved aside, never deleted.
  bool RestoreBackup(int n) const;

  // The progress as one JSON object of keys and their values, integers, decimals (always written
  // with a point) and texts; written whole or not at all.
  static bool Export(const platform::KeyValueStore& store, const std::filesystem::path& file);
  // Checks the file whole (its JSON, every key, type and value) before anything changes, keeps a
  // backup of the progress it replaces, then makes the store hold exactly the file's values.
  bool Import(platform::KeyValueStore& store, const std::filesystem::path& file) const;

 private:
  // A free name progress-before-<what>-<UTC time>[-n].sqlite3 in the data folder.
  std::filesystem::path AsideFile(const std::string& what) const;
  // Empty when the file opens as a store holding progress the game could have written, else why not.
  std::string CheckCopy(const std::filesystem::path& copy) const;

  std::filesystem::path folder;
};

}  // namespace app
