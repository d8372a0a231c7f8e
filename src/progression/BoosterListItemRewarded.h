#pragma once

#include "platform/ComponentType.h"
#include "progression/BoosterListItem.h"

#include <string>
#include <string_view>
#include <tuple>

namespace UI::ListItems::Booster {

// A booster paid for by watching a rewarded video. Always purchasable: a reward while it runs
// restarts its countdown for the full duration.
class BoosterListItemRewarded : public BoosterListItem {
 public:
  static constexpr std::string_view TypeName = "BoosterListItemRewarded";

  bool ShowButtonOptions() const override { return false; }
  bool ShowOptionsButton() const override { return false; }
  bool IsPurchasable() const override { return true; }
  std::string PriceText() const override { return {}; }
  // Remembers the click; the video is asked for in SendWatchReward, which the row calls next.
  void OnButtonClick() override;
  // Asks the host for a video with the ad type name + "Btn".
  void SendWatchReward(const std::string& name) override;
  // The host's answer: starts the booster only after a click and with a granted reward.
  void OnRewardedClosed(bool isReward);
  void Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings) override;

  bool WasClicked() const { return wasClicked; }

  static auto Fields() { return BoosterListItem::Fields(); }
  void Validate(platform::DataIssues& issues) const { BoosterListItem::Validate(issues); }

 private:
  bool wasClicked = false;
};

}  // namespace UI::ListItems::Booster
