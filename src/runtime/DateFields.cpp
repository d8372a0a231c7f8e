/*
 * Converts between a system clock time and six calendar numbers, and supplies the two steps a text
 * parser is built from. ReadNumber and Expect share the caller's position and move it only on
 * success, so a failed step leaves it at the mismatch.
 */
#include "runtime/DateFields.h"

#include <charconv>

namespace Utilities {

using namespace std::chrono;

DateFields DateFields::Of(TimePoint time) {
  // Rounds towards the past, not towards zero: half a second before 1970 becomes 23:59:59 on 31
  // December 1969.
  const auto whole = floor<seconds>(time);
  const auto dayStart = floor<days>(whole);
  const year_month_day date{dayStart};
  const hh_mm_ss clock{whole - dayStart};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count())};
}

std::optional<DateFields::TimePoint> DateFields::ToTime() const {
  // Tested as plain ints, because the chrono types hold month and day in a small unsigned type
  // where 257 could turn into 1.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // Rejects days the month lacks, such as 30 February.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

bool DateFields::ReadNumber(std::string_view text, std::size_t& at, int minDigits, int maxDigits, int& value) {
  const std::size_t start = at;
  std::size_t end = at;
  // With maxDigits 4, "20240131" yields 2024 and leaves "0131" for the next read.
  while (end < text.size() && end - start < static_cast<std::size_t>(maxDigits) && text[end] >= '0' && text[end] <= '9')
    ++end;
  if (end - start < static_cast<std::size_t>(minDigits) || end == start) return false;
  std::from_chars(text.data() + start, text.data() + end, value);
  at = end;
  return true;
}

bool DateFields::Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace Utilities
