#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Utilities {

// A UTC date and time as the numbers stored texts are written with and read from, so each stored
// form needs only its own pattern of digits and separators.
struct DateFields {
  using TimePoint = std::chrono::system_clock::time_point;

  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The fields of a time, its fraction of a second dropped.
  static DateFields Of(TimePoint time);
  // The time, or none when the fields are no real date and time of day.
  std::optional<TimePoint> ToTime() const;

  // Reads a decimal number of minDigits to maxDigits digits at `at`, moving past it.
  static bool ReadNumber(std::string_view text, std::size_t& at, int minDigits, int maxDigits, int& value);
  // Moves past `c` at `at`; false when another character (or nothing) is there.
  static bool Expect(std::string_view text, std::size_t& at, char c);
};

}  // namespace Utilities
