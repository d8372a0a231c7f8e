#include "platform/ui/RectMask.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void RectMask::OnEnable() { RectTransform::Require(Object()).mask = this; }

void RectMask::OnDisable() {
  if (RectTransform* r = RectTransform::Of(Object()); r && r->mask == this) r->mask = nullptr;
}

}  // namespace platform::ui
