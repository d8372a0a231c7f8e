#include "platform/Range.h"

#include <fmt/format.h>

namespace platform {
namespace {

// A bound as the designer would write it: a float limit such as 0.05f reads "0.05", not its
// double expansion.
std::string Number(double value) {
  const auto asFloat = static_cast<float>(value);
  const std::string exact = fmt::format("{}", value);
  if (static_cast<double>(asFloat) != value) return exact;
  const std::string shortest = fmt::format("{}", asFloat);
  return shortest.size() < exact.size() ? shortest : exact;
}

}  // namespace

std::string Range::Requirement() const {
  const bool hasMin = min != -Unbounded;
  const bool hasMax = max != Unbounded;
  if (hasMin && hasMax && !minExcluded) return fmt::format("must be between {} and {}", Number(min), Number(max));
  const std::string lower = !minExcluded ? "at least " + Number(min) : min == 0 ? "positive" : "above " + Number(min);
  if (hasMin && hasMax) return fmt::format("must be {} and at most {}", lower, Number(max));
  if (hasMin) return "must be " + lower;
  if (hasMax) return "must be at most " + Number(max);
  return {};
}

}  // namespace platform
