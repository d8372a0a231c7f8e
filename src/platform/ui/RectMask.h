#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <string_view>

namespace platform::ui {

// Clips everything below its object to its rectangle (on the screen, the rectangle's bounds),
// for drawing and for the pointer alike. A scroll view's viewport carries one.
class RectMask final : public Component {
 public:
  static constexpr std::string_view TypeName = "RectMask";

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform::ui
