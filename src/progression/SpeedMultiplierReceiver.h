#pragma once

#include "platform/Component.h"

#include <string_view>

namespace UI::Boosters {

// The machine the boost meter tells its speed factor directly, before anyone else hears it. The
// press manager implements it; defining it here keeps the meter free of the press above it.
class SpeedMultiplierReceiver : public platform::Component {
 public:
  // Named after its one implementation, for designer-data messages about the meter's field.
  static constexpr std::string_view TypeName = "PressManager";

  virtual void OnMultiplierChange(float multiplier) = 0;
};

}  // namespace UI::Boosters
