#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "runtime/Timer.h"

#include <string_view>

namespace platform::ui {
class Text;
}

namespace Utilities {

// Shows a timer's time left in the interface text on its own object. Put it beside the Timer
// (and the Text) so the timer takes it as its text output.
class TimerText final : public platform::Component, public Timer::ITextOutput {
 public:
  static constexpr std::string_view TypeName = "TimerText";

  // Without a Text on the object the time is dropped (warned about once).
  void SetTimerText(std::string_view text) override;

 private:
  platform::Handle<platform::ui::Text> uiText;
  bool warnedMissing = false;
};

}  // namespace Utilities
