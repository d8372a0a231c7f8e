/*
 * Shows isOn through the graphic's tint, alpha 1 or 0, so the graphic is hidden without being
 * disabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace platform::ui {

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  isOn = value;
  // The picture changes before listeners run, so they already see the new state.
  ShowGraphic();
  onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* value) {
  // The old graphic may have been left at alpha 0.
  if (Graphic* old = graphic.Get(); old && old != value) old->SetTint({1, 1, 1, 1});
  graphic = value;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetTint({1, 1, 1, isOn ? 1.0f : 0.0f});
}

void Toggle::OnPointerClick(const PointerEvent& event) {
  if (Accepts(event)) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

}  // namespace platform::ui
