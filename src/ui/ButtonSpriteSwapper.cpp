/*
 * Listens to the toggle on its own object from Awake to OnDestroy and turns each change into a
 * sprite swap followed by a message to the host.
 */
#include "ui/ButtonSpriteSwapper.h"

#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace Utilities {

void ButtonSpriteSwapper::SetPictures(std::string off, std::string on) {
  buttonOff = std::move(off);
  buttonOn = std::move(on);
}

void ButtonSpriteSwapper::Awake() {
  toggle = GetComponent<platform::ui::Toggle>();
  if (platform::ui::Toggle* t = toggle.Get())
    token = t->OnValueChanged().Subscribe([this](bool isOn) { OnToggleChanged(isOn); });
}

void ButtonSpriteSwapper::OnDestroy() {
  if (platform::ui::Toggle* t = toggle.Get()) t->OnValueChanged().Unsubscribe(token);
}

void ButtonSpriteSwapper::OnToggleChanged(bool isOn) {
  platform::ui::Toggle* t = toggle.Get();
  // With no toggle, or a target graphic that is not an Image, the swap is skipped but the host is
  // still told. The swap comes before the bridge check, so it does not depend on a bridge.
  auto* image = t ? dynamic_cast<platform::ui::Image*>(t->TargetGraphic()) : nullptr;
  if (image) image->SetSprite(isOn ? buttonOn : buttonOff);
  SendMsgAndroidUtil* bridge = SendMsgAndroidUtil::Instance();
  if (!bridge) return;
  if (Object().Name() == SoundButtonName)
    bridge->ClickAudioBtn(isOn);
  else
    bridge->ClickVibrateBtn(isOn);
}

}  // namespace Utilities
