#include "platform/ui/CanvasGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void CanvasGroup::SetAlpha(float value) { alpha = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

void CanvasGroup::OnEnable() { RectTransform::Require(Object()).group = this; }

void CanvasGroup::OnDisable() {
  if (RectTransform* r = RectTransform::Of(Object()); r && r->group == this) r->group = nullptr;
}

}  // namespace platform::ui
