#include "runtime/TimerText.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace Utilities {

void TimerText::SetTimerText(std::string_view text) {
  // Looked up again only while the cached one is missing, so a Text added later is found.
  if (!uiText) uiText = GetComponent<platform::ui::Text>();
  if (platform::ui::Text* target = uiText.Get()) {
    target->SetText(text);
    return;
  }
  if (warnedMissing) return;
  warnedMissing = true;
  platform::Log::Warning("TimerText on object \"{}\": no Text on the object, the time is not shown", Object().Name());
}

}  // namespace Utilities
