#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <tuple>

namespace UI {

// The base of the desktop options on a toggle of the options menu: the toggle shows a setting
// kept by a platform service, with a picture for each state. A tap changes the setting; a change
// made elsewhere (a key, the command line) moves the toggle without a tap's effects.
class SettingToggle : public platform::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 protected:
  static auto SettingToggleFields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"spriteOn", &SettingToggle::spriteOn, FieldUse::Sprite | FieldUse::Required},
                      Field{"spriteOff", &SettingToggle::spriteOff, FieldUse::Sprite | FieldUse::Required}};
  }
  // The setting as the service has it, and a tap's change of it.
  virtual bool Setting() const = 0;
  virtual void ChangeSetting(bool on) = 0;
  // Listen to the service's changes, calling Follow; and stop.
  virtual platform::EventToken Watch() = 0;
  virtual void Unwatch(platform::EventToken& token) = 0;
  // The toggle and its picture to the setting, without a tap's effects.
  void Follow();

 private:
  void ShowPicture(bool on);

  std::string spriteOn;
  std::string spriteOff;
  platform::EventToken toggleToken;
  platform::EventToken settingToken;
};

}  // namespace UI
