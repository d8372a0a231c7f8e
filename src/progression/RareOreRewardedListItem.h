#pragma once

#include "platform/ComponentType.h"
#include "progression/ListItem.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace UI::ListItems {

// The rare-ore offer: every tap asks the host for a rewarded video, and each watched one
// counts ("1/3"); once the count is complete the row says "Get", and the next video pays the
// gems (flying from the row's picture to the gem counter), resets the count and starts a
// cooldown on the row. The count and the cooldown's end live in the store, so the tab that
// lists the offer restores a running cooldown with Initialize after a restart.
class RareOreRewardedListItem final : public ListItem {
 public:
  static constexpr std::string_view TypeName = "RareOreRewardedListItem";
  static constexpr std::string_view CurrentRewardedAmountKey = "CurrentRewardedAmount";
  static constexpr std::string_view IsActiveKey = "IsActive";
  static constexpr std::string_view TimerEndDateKey = "TimerEndDate";

  using TimePoint = std::chrono::system_clock::time_point;

  int RequiredRewardedAmount() const { return requiredRewardedAmount; }
  int GemAmount() const { return gemAmount; }
  float WaitTime() const { return waitTime; }
  // Videos counted towards the next payout; a negative stored count reads as 0.
  int CurrentRewardedAmount() const;
  // A cooldown runs.
  bool IsActive() const;

  // The stored form of the cooldown's end: ISO 8601 in UTC, whole seconds
  // ("2026-03-14T15:00:00Z"), the same on every device whatever its language.
  static std::string FormatEndDate(TimePoint time);
  // The instant of a stored text, or nothing when the text is not in that form.
  static std::optional<TimePoint> ParseEndDate(std::string_view text);

  // Restores a running cooldown with the time left to its stored end (no payout). A row must
  // show the countdown: without one yet, the restore waits for the row to bind.
  void Initialize();

  bool UseTimer() const override { return true; }
  void SendWatchReward(const std::string& name) override;
  std::string LevelText() const override { return {}; }
  std::string ValueText() const override;
  std::string PriceText() const override;
  // The currency picture only while videos are still to be counted.
  std::string_view PriceImage() const override;
  bool IsAvailable() const override { return true; }
  bool IsPurchasable() const override { return true; }
  bool IsLocked() const override { return false; }
  int CurrentLockLevel() const override { return -1; }
  std::string GetPrefsKey() const override { return {}; }
  // The video is asked for in SendWatchReward; the tap itself does nothing.
  void OnButtonClick() override {}
  // The offer carries its own look.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}

  // The host reported a watched video.
  void OnRewardedVideoWatched();

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(ButtonItem::Fields(),
                          std::tuple{Field{"requiredRewardedAmount", &RareOreRewardedListItem::requiredRewardedAmount},
                                     Field{"gemAmount", &RareOreRewardedListItem::gemAmount},
                                     Field{"waitTime", &RareOreRewardedListItem::waitTime}});
  }
  // No negative count, payout or cooldown.
  void Validate(platform::DataIssues& issues) const;

 protected:
  void OnStartTimerSubscribed() override;

 private:
  void SetCurrentRewardedAmount(int value);
  void SetIsActive(bool value);
  void SetTimer(float time, bool giveReward);
  void PayGems();
  void Restore();

  int requiredRewardedAmount = 3;
  int gemAmount = 10;
  float waitTime = 900;

  // Initialize was called and has not run yet for want of a row.
  bool restorePending = false;
};

}  // namespace UI::ListItems
