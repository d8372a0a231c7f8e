/*
 * Turns a run's counters into text for people. StatusLine and SummaryLine look counters up by name
 * through Text, Seconds and Speed, which give "-" for an unregistered name. The type of a value
 * picks its form: whole numbers print digit by digit and doubles go through Amount, except clock
 * times, which Seconds prints with two decimals. Nothing is kept between calls, so each line shows
 * the values of the moment.
 */
#include "app/RunReport.h"

#include "app/RunCounters.h"
#include "core/AbbrevationUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

namespace app {
namespace {

// Counts as they are; amounts (the doubles) as a player reads them.
std::string Readable(const RunStats::Value& value) {
  return std::visit(
      [](auto v) {
        // Decided at compile time for each alternative, so a 64-bit count never passes through a
        // double and loses no digits.
        if constexpr (std::is_floating_point_v<decltype(v)>)
          return RunReport::Amount(v);
        else
          return fmt::format("{}", v);
      },
      value);
}

std::string Text(const RunStats& stats, std::string_view name) {
  const auto value = stats.Read(name);
  return value ? Readable(*value) : std::string("-");
}

// Goes around Amount so that long times are not abbreviated: 3725.5 prints as "3725.50".
std::string Seconds(const RunStats& stats, std::string_view name) {
  const auto value = stats.Read(name);
  return value ? fmt::format("{:.2f}", RunStats::AsDouble(*value)) : std::string("-");
}

// Game seconds per wall second; "-" until the wall clock has moved.
std::string Speed(const RunStats& stats) {
  const auto game = stats.Read(RunCounters::GameSeconds);
  const auto wall = stats.Read(RunCounters::WallSeconds);
  // The threshold keeps the division away from zero. 120 game seconds in 8 wall seconds give
  // "15.0x".
  if (!game || !wall || RunStats::AsDouble(*wall) <= 1e-6) return "-";
  return fmt::format("{:.1f}x", RunStats::AsDouble(*game) / RunStats::AsDouble(*wall));
}

}  // namespace

std::string RunReport::Amount(double amount) {
  // The abbreviation works in single precision, where a larger amount would read "Infinity".
  const bool abbreviated = std::abs(amount) >= 1000 && std::abs(amount) <= std::numeric_limits<float>::max();
  // Infinity and NaN fail the range test, so they are let through here by name and the
  // abbreviation words them.
  if (abbreviated || !std::isfinite(amount))
    return Utilities::AbbrevationUtility::AbbreviateNumber(static_cast<float>(amount), true);
  // Only finite amounts beyond float's range, about 3.4e38, get here: 1e40 prints as "1e+40".
  if (std::abs(amount) >= 1000) return fmt::format("{:.3g}", amount);
  std::string text = fmt::format("{:.2f}", amount);
  // "16", not "16.00"; "0.5", not "0.50".
  text.erase(text.find_last_not_of('0') + 1);
  // The point stops the stripping of zeros, so whole digits survive: "100.00" becomes "100." and
  // then "100".
  if (text.back() == '.') text.pop_back();
  // A tiny negative amount such as -0.001 rounds to "-0.00" and is stripped to "-0".
  return text == "-0" ? "0" : text;
}

std::string RunReport::StatusLine(const RunStats& stats) {
  return fmt::format("game {} s | frames {} | money {} | level {} | experience {} | speed {}",
                     Seconds(stats, RunCounters::GameSeconds), Text(stats, RunCounters::Frames),
                     Text(stats, RunCounters::Money), Text(stats, RunCounters::Level),
                     Text(stats, RunCounters::Experience), Speed(stats));
}

std::string RunReport::SummaryLine(const RunStats& stats) {
  std::string line = fmt::format(
      "oreworks: {} game s, {} frames, {} physics steps, {} wall s, speed {}, money {}, gems {}, level {}, "
      "experience {}, seed {}",
      Seconds(stats, RunCounters::GameSeconds), Text(stats, RunCounters::Frames),
      Text(stats, RunCounters::PhysicsSteps), Seconds(stats, RunCounters::WallSeconds), Speed(stats),
      Text(stats, RunCounters::Money), Text(stats, RunCounters::Gems), Text(stats, RunCounters::Level),
      Text(stats, RunCounters::Experience), Text(stats, RunCounters::Seed));
  // Must name the same counters as the text above: one left out here would print twice, and one
  // added only here would vanish from the summary.
  constexpr std::array<std::string_view, 9> shown{
      RunCounters::GameSeconds, RunCounters::Frames,     RunCounters::PhysicsSteps,
      RunCounters::WallSeconds, RunCounters::Money,      RunCounters::Gems,
      RunCounters::Level,       RunCounters::Experience, RunCounters::Seed};
  for (const RunStats::Entry& entry : stats.Snapshot()) {
    if (std::find(shown.begin(), shown.end(), entry.name) != shown.end()) continue;
    line += fmt::format(", {} {}", entry.name, Readable(entry.value));
  }
  return line;
}

}  // namespace app
