#include "progression/OfflineTimeTracker.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

#include <fmt/format.h>

#include <charconv>

namespace Game {
namespace {

using namespace std::chrono;

// Reads an unsigned number of 1 to maxDigits digits at `at`, moving past it.
bool ReadNumber(std::string_view text, std::size_t& at, int maxDigits, int& value) {
  const std::size_t start = at;
  while (at < text.size() && at - start < static_cast<std::size_t>(maxDigits) && text[at] >= '0' && text[at] <= '9')
    ++at;
  if (at == start) return false;
  std::from_chars(text.data() + start, text.data() + at, value);
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::string OfflineTimeTracker::FormatCloseTime(TimePoint time) {
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

std::optional<OfflineTimeTracker::TimePoint> OfflineTimeTracker::ParseCloseTime(std::string_view text) {
  std::size_t at = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text, at, 2, month) || !Expect(text, at, '/') || !ReadNumber(text, at, 2, day) ||
      !Expect(text, at, '/') || !ReadNumber(text, at, 4, year) || !Expect(text, at, ' ') ||
      !ReadNumber(text, at, 2, hour) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, minute) ||
      !Expect(text, at, ':') || !ReadNumber(text, at, 2, second) || at != text.size())
    return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

void OfflineTimeTracker::Awake() {
  platform::KeyValueStore& store = GetEngine().Store();
  const TimePoint now = GetEngine().Time().UtcNow();
  TimePoint closeTime = now;
  if (!store.HasKey(ApplicationCloseTimeKey)) {
    platform::Log::Info("ApplicationCloseTime hasn't key");
  } else {
    const std::string text = store.GetString(ApplicationCloseTimeKey);
    if (const std::optional<TimePoint> parsed = ParseCloseTime(text)) {
      platform::Log::Info("close time (sec) = {}", FormatCloseTime(*parsed));
      // A clock set back while the game was closed pays nothing, rather than a negative time.
      if (*parsed <= now) closeTime = *parsed;
    } else {
      platform::Log::Warning("{}: the stored close time \"{}\" cannot be read; counting 0 hours away",
                             ApplicationCloseTimeKey, platform::Log::Printable(text));
    }
  }
  applicationOfflineTimeHours = static_cast<float>(duration<double>(now - closeTime).count() / 3600.0);
}

void OfflineTimeTracker::OnApplicationPause(bool paused) {
  if (!paused) return;
  platform::Log::Info("App Close");
  platform::KeyValueStore& store = GetEngine().Store();
  store.SetString(ApplicationCloseTimeKey, FormatCloseTime(GetEngine().Time().UtcNow()));
  store.Save();
}

}  // namespace Game
