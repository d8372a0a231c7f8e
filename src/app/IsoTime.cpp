/*
 * Turns a date and time text into a UTC instant in one pass from left to right. The Reader keeps
 * the position, and each step either consumes its field or makes ParseIsoTime return nothing with
 * a reason in the caller's string. The parts are range-checked before they are added up, and the
 * offset is subtracted last.
 */
#include "app/IsoTime.h"

#include <cctype>

namespace app {
namespace {

// A cursor over the text that reads fixed-width fields of digits.
class Reader {
 public:
  explicit Reader(std::string_view text) : text(text) {}

  bool Done() const { return position == text.size(); }
  char Peek() const { return Done() ? '\0' : text[position]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++position;
    return true;
  }
  // Takes exactly count digits or nothing: on failure the position stays where it was. The
  // position never passes the end, so the subtraction below cannot wrap.
  std::optional<int> Digits(std::size_t count) {
    if (text.size() - position < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text[position + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    position += count;
    return value;
  }
  // Up to nine digits of a decimal fraction, as nanoseconds; further digits are read and dropped.
  std::optional<long> FractionNanoseconds() {
    long value = 0;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      if (digits < 9) {
        value = value * 10 + (Peek() - '0');
        ++digits;
      }
      ++position;
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction up to nanoseconds: ".25" leaves value 25 with 2 digits, and seven
    // more factors of ten give 250000000.
    for (; digits < 9; ++digits) value *= 10;
    return value;
  }

 private:
  std::string_view text;
  std::size_t position = 0;
};

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseIsoTime(std::string_view text, std::string& problem) {
  using namespace std::chrono;
  const std::string expected = "expected a date and time like 2024-05-01T12:00:00Z or 2024-05-01T20:00:00+08:00";
  auto fail = [&problem](std::string why) {
    problem = std::move(why);
    return std::optional<system_clock::time_point>{};
  };
  Reader in(text);

  const auto y = in.Digits(4);
  if (!y || !in.Take('-')) return fail(expected);
  const auto m = in.Digits(2);
  if (!m || !in.Take('-')) return fail(expected);
  const auto d = in.Digits(2);
  if (!d) return fail(expected);
  // A 64-bit count of nanoseconds since 1970 runs out in 2262, so this range leaves room for the
  // sums below.
  if (*y < 1970 || *y > 2200) return fail("the year must be from 1970 to 2200");
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // Digits lets through any two-digit month and day; this turns down month 13 or 30 February.
  if (!date.ok()) return fail("no such date");

  int hours = 0, minutes = 0, seconds = 0;
  long nanoseconds = 0;
  // Without a separator the time stays at midnight, and whatever follows the date must be an
  // offset or the end.
  if (in.Take('T') || in.Take('t') || in.Take(' ')) {
    const auto h = in.Digits(2);
    if (!h || !in.Take(':')) return fail(expected);
    const auto mi = in.Digits(2);
    if (!mi) return fail(expected);
    hours = *h;
    minutes = *mi;
    if (in.Take(':')) {
      const auto s = in.Digits(2);
      if (!s) return fail(expected);
      seconds = *s;
      if (in.Take('.') || in.Take(',')) {
        const auto fraction = in.FractionNanoseconds();
        if (!fraction) return fail(expected);
        nanoseconds = *fraction;
      }
    }
    if (hours > 23 || minutes > 59 || seconds > 59) return fail("no such time of day");
  }

  int offsetMinutes = 0;
  // Z leaves the offset at zero, the same as giving none.
  if (in.Take('Z') || in.Take('z')) {
  } else if (in.Peek() == '+' || in.Peek() == '-') {
    // The sign is read before Take moves past it. It applies to hours and minutes together, so
    // -03:30 gives -210.
    const int sign = in.Peek() == '-' ? -1 : 1;
    in.Take(in.Peek());
    const auto oh = in.Digits(2);
    if (!oh || !in.Take(':')) return fail("the offset must read +hh:mm or -hh:mm");
    const auto om = in.Digits(2);
    if (!om) return fail("the offset must read +hh:mm or -hh:mm");
    if (*oh > 23 || *om > 59) return fail("no such offset from UTC");
    offsetMinutes = sign * (*oh * 60 + *om);
  }
  // Text left over, such as a second blank or a word after the offset, rejects the whole input.
  if (!in.Done()) return fail(expected);

  // A local reading minus its offset is the UTC instant.
  const auto local = sys_days{date} + hours * 1h + minutes * 1min + seconds * 1s + nanoseconds * 1ns;
  // 20:00 at +08:00 has an offset of 480 minutes and gives 12:00 UTC. The cast drops digits finer
  // than the system clock's tick.
  return time_point_cast<system_clock::duration>(local - offsetMinutes * 1min);
}

}  // namespace app
