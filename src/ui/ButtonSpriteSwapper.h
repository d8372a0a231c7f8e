#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <string_view>
#include <tuple>

namespace Utilities {

// On the sound and vibration toggles: shows buttonOn or buttonOff on the toggle's image at each
// change (not when made) and tells the host: "Sound Button" reports the sound switch, any other
// object the vibration switch.
class ButtonSpriteSwapper final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "ButtonSpriteSwapper";
  static constexpr std::string_view SoundButtonName = "Sound Button";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = ButtonSpriteSwapper;
    return std::tuple{Field{"buttonOff", &C::buttonOff, FieldUse::Sprite | FieldUse::Required},
                      Field{"buttonOn", &C::buttonOn, FieldUse::Sprite | FieldUse::Required}};
  }

  void SetPictures(std::string off, std::string on);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnToggleChanged(bool isOn);

  std::string buttonOff;
  std::string buttonOn;
  platform::Handle<platform::ui::Toggle> toggle;
  platform::EventToken token;
};

}  // namespace Utilities
