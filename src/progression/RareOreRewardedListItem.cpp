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
#include "runtime/Timer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace UI::ListItems {
namespace {

using namespace std::chrono;

platform::Engine& CurrentEngine() { return *platform::Engine::Current(); }
platform::KeyValueStore& Store() { return CurrentEngine().Store(); }

// Reads exactly `digits` decimal digits at `at`, moving past them.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  for (std::size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, value);
  at += digits;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

int RareOreRewardedListItem::CurrentRewardedAmount() const {
  return std::max(0, Store().GetInt(CurrentRewardedAmountKey, 0));
}

void RareOreRewardedListItem::SetCurrentRewardedAmount(int value) { Store().SetInt(CurrentRewardedAmountKey, value); }

bool RareOreRewardedListItem::IsActive() const {
  const std::string text = Store().GetString(IsActiveKey, "False");
  return text == "True" || text == "true";
}

void RareOreRewardedListItem::SetIsActive(bool value) { Store().SetString(IsActiveKey, value ? "True" : "False"); }

std::string RareOreRewardedListItem::FormatEndDate(TimePoint time) {
  // Rounded up, so storing never shortens a cooldown.
  const auto whole = ceil<seconds>(time);
  const auto day = floor<days>(whole);
  const year_month_day date{day};
  const hh_mm_ss clock{whole - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

std::optional<RareOreRewardedListItem::TimePoint> RareOreRewardedListItem::ParseEndDate(std::string_view text) {
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
      !Expect(text, at, '-') || !ReadDigits(text, at, 2, day) || !Expect(text, at, 'T') ||
      !ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
      !Expect(text, at, ':') || !ReadDigits(text, at, 2, second) || !Expect(text, at, 'Z') || at != text.size())
    return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

std::string RareOreRewardedListItem::ValueText() const { return fmt::format("{} 砖石", gemAmount); }

std::string RareOreRewardedListItem::PriceText() const {
  const int count = CurrentRewardedAmount();
  if (count >= requiredRewardedAmount) return "Get";
  return fmt::format("{}/{}", count, requiredRewardedAmount);
}

std::string_view RareOreRewardedListItem::PriceImage() const {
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
  if (count < requiredRewardedAmount) {
    SetCurrentRewardedAmount(count + 1);
  } else {
    SetCurrentRewardedAmount(0);
    SetTimer(waitTime, true);
  }
  InvokeUIRefresh();
}

void RareOreRewardedListItem::PayGems() {
  platform::Vector3 position{};
  float scale = 1;
  const auto* row = dynamic_cast<const ListItemRow*>(Button());
  if (platform::ui::Image* picture = row ? row->RowUpgradeImage() : nullptr) {
    position = picture->Object().GetTransform().Position();
    // The gem starts as large as the picture it leaves from.
    const float spriteHeight = picture->SpriteSize().y;
    const float height = picture->GetRectTransform().Size().y;
    if (spriteHeight > 0 && height > 0) scale = height / spriteHeight;
  }
  GameData::IncreaseMoney(static_cast<float>(gemAmount), MoneyType::Gem, position, scale, false);
}

void RareOreRewardedListItem::SetTimer(float time, bool giveReward) {
  if (giveReward) PayGems();
  SetIsActive(true);
  const TimePoint end = CurrentEngine().Time().UtcNow() + duration_cast<system_clock::duration>(duration<double>(time));
  Store().SetString(TimerEndDateKey, FormatEndDate(end));
  Utilities::Timer* timer = InvokeUIStartTimer(waitTime, time);
  if (!timer) {
    // The stored end keeps the cooldown for the next restore.
    platform::Log::Warning("RareOreRewardedListItem \"{}\": no row to show the cooldown", UpgradeName());
    return;
  }
  timer->Elapsed.Subscribe([this] {
    SetIsActive(false);
    InvokeUIRefresh();
  });
}

void RareOreRewardedListItem::Initialize() {
  restorePending = true;
  if (Button()) Restore();
}

void RareOreRewardedListItem::OnStartTimerSubscribed() {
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
  SetTimer(left, false);
}

void RareOreRewardedListItem::Validate(platform::DataIssues& issues) const {
  if (requiredRewardedAmount < 0) issues.Add("requiredRewardedAmount", "must be 0 or more videos");
  if (gemAmount < 0) issues.Add("gemAmount", "must be 0 or more gems");
  if (!(waitTime >= 0)) issues.Add("waitTime", "must be 0 or more seconds");
}

}  // namespace UI::ListItems
