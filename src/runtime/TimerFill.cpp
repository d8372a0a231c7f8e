#include "runtime/TimerFill.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace Utilities {

void TimerFill::SetTimerFill(float fill) {
  // Looked up again only while the cached one is missing, so an Image added later is found.
  if (!image) image = GetComponent<platform::ui::Image>();
  if (platform::ui::Image* target = image.Get()) {
    target->SetFillAmount(fill);
    return;
  }
  if (warnedMissing) return;
  warnedMissing = true;
  platform::Log::Warning("TimerFill on object \"{}\": no Image on the object, the fill is not shown", Object().Name());
}

}  // namespace Utilities
