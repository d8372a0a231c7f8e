#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <string>
#include <string_view>
#include <tuple>
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace UI::BottomList {

// One tab picture of the bottom list's tab column. `image` shows the tab's own picture, normal or
// selected; the optional `background` switches between two frames as well, so the selection
// shows even for a tab whose two pictures are the same.
class TabController final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "TabController";
  static auto Fields() {
    using platform::Field;
    return std::tuple{
        Field{"image", &TabController::image, platform::FieldUse::Required},
        Field{"button", &TabController::button, platform::FieldUse::Required},
        Field{"background", &TabController::background},
        Field{"backgroundSprite", &TabController::backgroundSprite, platform::FieldUse::Sprite},
        Field{"selectedBackgroundSprite", &TabController::selectedBackgroundSprite, platform::FieldUse::Sprite}};
  }

  // Raised when the player taps the tab.
  platform::Event<> ButtonClick;

  // The TabID of the tab's settings.
  int Index() const { return index; }
  bool IsSelected() const { return selected; }
  platform::ui::Button* GetButton() const { return button.Get(); }
  platform::ui::Image* GetImage() const { return image.Get(); }

  // Stores both pictures, shows the normal one and takes the id.
  void Initialize(std::string tabSprite, std::string selectedTabSprite, int index);
  void SetSelectState(bool selected);

  // The tap is heard only while enabled, so a pooled or hidden tab keeps no listener.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();

  platform::Handle<platform::ui::Image> image;
  platform::Handle<platform::ui::Button> button;
  platform::Handle<platform::ui::Image> background;
  std::string backgroundSprite;
  std::string selectedBackgroundSprite;

  std::string tabSprite;
  std::string selectedTabSprite;
  int index = 0;
  bool selected = false;
  platform::EventToken clickToken;
};

}  // namespace UI::BottomList
