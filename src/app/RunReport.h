#pragma once

#include "app/RunStats.h"

#include <string>

namespace app {

// The lines a run prints: the status while it runs and the summary at the end, both read from
// the run's counters (a missing counter shows as "-").
class RunReport {
 public:
  // Game time, frames, money, level and game seconds per wall second.
  static std::string StatusLine(const RunStats& stats);
  // The main counters first, then every other counter in the order it was added.
  static std::string SummaryLine(const RunStats& stats);
};

}  // namespace app
