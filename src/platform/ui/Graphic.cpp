#include "platform/ui/Graphic.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform& Graphic::GetRectTransform() const {
  if (rect && &rect->Object() == &Object()) return *rect;
  return RectTransform::Require(Object());
}

void Graphic::OnEnable() {
  rect = &RectTransform::Require(Object());
  rect->graphic = this;
}

void Graphic::OnDisable() {
  if (RectTransform* r = RectTransform::Of(Object()); r && r->graphic == this) r->graphic = nullptr;
}

}  // namespace platform::ui
