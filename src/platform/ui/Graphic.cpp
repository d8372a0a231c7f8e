/*
 * Registers a graphic on its object's RectTransform while enabled, and reports a changed
 * measurement whenever it is enabled or disabled.
 */
#include "platform/ui/Graphic.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

RectTransform& Graphic::GetRectTransform() const {
  if (rect && &rect->Object() == &Object()) return *rect;
  return RectTransform::Require(Object());
}

void Graphic::OnEnable() {
  rect = &RectTransform::Require(Object());
  rect->graphic = this;
  Remeasured();
}

void Graphic::OnDisable() {
  // Cleared only if it still names this graphic, so one registered later stays.
  if (RectTransform* r = RectTransform::Of(Object()); r && r->graphic == this) r->graphic = nullptr;
  Remeasured();
}

void Graphic::Remeasured() const { UiSystem::Of(GetEngine()).MarkMeasured(Object()); }

}  // namespace platform::ui
