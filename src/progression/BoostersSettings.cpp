/*
 * Runs the boosters tab. Enabling it first renews the daily video count if due, then gathers both
 * booster lists into one, initialises and subscribes to each entry, and leaves resuming the stored
 * boosters to a coroutine. Booster events pass through one handler, which forwards them or
 * announces another running booster of the same type instead. The count and its reset time live in
 * the key-value store; the combined list only points into the two owning lists, so it must be
 * rebuilt if they change.
 */
#include "progression/BoostersSettings.h"

#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/data/DataIssues.h"
#include "runtime/CoroutineUtils.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>

namespace Settings::UI::Tabs {

namespace {

// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t TicksAtUnixEpoch = 621355968000000000;
// 24 hours of 3600 seconds, at 10,000,000 ticks a second.
constexpr std::int64_t TicksPerDay = 864000000000;

std::int64_t LocalTicks(const platform::Clock& clock) {
  // A microsecond is 10 ticks: one second past the epoch counts 1,000,000 here and adds 10,000,000
  // ticks below.
  const auto since = std::chrono::duration_cast<std::chrono::microseconds>(clock.LocalNow().time_since_epoch());
  return TicksAtUnixEpoch + since.count() * 10;
}

platform::KeyValueStore& Store() { return platform::Engine::Current()->Store(); }

}  // namespace

std::vector<::UI::ListItems::ListItem*> BoostersSettings::GetTabItems() const {
  return {allBoosters.begin(), allBoosters.end()};
}

int BoostersSettings::CurrentRewardedVideoAmount() { return Store().GetInt(CurrentRewardedVideoAmountKey); }

void BoostersSettings::DecreaseRewardedVideoAmount() {
  Store().SetInt(CurrentRewardedVideoAmountKey, CurrentRewardedVideoAmount() - 1);
}

void BoostersSettings::ResetDailyCounterIfDue() {
  platform::Engine& engine = *platform::Engine::Current();
  platform::KeyValueStore& store = engine.Store();
  const std::int64_t now = LocalTicks(engine.Time());
  std::int64_t last = now;  // absent: reads as now
  if (store.HasKey(LastResetKey)) {
    const std::string text = store.GetString(LastResetKey);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), last);
    // Both tests are needed: from_chars stops at the first character that is no digit, so "123abc"
    // gives 123 without an error and only the end pointer shows the rest.
    if (error != std::errc{} || end != text.data() + text.size()) {
      platform::Log::Warning(
          "BoostersSettings: the reset time stored under \"{}\" cannot be read (\"{}\"); the daily "
          "video count starts again.",
          LastResetKey, platform::Log::Printable(text));
      // Exactly one day back makes the difference equal to TicksPerDay, which passes the check
      // below, so the reset runs and overwrites the unreadable text.
      last = now - TicksPerDay;
    }
  }
  // The first launch resets whatever is stored. Otherwise 24 full hours must have passed, not just
  // midnight: after a reset at 23:00, 22:59 the next day is still too early.
  if (!Game::Preloader::IsFirstApplicationLaunch() && now - last < TicksPerDay) return;
  store.SetInt(CurrentRewardedVideoAmountKey, rewardedVideoPerDayAmount);
  store.SetString(LastResetKey, std::to_string(now));
}

void BoostersSettings::OnEnable() {
  ResetDailyCounterIfDue();
  allBoosters.clear();
  for (const auto& booster : boostersRewarded) allBoosters.push_back(booster.get());
  for (const auto& booster : boostersMoney) allBoosters.push_back(booster.get());
  for (Item* booster : allBoosters) {
    booster->Initialize(*this);
    // The event carries the type but not its sender, so the booster is captured to let the handler
    // leave it out of its search.
    booster->ChangeBoosterTypeMutiplier().Subscribe(
        [this, booster](Game::BoosterType type, float multiplier, float time, bool isEnabled) {
          OnBoosterEvent(*booster, type, multiplier, time, isEnabled);
        });
  }
  // The scene's receivers subscribe when they are enabled, after the settings load.
  Utilities::CoroutineUtils::StartCoroutine(
      Utilities::CoroutineUtils::ExecuteAfter([this] { ResumeStoredBoosters(); }));
}

void BoostersSettings::ResumeStoredBoosters() {
  for (Item* booster : allBoosters) booster->ResumeStored();
}

void BoostersSettings::OnBoosterEvent(const Item& item, Game::BoosterType type, float multiplier, float time,
                                      bool isEnabled) {
  if (!isEnabled) {
    // Another booster of the type still runs: it keeps the type's factor, for the time it has.
    for (const Item* other : allBoosters) {
      // If a booster with factor 2 ends while another of its type has factor 3 and 40 seconds
      // left, listeners receive 3, 40 and true instead of the end. With several running, the first
      // in list order is announced.
      if (other != &item && other->IsRunning() && other->BoosterType() == type) {
        changeBoosterTypeMutiplier.Raise(type, other->Multiplier(), other->TimeLeft(), true);
        return;
      }
    }
  }
  changeBoosterTypeMutiplier.Raise(type, multiplier, time, isEnabled);
}

void BoostersSettings::Validate(platform::DataIssues& issues) const {
  Tab::Validate(issues);
  if (rewardedVideoPerDayAmount < 0)
    issues.Add("rewardedVideoPerDayAmount", fmt::format("must not be negative, got {}", rewardedVideoPerDayAmount));
  std::set<std::string, std::less<>> ids;
  auto check = [&](std::string_view list, std::size_t index, const Item& item) {
    // Empty ids are not compared here. The set is shared by both lists, so a bought booster
    // repeating a rewarded one's id is reported at the bought entry.
    if (!item.Id().empty() && !ids.insert(item.Id()).second)
      issues.Add(
          fmt::format("{}/{}/id", list, index),
          fmt::format("the id \"{}\" is used by another booster (it keys the running booster's store)", item.Id()));
  };
  for (std::size_t i = 0; i < boostersRewarded.size(); ++i) check("boostersRewarded", i, *boostersRewarded[i]);
  // A rewarded row takes its title from its type, and the title names its video: two of one
  // type would answer each other's videos.
  std::set<Game::BoosterType> rewardedTypes;
  for (std::size_t i = 0; i < boostersRewarded.size(); ++i)
    if (!rewardedTypes.insert(boostersRewarded[i]->BoosterType()).second)
      issues.Add(fmt::format("boostersRewarded/{}/boosterType", i),
                 "another rewarded booster has this type; their rows would share one video");
  for (std::size_t i = 0; i < boostersMoney.size(); ++i) check("boostersMoney", i, *boostersMoney[i]);
}

}  // namespace Settings::UI::Tabs
