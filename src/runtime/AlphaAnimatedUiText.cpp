/*
 * Reads and writes the colour of an interface text, then lets the written alpha decide its switch;
 * a missing text is skipped.
 */
#include "runtime/AlphaAnimatedUiText.h"

#include "platform/ui/Text.h"

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedUiText::GetColor() const {
  const platform::ui::Text* text = FindVisual(uiText);
  return text ? text->GetColor() : platform::Color{};
}

void AlphaAnimatedUiText::SetColor(platform::Color color) {
  platform::ui::Text* text = FindVisual(uiText);
  if (!text) return;
  text->SetColor(color);
  SwitchVisual(*text, color.a, SwitchOn::IfSwitchedOffHere);
}

}  // namespace Utilities::AlphaAnimation
