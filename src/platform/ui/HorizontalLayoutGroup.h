/*
 * Selects the horizontal axis for the layout group base class, and adds no fields or layout steps
 * of its own.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"

#include <string_view>

namespace platform::ui {

// Children left to right.
class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  static constexpr std::string_view TypeName = "HorizontalLayoutGroup";
  static auto Fields() { return LayoutFields(); }

 protected:
  bool Horizontal() const override { return true; }
};

}  // namespace platform::ui
