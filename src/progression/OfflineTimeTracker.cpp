/*
 * Stores a timestamp when the game is paused and turns it into hours away at the next start.
 * OnApplicationPause writes the text and Awake reads it back, so FormatCloseTime and
 * ParseCloseTime must agree on the field order. The result is computed in Awake only; returning
 * from a pause does not refresh it.
 */
#include "progression/OfflineTimeTracker.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "runtime/DateFields.h"

#include <fmt/format.h>

namespace Game {

using namespace std::chrono;

std::string OfflineTimeTracker::FormatCloseTime(TimePoint time) {
  const Utilities::DateFields f = Utilities::DateFields::Of(time);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", f.month, f.day, f.year, f.hour, f.minute, f.second);
}

// Each read moves `at` past what it consumed, so the conditions must stay in this order, month
// before day. The final size check rejects text with anything after the seconds.
std::optional<OfflineTimeTracker::TimePoint> OfflineTimeTracker::ParseCloseTime(std::string_view text) {
  using Utilities::DateFields;
  std::size_t at = 0;
  DateFields f;
  if (!DateFields::ReadNumber(text, at, 1, 2, f.month) || !DateFields::Expect(text, at, '/') ||
      !DateFields::ReadNumber(text, at, 1, 2, f.day) || !DateFields::Expect(text, at, '/') ||
      !DateFields::ReadNumber(text, at, 1, 4, f.year) || !DateFields::Expect(text, at, ' ') ||
      !DateFields::ReadNumber(text, at, 1, 2, f.hour) || !DateFields::Expect(text, at, ':') ||
      !DateFields::ReadNumber(text, at, 1, 2, f.minute) || !DateFields::Expect(text, at, ':') ||
      !DateFields::ReadNumber(text, at, 1, 2, f.second) || at != text.size())
    return std::nullopt;
  return f.ToTime();
}

void OfflineTimeTracker::Awake() {
  platform::KeyValueStore& store = GetEngine().Store();
  const TimePoint now = GetEngine().Time().UtcNow();
  // Starting from now makes 0 hours the default: a missing key, unreadable text or a future time
  // simply leaves it unchanged.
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
  // Counting in double seconds keeps fractions of an hour: 5400 seconds away give 1.5.
  applicationOfflineTimeHours = static_cast<float>(duration<double>(now - closeTime).count() / 3600.0);
}

// Resuming must not write, or it would replace the moment the player left. Save follows at once
// because the system may end a background process without further notice.
void OfflineTimeTracker::OnApplicationPause(bool paused) {
  if (!paused) return;
  platform::Log::Info("App Close");
  platform::KeyValueStore& store = GetEngine().Store();
  store.SetString(ApplicationCloseTimeKey, FormatCloseTime(GetEngine().Time().UtcNow()));
  store.Save();
}

}  // namespace Game
