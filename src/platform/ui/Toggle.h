#pragma once

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Selectable.h"

#include <string_view>
#include <tuple>

namespace platform::ui {

// A switch: a click flips isOn. Its graphic (a check mark) shows only while it is on.
// OnValueChanged is raised for every change, by a click or by SetIsOn alike.
class Toggle final : public Selectable, public PointerClickHandler {
 public:
  static constexpr std::string_view TypeName = "Toggle";
  static auto Fields() {
    return std::tuple_cat(SelectableFields(),
                          std::tuple{Field{"isOn", &Toggle::isOn}, Field{"graphic", &Toggle::graphic}});
  }

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  Graphic* GetGraphic() const { return graphic.Get(); }
  void SetGraphic(Graphic* value);
  Event<bool>& OnValueChanged() { return onValueChanged; }

  void OnPointerClick(const PointerEvent& event) override;
  void OnEnable() override;

 private:
  void ShowGraphic();

  bool isOn = false;
  Handle<Graphic> graphic;
  Event<bool> onValueChanged;
};

}  // namespace platform::ui
