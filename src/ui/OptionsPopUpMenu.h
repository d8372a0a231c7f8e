#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/KeyInput.h"
#include "platform/data/EnumNames.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace UI {

// The options button: a toggle that unfolds the option controls found under it into a column
// below it, and folds them away again. Sits on the toggle's own object. At start the controls
// move to the menu's parent and go inactive; every fold and unfold tells the host. Esc works the
// toggle as a click would.
//
// This engine has no animator, so there is no animator trigger: IsAnimatorAdded is always false
// and buttonClickTriggerName is kept only as designer data.
class OptionsPopUpMenu final : public platform::Component {
 public:
  enum class AnimationType { Alpha = 0, Scale = 1 };

  static constexpr std::string_view TypeName = "OptionsPopUpMenu";
  static auto Fields() {
    using platform::Field;
    using platform::Range;
    using C = OptionsPopUpMenu;
    return std::tuple{
        Field{"buttonClickTriggerName", &C::buttonClickTriggerName}, Field{"elementsPadding", &C::elementsPadding},
        Field{"animationTimeOn", &C::animationTimeOn, Range::AtLeast(0)},
        Field{"animationTimeOff", &C::animationTimeOff, Range::AtLeast(0)}, Field{"animationType", &C::animationType}};
  }

  // Folds the menu if it is unfolded; nothing otherwise.
  void Close();
  bool IsOpen() const;
  bool IsAnimatorAdded() const { return false; }

  // The controls that unfold, in hierarchy order (filled at start).
  const std::vector<platform::Handle<platform::ui::Selectable>>& AllSelectables() const { return allSelectables; }
  void SetAnimation(AnimationType type, float timeOn, float timeOff, float padding);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void OnOptionsToggleClick(bool isOn);
  void Unfold();
  void Fold();
  // The height of the options button's image, in its parent's units.
  float ButtonHeight() const;

  std::string buttonClickTriggerName = "ButtonClick";
  float elementsPadding = 8;
  float animationTimeOn = 0.2f;
  float animationTimeOff = 0.15f;
  AnimationType animationType = AnimationType::Scale;

  std::vector<platform::Handle<platform::ui::Selectable>> allSelectables;
  platform::Handle<platform::ui::Toggle> optionsButton;
  platform::EventToken toggleToken;
  platform::EventToken keyToken;
};

}  // namespace UI

template <>
struct platform::EnumNames<UI::OptionsPopUpMenu::AnimationType> {
  using A = UI::OptionsPopUpMenu::AnimationType;
  static constexpr std::array<std::pair<A, std::string_view>, 2> Names{{{A::Alpha, "Alpha"}, {A::Scale, "Scale"}}};
};
