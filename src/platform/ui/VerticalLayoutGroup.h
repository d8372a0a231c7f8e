/*
 * Makes the shared LayoutGroup code stack along the vertical axis by answering false from
 * Horizontal; the base's layout fields are reused unchanged.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"

#include <string_view>

namespace platform::ui {

// Children top to bottom.
class VerticalLayoutGroup final : public LayoutGroup {
 public:
  static constexpr std::string_view TypeName = "VerticalLayoutGroup";
  static auto Fields() { return LayoutFields(); }

 protected:
  bool Horizontal() const override { return false; }
};

}  // namespace platform::ui
