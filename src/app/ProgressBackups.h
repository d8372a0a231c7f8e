#pragma once

#include "platform/Engine.h"

#include <filesystem>
#include <string>

namespace platform {
class KeyValueStore;
}

namespace app {

// The game's own backups of the progress store: one when the game starts and one every ten
// minutes of play, kept in three generations in the data folder (progress-backup-1.sqlite3 the
// newest). Each is made by SQLite's online backup and checked before it pushes the older ones
// down and the oldest out, so a failed backup never costs a good one.
class ProgressBackups final : public platform::EngineService {
 public:
  static constexpr int Generations = 3;
  static constexpr double IntervalSeconds = 10 * 60;

  // Backs up at once; engine must outlive it. Leaves the engine's services when destroyed.
  ProgressBackups(platform::Engine& engine, std::filesystem::path folder);
  ~ProgressBackups() override;
  ProgressBackups(const ProgressBackups&) = delete;
  ProgressBackups& operator=(const ProgressBackups&) = delete;

  // Generation n (1 the newest) of a data folder.
  static std::filesystem::path File(const std::filesystem::path& folder, int n);
  // A new newest generation; an empty string on success, else why not (logged once per streak).
  std::string BackUp();

  void PumpInput() override;

 private:
  platform::Engine& engine;
  std::filesystem::path folder;
  double next = 0;
  bool failing = false;
};

}  // namespace app
