/*
 * Counts watched videos in the store, pays gems once the count is complete and then holds a
 * cooldown. A tap goes through SendWatchReward to the host bridge, whose callback enters
 * OnRewardedVideoWatched; that either raises the count or calls SetTimer, which pays and starts
 * the countdown. After a restart, Initialize leads through Restore into the same SetTimer, without
 * the payout. The count, the active flag and the end date sit under three fixed keys, so two items
 * of this type would share one state.
 */
#include "progression/RareOreRewardedListItem.h"

#include "core/GameData.h"
#include "core/MoneyType.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/ListItemRow.h"
#include "runtime/DateFields.h"
#include "runtime/Timer.h"

#include <fmt/format.h>

#include <algorithm>

namespace UI::ListItems {
namespace {

using namespace std::chrono;

platform::Engine& CurrentEngine() { return *platform::Engine::Current(); }
platform::KeyValueStore& Store() { return CurrentEngine().Store(); }

}  // namespace

int RareOreRewardedListItem::CurrentRewardedAmount() const {
  return std::max(0, Store().GetInt(CurrentRewardedAmountKey, 0));
}

void RareOreRewardedListItem::SetCurrentRewardedAmount(int value) { Store().SetInt(CurrentRewardedAmountKey, value); }

bool RareOreRewardedListItem::IsActive() const {
  // A store without the key reads as "False", so a new save starts with no cooldown. Text other
  // than the two spellings below counts as inactive too.
  const std::string text = Store().GetString(IsActiveKey, "False");
  return text == "True" || text == "true";
}

void RareOreRewardedListItem::SetIsActive(bool value) { Store().SetString(IsActiveKey, value ? "True" : "False"); }

// For example, an end at 14:59:59.2 is written as 15:00:00Z.
std::string RareOreRewardedListItem::FormatEndDate(TimePoint time) {
  // Rounded up, so storing never shortens a cooldown.
  const Utilities::DateFields f = Utilities::DateFields::Of(ceil<seconds>(time));
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::optional<RareOreRewardedListItem::TimePoint> RareOreRewardedListItem::ParseEndDate(std::string_view text) {
  using Utilities::DateFields;
  // One cursor runs through the whole text and the chain stops at the first part that does not
  // fit. The last test wants the cursor at the very end, so anything after the Z makes the text
  // unreadable.
  std::size_t at = 0;
  DateFields f;
  if (!DateFields::ReadNumber(text, at, 4, 4, f.year) || !DateFields::Expect(text, at, '-') ||
      !DateFields::ReadNumber(text, at, 2, 2, f.month) || !DateFields::Expect(text, at, '-') ||
      !DateFields::ReadNumber(text, at, 2, 2, f.day) || !DateFields::Expect(text, at, 'T') ||
      !DateFields::ReadNumber(text, at, 2, 2, f.hour) || !DateFields::Expect(text, at, ':') ||
      !DateFields::ReadNumber(text, at, 2, 2, f.minute) || !DateFields::Expect(text, at, ':') ||
      !DateFields::ReadNumber(text, at, 2, 2, f.second) || !DateFields::Expect(text, at, 'Z') || at != text.size())
    return std::nullopt;
  return f.ToTime();
}

std::string RareOreRewardedListItem::ValueText() const { return fmt::format("{} 砖石", gemAmount); }

std::string RareOreRewardedListItem::PriceText() const {
  const int count = CurrentRewardedAmount();
  // With 3 required, counts 0 to 2 show "0/3" to "2/3" and 3 shows "Get". The test is "at least",
  // so a stored count above a lowered requirement also reads "Get".
  if (count >= requiredRewardedAmount) return "Get";
  return fmt::format("{}/{}", count, requiredRewardedAmount);
}

std::string_view RareOreRewardedListItem::PriceImage() const {
  // The same threshold as in PriceText, so the picture goes away exactly when the text turns to
  // "Get".
  if (CurrentRewardedAmount() >= requiredRewardedAmount) return {};
  return ButtonItem::PriceImage();
}

void RareOreRewardedListItem::SendWatchReward(const std::string& name) {
  SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance();
  if (!sender) {
    platform::Log::Warning("RareOreRewardedListItem: no host bridge in the scene; no video for \"{}\"", name);
    return;
  }
  // The bridge keeps the first action of a key for the run; the item lives as long.
  sender->ClickWatchAdBtn(name + "Btn", [this] { OnRewardedVideoWatched(); });
}

void RareOreRewardedListItem::OnRewardedVideoWatched() {
  const int count = CurrentRewardedAmount();
  // The count is tested before it is raised. With 3 required, three videos take it from 0 to 3,
  // and the fourth finds 3 and pays. With 0 required, each video pays.
  if (count < requiredRewardedAmount) {
    SetCurrentRewardedAmount(count + 1);
  } else {
    SetCurrentRewardedAmount(0);
    SetTimer(waitTime, true);
  }
  InvokeUIRefresh();
}

void RareOreRewardedListItem::PayGems() {
  // These values stand when the button is not a ListItemRow or the row has no picture: the gems
  // are still paid, starting from the origin at scale 1.
  platform::Vector3 position{};
  float scale = 1;
  const auto* row = dynamic_cast<const ListItemRow*>(Button());
  if (platform::ui::Image* picture = row ? row->RowUpgradeImage() : nullptr) {
    position = picture->Object().GetTransform().Position();
    // The gem starts as large as the picture it leaves from.
    const float spriteHeight = picture->SpriteSize().y;
    const float height = picture->GetRectTransform().Size().y;
    // Both heights must be above 0, or the scale would be a division by zero or shrink the gem to
    // nothing. A sprite 64 high shown at 96 gives 1.5.
    if (spriteHeight > 0 && height > 0) scale = height / spriteHeight;
  }
  GameData::IncreaseMoney(static_cast<float>(gemAmount), MoneyType::Gem, position, scale, false);
}

void RareOreRewardedListItem::SetTimer(float time, bool giveReward) {
  if (giveReward) PayGems();
  SetIsActive(true);
  // A restore comes through here as well and stores the end again, so an end that Restore cut to
  // one cooldown replaces the far-off one.
  const TimePoint end = CurrentEngine().Time().UtcNow() + duration_cast<system_clock::duration>(duration<double>(time));
  Store().SetString(TimerEndDateKey, FormatEndDate(end));
  // The full cooldown goes along with the time left. The two are equal for a fresh cooldown, but a
  // restore may pass 900 and 300.
  Utilities::Timer* timer = InvokeUIStartTimer(waitTime, time);
  if (!timer) {
    // The stored end keeps the cooldown for the next restore.
    platform::Log::Warning("RareOreRewardedListItem \"{}\": no row to show the cooldown", UpgradeName());
    return;
  }
  // Only the flag is cleared when the countdown ends. The old end date stays in the store, but
  // Restore tests the flag first and does not read it.
  timer->Elapsed.Subscribe([this] {
    SetIsActive(false);
    InvokeUIRefresh();
  });
}

void RareOreRewardedListItem::Initialize() {
  // Set before the button is tested: Restore clears it at once, and without a button it stays set
  // for OnStartTimerSubscribed to find.
  restorePending = true;
  if (Button()) Restore();
}

void RareOreRewardedListItem::OnStartTimerSubscribed() {
  // A later binding with nothing pending must not restore again, or it would start a running
  // countdown anew.
  if (restorePending) Restore();
}

void RareOreRewardedListItem::Restore() {
  restorePending = false;
  if (!IsActive()) return;
  const std::string text = Store().GetString(TimerEndDateKey);
  const std::optional<TimePoint> end = ParseEndDate(text);
  if (!end) {
    platform::Log::Warning("{}: the stored cooldown end \"{}\" cannot be read; the offer has no cooldown",
                           TimerEndDateKey, platform::Log::Printable(text));
    return;
  }
  // An end already past gives a negative time: the countdown ends on the next frame. An end
  // further off than a whole cooldown (a clock set back) waits one cooldown, not longer.
  const float left =
      std::min(waitTime, static_cast<float>(duration<double>(*end - CurrentEngine().Time().UtcNow()).count()));
  platform::Log::Info("RareOreRewardedListItem: the cooldown resumes with {:.0f} s left", left);
  // With a waitTime of 900, an end 300 s ahead resumes with 300, one 5000 s ahead with 900 and one
  // 60 s past with -60. No reward is given, as the gems were paid when the cooldown began.
  SetTimer(left, false);
}

void RareOreRewardedListItem::Validate(platform::DataIssues& issues) const {
  if (requiredRewardedAmount < 0) issues.Add("requiredRewardedAmount", "must be 0 or more videos");
  if (gemAmount < 0) issues.Add("gemAmount", "must be 0 or more gems");
  // Written as a negation so that NaN is reported too: every ordered comparison with NaN is false,
  // and "waitTime < 0" would let it through.
  if (!(waitTime >= 0)) issues.Add("waitTime", "must be 0 or more seconds");
}

}  // namespace UI::ListItems
