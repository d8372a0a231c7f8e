/*
 * Copies the open progress store into a short rotation of backup files, once on construction and
 * again from PumpInput when the engine's clock reaches a stored deadline. A fresh copy is written
 * under its own name and becomes generation 1 only after the older files have moved up.
 */
#include "app/ProgressBackups.h"

#include "platform/KeyValueStore.h"
#include "platform/Log.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <system_error>

namespace app {

ProgressBackups::ProgressBackups(platform::Engine& e, std::filesystem::path dataFolder)
    : engine(e), folder(std::move(dataFolder)) {
  BackUp();
  engine.AddService(*this);
}

ProgressBackups::~ProgressBackups() { engine.RemoveService(*this); }

std::filesystem::path ProgressBackups::File(const std::filesystem::path& folder, int n) {
  return folder / fmt::format("progress-backup-{}.sqlite3", n);
}

std::string ProgressBackups::BackUp() {
  // Set before the outcome is known, so a failed attempt also waits a full interval instead of
  // retrying on the next frame.
  next = engine.Time().Time() + IntervalSeconds;
  // What this frame changed goes into the copy too.
  engine.Store().Save();
  const std::filesystem::path fresh = folder / "progress-backup-new.sqlite3";
  std::string why = engine.Store().WriteBackup(fresh);
  std::error_code ec;
  if (why.empty()) {
    // Oldest first, so no file overwrites one still to be moved: 2 replaces 3, then 1 becomes 2.
    for (int n = Generations - 1; n >= 1 && !ec; --n)
      if (std::filesystem::exists(File(folder, n))) std::filesystem::rename(File(folder, n), File(folder, n + 1), ec);
    if (!ec) std::filesystem::rename(fresh, File(folder, 1), ec);
    if (ec) why = fmt::format("cannot put the backup in place: {}", ec.message());
  }
  if (!why.empty()) {
    std::filesystem::remove(fresh, ec);
    if (!failing) platform::Log::Warning("progress backup not made (will try again in ten minutes): {}", why);
    failing = true;
    return why;
  }
  if (failing) platform::Log::Info("progress backups made again");
  failing = false;
  platform::Log::Info("progress backed up: {}", File(folder, 1));
  return {};
}

void ProgressBackups::PumpInput() {
  if (engine.Time().Time() >= next) BackUp();
}

}  // namespace app
