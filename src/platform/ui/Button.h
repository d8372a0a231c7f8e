#pragma once

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

#include <string_view>

namespace platform::ui {

// A control that raises OnClick when pressed and released on it without a drag in between,
// while interactable.
class Button final : public Selectable, public PointerClickHandler {
 public:
  static constexpr std::string_view TypeName = "Button";
  static auto Fields() { return SelectableFields(); }

  Event<>& OnClick() { return onClick; }

  void OnPointerClick(const PointerEvent& event) override;

 private:
  Event<> onClick;
};

}  // namespace platform::ui
