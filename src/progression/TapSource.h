#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

#include <string_view>

namespace UI::Boosters {

// The play-area surface whose taps drive the boost meter, as the meter sees it. The touch area
// implements it; defining it here keeps the meter free of the screens above it.
class TapSource : public platform::Component {
 public:
  // Named after its one implementation, for designer-data messages about the meter's field.
  static constexpr std::string_view TypeName = "TouchArea";

  // A tap, at its normalised position.
  virtual platform::Event<platform::Vector3>& Taps() = 0;
};

}  // namespace UI::Boosters
