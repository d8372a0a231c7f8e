#include "app/RunReport.h"

#include "app/RunCounters.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace app {
namespace {

std::string Text(const RunStats& stats, std::string_view name) {
  const auto value = stats.Read(name);
  return value ? RunStats::Text(*value) : std::string("-");
}

std::string Seconds(const RunStats& stats, std::string_view name) {
  const auto value = stats.Read(name);
  return value ? fmt::format("{:.2f}", RunStats::AsDouble(*value)) : std::string("-");
}

// Game seconds per wall second; "-" until the wall clock has moved.
std::string Speed(const RunStats& stats) {
  const auto game = stats.Read(RunCounters::GameSeconds);
  const auto wall = stats.Read(RunCounters::WallSeconds);
  if (!game || !wall || RunStats::AsDouble(*wall) <= 1e-6) return "-";
  return fmt::format("{:.1f}x", RunStats::AsDouble(*game) / RunStats::AsDouble(*wall));
}

}  // namespace

std::string RunReport::StatusLine(const RunStats& stats) {
  return fmt::format("game {} s | frames {} | money {} | level {} | speed {}", Seconds(stats, RunCounters::GameSeconds),
                     Text(stats, RunCounters::Frames), Text(stats, RunCounters::Money), Text(stats, RunCounters::Level),
                     Speed(stats));
}

std::string RunReport::SummaryLine(const RunStats& stats) {
  std::string line = fmt::format(
      "oreworks: {} game s, {} frames, {} physics steps, {} wall s, speed {}, money {}, gems {}, level {}, "
      "experience {}, seed {}",
      Seconds(stats, RunCounters::GameSeconds), Text(stats, RunCounters::Frames),
      Text(stats, RunCounters::PhysicsSteps), Seconds(stats, RunCounters::WallSeconds), Speed(stats),
      Text(stats, RunCounters::Money), Text(stats, RunCounters::Gems), Text(stats, RunCounters::Level),
      Text(stats, RunCounters::Experience), Text(stats, RunCounters::Seed));
  constexpr std::array<std::string_view, 9> shown{
      RunCounters::GameSeconds, RunCounters::Frames,     RunCounters::PhysicsSteps,
      RunCounters::WallSeconds, RunCounters::Money,      RunCounters::Gems,
      RunCounters::Level,       RunCounters::Experience, RunCounters::Seed};
  for (const RunStats::Entry& entry : stats.Snapshot()) {
    if (std::find(shown.begin(), shown.end(), entry.name) != shown.end()) continue;
    line += fmt::format(", {} {}", entry.name, RunStats::Text(entry.value));
  }
  return line;
}

}  // namespace app
