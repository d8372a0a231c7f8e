/*
 * Reports a changed measurement when an element's preferred size changes or it is enabled or
 * disabled.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/UiSystem.h"

namespace platform::ui {

void LayoutElement::SetPreferredSize(Vector2 value) {
  // An unchanged size asks for no new layout.
  if (value == PreferredSize()) return;
  preferredWidth = value.x;
  preferredHeight = value.y;
  UiSystem::Of(GetEngine()).MarkMeasured(Object());
}

void LayoutElement::OnEnable() { UiSystem::Of(GetEngine()).MarkMeasured(Object()); }
void LayoutElement::OnDisable() { UiSystem::Of(GetEngine()).MarkMeasured(Object()); }

}  // namespace platform::ui
