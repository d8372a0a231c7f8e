/*
 * Switches a visual's enabled flag to follow its alpha, and warns once per adapter when the visual
 * is missing.
 */
#include "runtime/Renderable.h"

#include "platform/Log.h"

namespace Utilities::AlphaAnimation {

void Renderable::SwitchVisual(platform::Component& visual, float alpha, SwitchOn rule) {
  if (alpha <= 0) {
    if (visual.Enabled()) {
      visual.SetEnabled(false);
      // Set only on an actual switch: a visual found already off leaves the flag alone, so
      // IfSwitchedOffHere won't re-enable it.
      disabledFromAnimator = true;
    }
  } else if (!visual.Enabled() && (rule == SwitchOn::Always || disabledFromAnimator)) {
    visual.SetEnabled(true);
    disabledFromAnimator = false;
  }
}

void Renderable::WarnMissingVisual(std::string_view visualType) const {
  if (warnedMissing) return;
  warnedMissing = true;
  platform::Log::Warning("{} on object \"{}\": no {} on the object, nothing to colour", Type().name, Object().Name(),
                         visualType);
}

}  // namespace Utilities::AlphaAnimation
