#include "runtime/Timer.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Utilities {
namespace {

using Json = nlohmann::json;

void CheckOutputType(Timer::OutputType type) {
  switch (type) {
    case Timer::OutputType::All:
    case Timer::OutputType::Seconds:
    case Timer::OutputType::Adaptive:
      return;
  }
  throw std::out_of_range("outputType: not a Timer::OutputType (" + std::to_string(static_cast<int>(type)) + ")");
}

template <typename Output>
Output* As(const platform::Handle<platform::Component>& handle) {
  return dynamic_cast<Output*>(handle.Get());
}

template <typename Output>
platform::Component* FirstOn(const platform::SceneObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    if (dynamic_cast<Output*>(&object.ComponentAt(i))) return &object.ComponentAt(i);
  return nullptr;
}

std::uint64_t NowMilliseconds(const platform::Clock& clock) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.UtcNow().time_since_epoch()).count();
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// Whole seconds of a countdown length; lengths that are no number of seconds count as none.
std::uint64_t WholeSeconds(float seconds) {
  constexpr float Longest = 1e12f;  // far beyond any countdown, and safe in milliseconds
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint64_t>(std::min(std::trunc(seconds), Longest));
}

std::string ToJson(const Timer::TimerData& data) {
  return Json{
      {"Id", data.Id}, {"StartDate", data.StartDate}, {"ElapseDate", data.ElapseDate}, {"IsStarted", data.IsStarted}}
      .dump();
}

// The record, or the reason it cannot be one.
std::optional<Timer::TimerData> FromJson(const std::string& text, const std::string& id, std::string& why) {
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  const auto date = [&](const char* name) { return json.contains(name) && json[name].is_number_unsigned(); };
  if (!date("StartDate") || !date("ElapseDate") || !json.contains("IsStarted") || !json["IsStarted"].is_boolean()) {
    why = "StartDate, ElapseDate or IsStarted missing or of the wrong type";
    return std::nullopt;
  }
  Timer::TimerData data;
  data.Id = id;
  data.StartDate = json["StartDate"].get<std::uint64_t>();
  data.ElapseDate = json["ElapseDate"].get<std::uint64_t>();
  data.IsStarted = json["IsStarted"].get<bool>();
  return data;
}

}  // namespace

// ---- TimeContainer ----------------------------------------------------------------------------

Timer::TimeContainer::TimeContainer(float seconds, OutputType outputType) : Type(outputType) {
  // Negative and NaN times read as 0; the cast is kept inside int's range.
  const float up = std::ceil(seconds);
  TotalSeconds = !(up > 0) ? 0 : up >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(up);
  Seconds = TotalSeconds % 60;
  Minutes = TotalSeconds / 60 % 60;
  Hours = TotalSeconds / 3600;
}

std::string Timer::TimeContainer::ToString() const {
  CheckOutputType(Type);
  switch (Type) {
    case OutputType::Seconds:
      return std::to_string(TotalSeconds);
    case OutputType::Adaptive:
      if (Hours >= 1) return fmt::format("{}h", Hours);
      if (Minutes >= 1) return fmt::format("{}m", Minutes);
      return fmt::format("{}s", Seconds);
    case OutputType::All:
      if (Hours > 0) return fmt::format("{:02}:{:02}:{:02}", Hours, Minutes, Seconds);
      return fmt::format("{:02}:{:02}", Minutes, Seconds);
  }
  return {};
}

// ---- Timer ------------------------------------------------------------------------------------

void Timer::Awake() { EnsureCreated(); }

// The own text is hidden here rather than on waking: switching an object off from inside the
// activation walk that wakes it is not safe in the engine. Start still runs before the first
// frame is drawn, and a countdown started meanwhile keeps its text.
void Timer::Start() {
  if (ownText && !isActivated) Object().SetActive(false);
}

// Creation runs once, at Awake or at the first call that needs it: a timer on an object that
// has never been active can be started before it wakes, and waking later must not undo that.
void Timer::EnsureCreated() {
  if (created) return;
  created = true;

  const platform::SceneObject& self = Object();
  for (std::size_t i = 0; i < self.ChildCount() && !timerImage; ++i) timerImage = FirstOn<IFillOutput>(self.Child(i));
  timerText = FirstOn<ITextOutput>(self);
  ownText = timerText;

  timerData = TimerData{id, 0, 0, false};
  platform::KeyValueStore& store = GetEngine().Store();
  const std::string key = StorageKey();
  const std::string stored = store.GetString(key);
  if (stored.empty()) return;
  std::string why;
  if (std::optional<TimerData> data = FromJson(stored, id, why)) {
    timerData = std::move(*data);
  } else {
    platform::Log::Warning("Timer \"{}\": the countdown stored under \"{}\" cannot be read ({}); it is removed.",
                           Object().Name(), key, why);
    store.DeleteKey(key);
  }
}

void Timer::StartTimer(float seconds, OutputType t) {
  CheckOutputType(t);
  Begin(seconds, t);
}

void Timer::StartTimer(float seconds, std::string additional, OutputType t) {
  CheckOutputType(t);
  additionalOutputString = std::move(additional);
  Begin(seconds, t);
}

void Timer::StartWithText(float seconds, platform::Component& text, OutputType t) {
  CheckOutputType(t);
  EnsureCreated();
  timerText = &text;
  timerTextAdddedFromFunc = true;
  Begin(seconds, t);
}

void Timer::Begin(float seconds, OutputType t) {
  EnsureCreated();
  Activate(seconds, t);
  timerData.IsStarted = true;
  timerData.StartDate = NowMilliseconds(GetEngine().Time());
  // A true date, so the record tells when the countdown ends; the fill reads the length back.
  timerData.ElapseDate = timerData.StartDate + WholeSeconds(seconds) * 1000;
  StoreData();
  ShowText();
}

bool Timer::ResumeTimer(OutputType t) {
  CheckOutputType(t);
  EnsureCreated();
  if (isActivated || !timerData.IsStarted) return false;
  const std::uint64_t now = NowMilliseconds(GetEngine().Time());
  if (timerData.ElapseDate <= now) {
    ForgetData();
    return false;
  }
  Activate(static_cast<float>(static_cast<double>(timerData.ElapseDate - now) / 1000.0), t);
  ShowText();
  return true;
}

void Timer::Activate(float seconds, OutputType t) {
  outputType = t;
  currentMultiplier = 1;
  Elapsed.Clear();
  currentTime = seconds;
  isActivated = true;
}

void Timer::StopTimer() {
  isActivated = false;
  Elapsed.Clear();
  if (timerData.IsStarted) ForgetData();
}

void Timer::SetMultiplier(float multiplier) {
  if (multiplier >= 0) currentMultiplier = multiplier;
}

void Timer::IncreaseMultiplier(float value) {
  if (currentMultiplier + value >= 0) currentMultiplier += value;
}

void Timer::Update() {
  if (!isActivated) return;

  const float step = GetEngine().Time().DeltaTime() * currentMultiplier;
  bool ended = false;
  if (currentTime > step) {
    currentTime -= step;
  } else {
    currentTime = 0;
    isActivated = false;
    ended = true;
    ForgetData();
  }

  if (TextOutput()) {
    ShowText();
    WriteText();
  }
  if (FillOutput()) {
    const std::uint64_t lengthMs =
        timerData.ElapseDate > timerData.StartDate ? timerData.ElapseDate - timerData.StartDate : 0;
    const float length = static_cast<float>(lengthMs / 1000);
    // A countdown shorter than a whole second has no length to measure against: it reads full.
    float share = length > 0 ? currentTime / length : (currentTime > 0 ? 1.0f : 0.0f);
    share = std::clamp(share, 0.0f, 1.0f);
    WriteFill(reversedFill ? 1 - share : share);
  }

  if (!ended) return;
  if (FillOutput()) WriteFill(0);
  if (timerTextAdddedFromFunc) {
    timerText = nullptr;
    timerTextAdddedFromFunc = false;
  } else if (platform::Component* text = timerText.Get()) {
    text->Object().SetActive(false);
  }
  Elapsed.Raise();
}

Timer::ITextOutput* Timer::TextOutput() const { return As<ITextOutput>(timerText); }
Timer::IFillOutput* Timer::FillOutput() const { return As<IFillOutput>(timerImage); }

void Timer::ShowText() {
  if (platform::Component* text = timerText.Get(); text && !text->Object().ActiveSelf()) text->Object().SetActive(true);
}

void Timer::WriteText() {
  displayText = TimeContainer(currentTime, outputType).ToString();
  displayText += additionalOutputString;
  if (ITextOutput* output = TextOutput()) output->SetTimerText(displayText);
}

void Timer::WriteFill(float fill) {
  fillAmount = fill;
  if (IFillOutput* output = FillOutput()) output->SetTimerFill(fill);
}

void Timer::StoreData() { GetEngine().Store().SetString(StorageKey(), ToJson(timerData)); }

void Timer::ForgetData() {
  GetEngine().Store().DeleteKey(StorageKey());
  timerData = TimerData{id, 0, 0, false};
}

}  // namespace Utilities
