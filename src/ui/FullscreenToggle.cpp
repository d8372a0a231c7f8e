/*
 * Answers the SettingToggle hooks from the engine's DisplayMode: ChangeSetting only requests a
 * mode, and Follow runs when Changed reports one. Unwatch needs the token that Watch returned.
 */
#include "ui/FullscreenToggle.h"

#include "platform/DisplayMode.h"

namespace UI {

bool FullscreenToggle::Setting() const { return platform::DisplayMode::Of(GetEngine()).Fullscreen(); }

void FullscreenToggle::ChangeSetting(bool on) { platform::DisplayMode::Of(GetEngine()).RequestFullscreen(on); }

platform::EventToken FullscreenToggle::Watch() {
  return platform::DisplayMode::Of(GetEngine()).Changed.Subscribe([this](bool) { Follow(); });
}

void FullscreenToggle::Unwatch(platform::EventToken& token) {
  platform::DisplayMode::Of(GetEngine()).Changed.Unsubscribe(token);
}

}  // namespace UI
