/*
 * Runs a timed booster and lets it carry on after a restart of the game. The end is held twice:
 * endTime in game time, from which TimeLeft counts, and a UTC end date in the store for
 * ResumeStored. StartBooster and ResumeStored both announce the booster and go on to RunCountdown,
 * which uses the timer of the row or, with no row, a routine that checks every frame. Either way
 * End closes it, deletes the record and raises the event. isActive is separate: it follows the
 * events of the tab given to Initialize.
 */
#include "progression/BoosterListItem.h"

#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"
#include "progression/BoostersSettings.h"
#include "progression/ButtonsSettings.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/Timer.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace UI::ListItems::Booster {

namespace {

platform::Engine& CurrentEngine() { return *platform::Engine::Current(); }

// UTC time rather than game time, so that a stored end still means something in a later run.
std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(CurrentEngine().Time().UtcNow().time_since_epoch())
      .count();
}

}  // namespace

std::string BoosterListItem::NumberText(float value) {
  if (value == 0) return "0";  // and so no "-0"
  // Shortest text that reads back as the same float: 2 reads 2, 1.5 reads 1.5, 0.1 reads 0.1.
  char buffer[64];
  // to_chars takes the shorter of plain and exponent form, the plain one on a tie: 10000 reads
  // 10000, but 100000 reads 1e+05. A float needs far less than 64 characters, so the error is not
  // checked.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string BoosterListItem::ValueText() const {
  return fmt::format("{}{} {} 秒", NumberText(multiplier), ValueType(), NumberText(duration));
}

float BoosterListItem::TimeLeft() const {
  if (!isRunning) return 0;
  return static_cast<float>(std::max(0.0, endTime - CurrentEngine().Time().Time()));
}

void BoosterListItem::SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) {
  for (const Buttons::ButtonItemBooster& entry : buttonsSettings.ButtonItemsBoosters()) {
    if (entry.BoosterType() == boosterType) {
      ButtonItem::SetButtonSettings(entry);
      return;
    }
  }
  platform::Log::Warning("BoosterListItem \"{}\": ButtonsSettings has no entry for {}", id,
                         platform::EnumName(boosterType));
}

void BoosterListItem::Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings) {
  isActive = false;
  // Drops listeners left from an earlier load, so whoever wants this event must subscribe after
  // Initialize.
  changeBoosterTypeMutiplier.Clear();
  // Done while settings still points to the tab that issued the token.
  if (settings) settings->ChangeBoosterTypeMutiplier().Unsubscribe(settingsToken);
  settings = &boostersSettings;
  settingsToken = settings->ChangeBoosterTypeMutiplier().Subscribe(
      [this](Game::BoosterType type, float, float, bool isEnabled) { OnBoosterChanged(type, isEnabled); });
}

void BoosterListItem::OnBoosterChanged(Game::BoosterType type, bool isEnabled) {
  if (type != boosterType) return;
  isActive = isEnabled;
  InvokeUIRefresh();
}

void BoosterListItem::InvokeChangeBoosterTypeMutiplier(bool isEnabled) {
  changeBoosterTypeMutiplier.Raise(boosterType, multiplier, duration, isEnabled);
}

void BoosterListItem::Announce(float time) { changeBoosterTypeMutiplier.Raise(boosterType, multiplier, time, true); }

void BoosterListItem::StartBooster() {
  platform::Engine& engine = CurrentEngine();
  ++Game::PlayCounters::Of(engine).boostersStarted;
  // State and record are complete before Announce, so a listener sees the new end. A restart
  // replaces the old end and adds nothing to it.
  isRunning = true;
  endTime = engine.Time().Time() + duration;
  // A 60 s booster started at 1,000,000 ms is stored as 1060000.
  engine.Store().SetString(
      EndDateKey(), std::to_string(NowMilliseconds() + static_cast<std::int64_t>(std::llround(duration * 1000.0))));
  Announce(duration);
  InvokeUIRefresh();
  platform::Log::Debug("{}", duration);
  RunCountdown(duration);
}

void BoosterListItem::ResumeStored() {
  if (isRunning) return;
  platform::KeyValueStore& store = CurrentEngine().Store();
  const std::string key = EndDateKey();
  if (!store.HasKey(key)) return;
  const std::string text = store.GetString(key);
  std::int64_t endDate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), endDate);
  // The whole text must be one number from 0 up: a trailing letter, an empty text or a number too
  // big for 64 bits is refused. The record is then deleted, so the warning comes once.
  if (error != std::errc{} || end != text.data() + text.size() || endDate < 0) {
    platform::Log::Warning(
        "Booster \"{}\": the end date stored under \"{}\" cannot be read (\"{}\"); the booster is "
        "not resumed.",
        id, key, platform::Log::Printable(text));
    store.DeleteKey(key);
    return;
  }
  const std::int64_t leftMs = endDate - NowMilliseconds();
  if (leftMs <= 0) {
    store.DeleteKey(key);
    return;
  }
  // A clock set back must not stretch a booster beyond its own length.
  const float left = std::min(duration, static_cast<float>(leftMs) / 1000.0f);
  isRunning = true;
  endTime = CurrentEngine().Time().Time() + left;
  Announce(left);
  InvokeUIRefresh();
  RunCountdown(left);
}

void BoosterListItem::RunCountdown(float timeLeft) {
  // A restart may find a watcher from the run before, and two would both try to end the booster.
  StopWaiting();
  Utilities::Timer* timer = InvokeUIStartTimer(duration, timeLeft);
  rowTimer = timer;
  if (!timer) {
    WaitForRow(timeLeft);
    return;
  }
  // A restart of the row's countdown drops this subscriber, so a restarted booster ends once.
  timer->Elapsed.Subscribe([this] { End(); });
}

void BoosterListItem::WaitForRow(float /*timeLeft*/) {
  // No row shows the item yet (the bottom list binds its rows a frame after the start): the
  // booster still ends on time, and a row that binds meanwhile takes over the countdown.
  waitingRoutine = Utilities::CoroutineUtils::StartCoroutine(
      Utilities::CoroutineUtils::LoopExecute([] {}, platform::NextFrame{},
                                             [this] {
                                               const float left = TimeLeft();
                                               if (left <= 0) {
                                                 // Cleared before End, whose StopWaiting would
                                                 // otherwise stop this routine from inside itself.
                                                 waitingRoutine = {};
                                                 End();
                                                 return true;
                                               }
                                               if (Utilities::Timer* timer = InvokeUIStartTimer(duration, left)) {
                                                 waitingRoutine = {};
                                                 rowTimer = timer;
                                                 timer->Elapsed.Subscribe([this] { End(); });
                                                 return true;
                                               }
                                               return false;
                                             }));
}

void BoosterListItem::StopWaiting() {
  if (waitingRoutine.IsRunning()) Utilities::CoroutineUtils::StopCoroutine(waitingRoutine);
  waitingRoutine = {};
}

void BoosterListItem::End() {
  if (!isRunning) return;
  isRunning = false;
  StopWaiting();
  rowTimer = nullptr;
  // Deleted before the event: a listener that starts the booster again writes a new record, which
  // must survive.
  CurrentEngine().Store().DeleteKey(EndDateKey());
  InvokeChangeBoosterTypeMutiplier(false);
  InvokeUIRefresh();
}

void BoosterListItem::Validate(platform::DataIssues& issues) const {
  if (platform::EnumName(boosterType).empty())
    issues.Add("boosterType", fmt::format("not a BoosterType ({})", static_cast<int>(boosterType)));
  // isfinite turns away NaN and infinity, and the message shows the value that was found.
  if (!(std::isfinite(multiplier) && multiplier > 0))
    issues.Add("multiplier", fmt::format("must be a finite number above 0, got {}", multiplier));
  if (!(std::isfinite(duration) && duration > 0))
    issues.Add("duration", fmt::format("must be a finite number of seconds above 0, got {}", duration));
}

}  // namespace UI::ListItems::Booster
