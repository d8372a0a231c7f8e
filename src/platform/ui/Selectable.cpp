/*
 * Turns a control's state (its own switch, the canvas groups above it and whether it is held) into
 * a tint and, if set, an override sprite on its target graphic. Presses, releases and
 * SetInteractable apply the look at once, while a new graphic, colours or sprites only mark the
 * layout dirty. OnEnable enters the control in its rectangle's selectable slot, and OnDisable
 * takes it out and puts the normal look back.
 */
#include "platform/ui/Selectable.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // Drops a press in progress, so switching on again before the release shows the normal look.
  if (!value) pressed = false;
  // The look follows at once, not at the next layout: a tap's answer shows in its own frame.
  if (IsActiveAndEnabled()) ApplyTint(IsInteractable());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic = graphic;
  LookChanged();
}

void Selectable::SetColors(const ColorBlock& value) {
  colors = value;
  LookChanged();
}

void Selectable::SetSprites(const SpriteState& value) {
  spriteState = value;
  LookChanged();
}

void Selectable::LookChanged() {
  if (IsActiveAndEnabled()) UiSystem::Of(GetEngine()).MarkLayoutDirty(Object());
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the object itself, so a group beside the control counts too.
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
  if (!Accepts(event)) return;
  pressed = true;
  ApplyTint(true);
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // Cleared without asking Accepts: a control that stopped reacting while held must not stay
  // pressed.
  pressed = false;
  if (IsActiveAndEnabled()) ApplyTint(IsInteractable());
}

void Selectable::ShowSprite(Graphic& target, const std::string& name) const {
  if (spriteState.pressedSprite.empty() && spriteState.disabledSprite.empty()) return;
  if (auto* image = dynamic_cast<Image*>(&target)) image->SetOverrideSprite(name);
}

void Selectable::ApplyTint(bool groupsAllow) {
  Graphic* g = TargetGraphic();
  if (!g) return;
  static const std::string none;
  // Disabled wins over pressed.
  if (!interactable || !groupsAllow) {
    g->SetTint(colors.disabledColor);
    ShowSprite(*g, spriteState.disabledSprite);
  } else {
    g->SetTint(pressed ? colors.pressedColor : colors.normalColor);
    ShowSprite(*g, pressed ? spriteState.pressedSprite : none);
  }
}

void Selectable::OnEnable() {
  RectTransform::Require(Object()).selectable = this;
  ApplyTint(IsInteractable());
}

void Selectable::OnDisable() {
  pressed = false;
  // Clears the slot only while it still names this control, so another one registered there since
  // is kept.
  if (RectTransform* r = RectTransform::Of(Object()); r && r->selectable == this) r->selectable = nullptr;
  if (Graphic* g = TargetGraphic()) {
    g->SetTint(colors.normalColor);
    ShowSprite(*g, {});
  }
}

}  // namespace platform::ui
