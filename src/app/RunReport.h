#pragma once

#include "app/RunStats.h"

#include <string>

namespace app {

// The lines a run prints: the status while it runs and the summary at the end, both read from
// the run's counters (a missing counter shows as "-"). Counts print whole and amounts as a player
// reads them; --stats-json keeps the full precision.
class RunReport {
 public:
  // Game time, frames, money, level and game seconds per wall second.
  static std::string StatusLine(const RunStats& stats);
  // The main counters first, then every other counter in the order it was added.
  static std::string SummaryLine(const RunStats& stats);
  // From 1000 on the game's abbreviation ("3.45K"), below it at most two decimals ("47.02", "16").
  static std::string Amount(double amount);
};

}  // namespace app
