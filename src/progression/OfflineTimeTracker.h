#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Game {

// Remembers when the game last went to the background (minimised, unfocused or closed) and
// measures, when it is created, how long the player was away. Time is the game clock's UTC.
class OfflineTimeTracker final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "OfflineTimeTracker";
  static constexpr std::string_view ApplicationCloseTimeKey = "ApplicationCloseTime";
  static auto Fields() { return std::tuple{}; }

  using TimePoint = std::chrono::system_clock::time_point;

  // Hours between the stored close time and this start: 0 on the first start, for a close time
  // in the future, and for a stored text that cannot be read.
  float ApplicationOfflineTimeHours() const { return applicationOfflineTimeHours; }

  // The stored form: month/day/year hours:minutes:seconds, UTC, whole seconds.
  static std::string FormatCloseTime(TimePoint time);
  // The instant of a stored text, or nothing when the text is not in that form.
  static std::optional<TimePoint> ParseCloseTime(std::string_view text);

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  float applicationOfflineTimeHours = 0;
};

}  // namespace Game
