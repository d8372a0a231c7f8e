#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace Utilities {

// Counts seconds down to zero on game time, once per frame, writing the time left as text and,
// optionally, as the fill of an image; at zero it hides its text and raises Elapsed. The start
// record of a running countdown is kept in the store under "Timer" + id, so a countdown can be
// resumed after a restart.
//
// The timer writes through two small interfaces that the interface text and image (or thin
// components over them) implement. When it is created it takes the first text output on its own
// object, hiding that object (when it starts) until a countdown runs, and the first fill output
// on a direct child.
class Timer : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Timer";
  static auto Fields() {
    return std::tuple{platform::Field{"id", &Timer::id}, platform::Field{"reversedFill", &Timer::reversedFill}};
  }

  enum class OutputType : int {
    All = 0,       // 01:05, 01:02:05
    Seconds = 1,   // 125
    Adaptive = 2,  // 1h, 2m, 59s: the largest unit only
  };

  class ITextOutput {
   public:
    virtual void SetTimerText(std::string_view text) = 0;

   protected:
    ~ITextOutput() = default;
  };
  class IFillOutput {
   public:
    virtual void SetTimerFill(float fill) = 0;  // 0..1

   protected:
    ~IFillOutput() = default;
  };

  // Dates are milliseconds since 1970-01-01 00:00 UTC, read from the game clock.
  struct TimerData {
    std::string Id;
    std::uint64_t StartDate = 0;
    std::uint64_t ElapseDate = 0;
    bool IsStarted = false;
  };

  // A number of seconds rounded up to whole seconds (0.2 s reads as 1 s) and split into units.
  struct TimeContainer {
    TimeContainer(float seconds, OutputType outputType);
    // The time in its output type; throws std::out_of_range ("outputType") for any other value.
    std::string ToString() const;

    int Seconds = 0;  // 0-59
    int Minutes = 0;  // 0-59
    int Hours = 0;
    int TotalSeconds = 0;
    OutputType Type;
  };

  // Raised once when a countdown reaches zero. Every start drops the previous subscribers, so
  // subscribe after starting.
  platform::Event<> Elapsed;

  float CurrentTime() const { return currentTime; }
  // Seconds left of the running countdown; right after a start, to begin part-way through.
  void SetCurrentTime(float value) { currentTime = value; }
  bool IsActivated() const { return isActivated; }

  // Every form throws std::out_of_range ("outputType") for a value outside OutputType, before
  // anything changes.
  void StartTimer(float seconds, OutputType t = OutputType::Seconds);
  // additionalOutputString is written after the time, for this and later countdowns.
  void StartTimer(float seconds, std::string additionalOutputString, OutputType t = OutputType::Seconds);
  // Writes into the caller's text for this countdown only; at zero the timer lets go of it and
  // leaves it as it is on screen.
  template <typename Text>
  requires std::derived_from<Text, platform::Component> && std::derived_from<Text, ITextOutput>
  void StartTimer(float seconds, Text& text, OutputType t = OutputType::Seconds) { StartWithText(seconds, text, t); }
  // Continues the countdown stored by an earlier run with the time it has left by the clock's
  // date, its fill still measured against its whole length. Returns false when the timer runs
  // already or no countdown is stored; one that ran out meanwhile is removed, unannounced.
  bool ResumeTimer(OutputType t = OutputType::Seconds);
  // Stops silently: Elapsed is dropped and not raised, the outputs stay as they are, and the
  // stored record goes, so a stopped countdown does not come back after a restart.
  void StopTimer();

  // Speed factor of the countdown; results below 0 are ignored.
  void SetMultiplier(float multiplier);
  void IncreaseMultiplier(float value);
  float Multiplier() const { return currentMultiplier; }

  // What was last written, for readers that poll instead of implementing the outputs.
  const std::string& DisplayText() const { return displayText; }
  float FillAmount() const { return fillAmount; }
  const TimerData& Data() const { return timerData; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void EnsureCreated();
  void StartWithText(float seconds, platform::Component& text, OutputType t);
  void Begin(float seconds, OutputType t);
  void Activate(float seconds, OutputType t);
  void ShowText();
  void WriteText();
  void WriteFill(float fill);
  ITextOutput* TextOutput() const;
  IFillOutput* FillOutput() const;
  std::string StorageKey() const { return "Timer" + id; }
  void StoreData();
  void ForgetData();

  std::string id;
  bool reversedFill = false;

  float currentTime = 0;
  bool isActivated = false;
  std::string additionalOutputString;
  platform::Handle<platform::Component> timerText;   // implements ITextOutput
  platform::Handle<platform::Component> timerImage;  // implements IFillOutput
  OutputType outputType = OutputType::Seconds;
  float currentMultiplier = 1;
  TimerData timerData;
  bool timerTextAdddedFromFunc = false;

  bool created = false;
  platform::Handle<platform::Component> ownText;  // found at creation, hidden while idle
  std::string displayText;
  float fillAmount = 0;
};

}  // namespace Utilities
