/*
 * Starts a booster in return for a watched video, in separate steps. The click sets a flag, the
 * request gives the host a callback, and the callback starts the booster only if the flag is still
 * set and a reward was granted.
 */
#include "progression/BoosterListItemRewarded.h"

#include "host/SendMsgAndroidUtil.h"
#include "platform/Log.h"
#include "platform/data/EnumNames.h"
#include "progression/BoostersSettings.h"
#include "runtime/CoroutineUtils.h"

#include <fmt/format.h>

#include <stdexcept>

namespace UI::ListItems::Booster {

void BoosterListItemRewarded::Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings) {
  BoosterListItem::Initialize(boostersSettings);
  wasClicked = false;
}

void BoosterListItemRewarded::OnButtonClick() {
  // Throws before the flag is touched, so a click with an undeclared type leaves it as it was.
  if (platform::EnumName(BoosterType()).empty())
    throw std::out_of_range(fmt::format("boosterType: not a BoosterType ({})", static_cast<int>(BoosterType())));
  wasClicked = true;
}

void BoosterListItemRewarded::SendWatchReward(const std::string& name) {
  SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance();
  if (!sender) {
    platform::Log::Warning("BoosterListItemRewarded \"{}\": no host bridge in the scene; no video.", Id());
    return;
  }
  // The bridge keeps the first action of a key for good; the item lives for the whole run.
  sender->ClickWatchAdBtn(name + "Btn", [this] { OnRewardedClosed(true); });
}

void BoosterListItemRewarded::OnRewardedClosed(bool isReward) {
  platform::Log::Error("视频回调激励");
  // Scheduled ahead of the guard, so the row is refreshed even when the answer starts nothing.
  Utilities::CoroutineUtils::StartCoroutine(Utilities::CoroutineUtils::ExecuteAfter([this] { InvokeUIRefresh(); }));
  if (!wasClicked || !isReward) return;
  // Cleared before the start: a second answer to the same click ends at the guard above.
  wasClicked = false;
  if (Settings::UI::Tabs::BoostersSettings* tab = OwnerTab()) tab->DecreaseRewardedVideoAmount();
  StartBooster();
}

}  // namespace UI::ListItems::Booster
