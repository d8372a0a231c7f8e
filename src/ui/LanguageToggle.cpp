/*
 * Answers the SettingToggle hooks from the engine's Texts, and calls Follow whenever Changed
 * fires.
 */
#include "ui/LanguageToggle.h"

#include "platform/Texts.h"

namespace UI {

bool LanguageToggle::Setting() const {
  // Any language but English reads as off, and switching off asks for System, not for the language
  // used before.
  return platform::Texts::Of(GetEngine()).Current() == platform::Language::English;
}

void LanguageToggle::ChangeSetting(bool on) {
  platform::Texts::Of(GetEngine()).SetLanguage(on ? platform::Language::English : platform::Language::System);
}

platform::EventToken LanguageToggle::Watch() {
  return platform::Texts::Of(GetEngine()).Changed.Subscribe([this](platform::Language) { Follow(); });
}

void LanguageToggle::Unwatch(platform::EventToken& token) {
  platform::Texts::Of(GetEngine()).Changed.Unsubscribe(token);
}

}  // namespace UI
