#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "runtime/Timer.h"

#include <string_view>

namespace platform::ui {
class Image;
}

namespace Utilities {

// Shows a timer's share of time as the fill of the interface image on its own object. Put it on
// a direct child of the Timer's object so the timer takes it as its fill output; the image shows
// the fill only when its type is Filled, which is left to the designer.
class TimerFill final : public platform::Component, public Timer::IFillOutput {
 public:
  static constexpr std::string_view TypeName = "TimerFill";

  // Without an Image on the object the fill is dropped (warned about once).
  void SetTimerFill(float fill) override;

 private:
  platform::Handle<platform::ui::Image> image;
  bool warnedMissing = false;
};

}  // namespace Utilities
