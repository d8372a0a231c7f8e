/*
 * Shows game time and device-clock time as text, refreshed in Update, and logs when the second
 * screen is unlocked. Awake fixes the starting moment for the device clock; the unlock
 * subscription lasts from OnEnable to OnDisable.
 */
#include "progression/InGameTimeTracker.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "runtime/CoroutineUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace UI {
namespace {

using ::UI::ListItems::UpgradeType;

}  // namespace

std::string InGameTimeTracker::FormatInGameTime(double seconds) {
  // Negative input counts as 0, and fractions are cut off, so 59.9 shows as 59 seconds.
  const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  const long long days = whole / 86400;
  // For 93784 seconds: days = 1, hours 26 % 24 = 2, minutes 1563 % 60 = 3, seconds 4, giving
  // "1.02:03:04".
  const std::string clock = fmt::format("{:02}:{:02}:{:02}", whole / 3600 % 24, whole / 60 % 60, whole % 60);
  return days > 0 ? fmt::format("{}.{}", days, clock) : clock;
}

std::string InGameTimeTracker::FormatRealTime(std::chrono::system_clock::duration span) {
  // A device clock set back gives a negative span, shown as 00:00:00; days are dropped, so 25
  // hours reads 01:00:00.
  const long long whole = std::max<long long>(std::chrono::floor<std::chrono::seconds>(span).count(), 0);
  return fmt::format("{:02}:{:02}:{:02}", whole / 3600 % 24, whole / 60 % 60, whole % 60);
}

void InGameTimeTracker::Awake() { startTime = GetEngine().Time().LocalNow(); }

void InGameTimeTracker::OnEnable() {
  if (upgradeSettings)
    unlockToken = upgradeSettings->GetUpgradeListItem(UpgradeType::SmeltersUnlock).LevelIncreased().Subscribe([this] {
      OnSecondScreenUnlock();
    });
}

void InGameTimeTracker::OnDisable() {
  if (upgradeSettings)
    upgradeSettings->GetUpgradeListItem(UpgradeType::SmeltersUnlock).LevelIncreased().Unsubscribe(unlockToken);
  unlockToken = {};
}

void InGameTimeTracker::Update() {
  platform::ui::Text* text = timeText.Get();
  if (!text) return;
  const platform::Clock& clock = GetEngine().Time();
  text->SetText("In Game Time: " + FormatInGameTime(clock.Time()) +
                "\nReal time: " + FormatRealTime(clock.LocalNow() - startTime));
}

void InGameTimeTracker::OnSecondScreenUnlock() {
  platform::Log::Info("{} - Second Screen Unlock", FormatInGameTime(GetEngine().Time().Time()));
  // Saves on the next frame instead of in the middle of the level-up event.
  StartCoroutine(Utilities::CoroutineUtils::Delay(platform::NextFrame{}, [this] { GetEngine().Store().Save(); }));
}

}  // namespace UI
