#include "platform/ui/Selectable.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed = false;
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    if (const RectTransform* r = RectTransform::Of(*o); r && r->group && !r->group->Interactable()) return false;
  return true;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  // The object's own enabled graphic, as its rectangle keeps it: no search by type at every layout.
  const RectTransform* r = RectTransform::Of(Object());
  return r ? r->graphic : nullptr;
}

bool Selectable::Accepts(const PointerEvent& event) const {
  return event.button == 1 && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  if (Accepts(event)) pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pressed = false; }

void Selectable::ApplyTint(bool groupsAllow) {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!interactable || !groupsAllow)
    g->SetTint(colors.disabledColor);
  else
    g->SetTint(pressed ? colors.pressedColor : colors.normalColor);
}

void Selectable::OnEnable() {
  RectTransform::Require(Object()).selectable = this;
  ApplyTint(IsInteractable());
}

void Selectable::OnDisable() {
  pressed = false;
  if (RectTransform* r = RectTransform::Of(Object()); r && r->selectable == this) r->selectable = nullptr;
  if (Graphic* g = TargetGraphic()) g->SetTint(colors.normalColor);
}

}  // namespace platform::ui
