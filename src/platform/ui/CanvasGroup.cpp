/*
 * Holds a canvas group's settings in range and registers the group on its object's RectTransform
 * while enabled. Enabling, disabling or a changed interactable flag asks for a new layout.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// NaN or infinity gives 1.
void CanvasGroup::SetAlpha(float value) { alpha = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

// The controls below take their look from it at the next layout.
void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable) return;
  interactable = value;
  if (IsActiveAndEnabled()) UiSystem::Of(GetEngine()).MarkLayoutDirty(Object());
}

void CanvasGroup::OnEnable() {
  RectTransform::Require(Object()).group = this;
  UiSystem::Of(GetEngine()).MarkLayoutDirty(Object());
}

void CanvasGroup::OnDisable() {
  // Another group may have registered since, and its entry must stay.
  if (RectTransform* r = RectTransform::Of(Object()); r && r->group == this) r->group = nullptr;
  UiSystem::Of(GetEngine()).MarkLayoutDirty(Object());
}

}  // namespace platform::ui
