/*
 * Ties a toggle to a stored setting while enabled: a tap goes out through ChangeSetting, and a
 * change from elsewhere comes back through Follow.
 */
#include "ui/SettingToggle.h"

#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace UI {

void SettingToggle::OnEnable() {
  if (auto* toggle = GetComponent<platform::ui::Toggle>()) {
    toggleToken = toggle->OnValueChanged().Subscribe([this](bool on) {
      ShowPicture(on);
      // A notification that already agrees with the stored setting must not write it again.
      if (on != Setting()) ChangeSetting(on);
    });
  }
  settingToken = Watch();
  // Nothing was subscribed while disabled, so this catches up with changes made meanwhile.
  Follow();
}

void SettingToggle::OnDisable() {
  if (auto* toggle = GetComponent<platform::ui::Toggle>()) toggle->OnValueChanged().Unsubscribe(toggleToken);
  Unwatch(settingToken);
}

void SettingToggle::Follow() {
  const bool on = Setting();
  if (auto* toggle = GetComponent<platform::ui::Toggle>()) toggle->SetIsOnWithoutNotify(on);
  ShowPicture(on);
}

void SettingToggle::ShowPicture(bool on) {
  auto* toggle = GetComponent<platform::ui::Toggle>();
  auto* image = toggle ? dynamic_cast<platform::ui::Image*>(toggle->TargetGraphic()) : nullptr;
  if (image) image->SetSprite(on ? spriteOn : spriteOff);
}

}  // namespace UI
