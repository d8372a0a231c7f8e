#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <string>
#include <string_view>
#include <tuple>

namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace UI {

// A small clock of play time for balancing runs: game time and time on the device's clock since
// the game started, and a log line when the second screen is bought.
class InGameTimeTracker final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "InGameTimeTracker";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"timeText", &InGameTimeTracker::timeText, FieldUse::Required},
                      Field{"upgradeSettings", &InGameTimeTracker::upgradeSettings}};
  }

  // Whole seconds as hours:minutes:seconds, with the days in front ("1.02:03:04") from one day on.
  static std::string FormatInGameTime(double seconds);
  // Hours of the day, minutes and seconds of a span ("hh:mm:ss").
  static std::string FormatRealTime(std::chrono::system_clock::duration span);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnSecondScreenUnlock();

  platform::Handle<platform::ui::Text> timeText;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  std::chrono::system_clock::time_point startTime;
  platform::EventToken unlockToken;
};

}  // namespace UI
