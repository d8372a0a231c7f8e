#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/data/EnumNames.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace UI {

// The options button: a toggle that unfolds the option controls found under it into a column
// below it, and folds them away again. Sits on the toggle's own object.
class OptionsPopUpMenu final : public platform::Component {
 public:
  enum class AnimationType { Alpha = 0, Scale = 1 };

  static constexpr std::string_view TypeName = "OptionsPopUpMenu";
  static auto Fields() {
    using platform::Field;
    using C = OptionsPopUpMenu;
    return std::tuple{Field{"buttonClickTriggerName", &C::buttonClickTriggerName},
                      Field{"elementsPadding", &C::elementsPadding}, Field{"animationTimeOn", &C::animationTimeOn},
                      Field{"animationTimeOff", &C::animationTimeOff}, Field{"animationType", &C::animationType}};
  }

  // Folds the menu if it is unfolded; nothing otherwise.
  void Close();
  bool IsOpen() const;

  void Awake() override;

 private:
  std::string buttonClickTriggerName = "ButtonClick";
  float elementsPadding = 8;
  float animationTimeOn = 0.2f;
  float animationTimeOff = 0.15f;
  AnimationType animationType = AnimationType::Scale;

  std::vector<platform::Handle<platform::ui::Selectable>> allSelectables;
  platform::Handle<platform::ui::Toggle> optionsButton;
};

}  // namespace UI

template <>
struct platform::EnumNames<UI::OptionsPopUpMenu::AnimationType> {
  using A = UI::OptionsPopUpMenu::AnimationType;
  static constexpr std::array<std::pair<A, std::string_view>, 2> Names{{{A::Alpha, "Alpha"}, {A::Scale, "Scale"}}};
};
