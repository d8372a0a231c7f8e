/*
 * Raises the click event only for pointer events that Accepts passes.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

void Button::OnPointerClick(const PointerEvent& event) {
  if (Accepts(event)) onClick.Raise();
}

}  // namespace platform::ui
