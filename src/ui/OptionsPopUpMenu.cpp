#include "ui/OptionsPopUpMenu.h"

#include "platform/SceneObject.h"

namespace UI {

void OptionsPopUpMenu::Awake() { optionsButton = Object().GetComponent<platform::ui::Toggle>(); }

bool OptionsPopUpMenu::IsOpen() const {
  const platform::ui::Toggle* toggle = optionsButton.Get();
  return toggle && toggle->IsOn();
}

void OptionsPopUpMenu::Close() {
  if (platform::ui::Toggle* toggle = optionsButton.Get()) toggle->SetIsOn(false);
}

}  // namespace UI
