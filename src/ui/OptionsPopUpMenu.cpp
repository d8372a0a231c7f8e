/*
 * Opens a column of controls from a toggle button and folds it away again. Start collects the
 * controls under the button, makes them its siblings and deactivates them. Escape and Close only
 * set the toggle; its change event leads to OnOptionsToggleClick, which unfolds or folds and then
 * tells the host. Awake has to come before OnEnable, since it finds the toggle that OnEnable
 * subscribes to.
 */
#include "ui/OptionsPopUpMenu.h"

#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "runtime/ColorAnimation.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/TransformUtils.h"

namespace UI {

namespace {
constexpr std::string_view PanelName = "SetttingPanel";
// Each control starts to grow this share of the unfold time after the one above it.
constexpr float ScaleStagger = 0.35f;

platform::ui::Image* ImageOf(const platform::Component& component) {
  return component.Object().GetComponent<platform::ui::Image>();
}
}  // namespace

void OptionsPopUpMenu::Awake() { optionsButton = Object().GetComponent<platform::ui::Toggle>(); }

void OptionsPopUpMenu::OnEnable() {
  if (platform::ui::Toggle* toggle = optionsButton.Get())
    toggleToken = toggle->OnValueChanged().Subscribe([this](bool isOn) { OnOptionsToggleClick(isOn); });
  keyToken = platform::KeyInput::Of(GetEngine()).Pressed.Subscribe([this](platform::Key key) {
    platform::ui::Toggle* toggle = optionsButton.Get();
    // Escape flips the toggle and does not call Unfold or Fold itself, so the switch and the
    // column stay in step. A toggle that is not interactable ignores the key.
    if (key == platform::Key::Escape && toggle && toggle->IsInteractable()) toggle->SetIsOn(!toggle->IsOn());
  });
}

void OptionsPopUpMenu::OnDisable() {
  if (platform::ui::Toggle* toggle = optionsButton.Get()) toggle->OnValueChanged().Unsubscribe(toggleToken);
  platform::KeyInput::Of(GetEngine()).Pressed.Unsubscribe(keyToken);
}

void OptionsPopUpMenu::SetAnimation(AnimationType type, float timeOn, float timeOff, float padding) {
  animationType = type;
  animationTimeOn = timeOn;
  animationTimeOff = timeOff;
  elementsPadding = padding;
}

// Without an image on the button the height is 0, and the column is then spaced by elementsPadding
// alone.
float OptionsPopUpMenu::ButtonHeight() const {
  const platform::ui::Image* image = ImageOf(*this);
  return image ? image->GetRectTransform().GetRect().Height() : 0.0f;
}

void OptionsPopUpMenu::Start() {
  std::vector<platform::ui::Selectable*> found;
  Object().GetComponentsInChildren(found);
  const platform::ui::Image* buttonImage = ImageOf(*this);
  const platform::Vector2 size = buttonImage ? buttonImage->GetRectTransform().GetRect().Size() : platform::Vector2{};
  for (platform::ui::Selectable* control : found) {
    // The button's own toggle must not become an entry of its own menu. Controls that are inactive
    // or disabled at this moment are not collected.
    if (control == optionsButton.Get() || !control->Object().ActiveInHierarchy() || !control->Enabled()) continue;
    allSelectables.emplace_back(control);
  }
  for (const auto& handle : allSelectables) {
    platform::SceneObject& object = handle.Get()->Object();
    object.GetTransform().SetLocalPosition({0, 0, 0});
    // As siblings of the button, the controls have local positions in the same space as the
    // button's, which Unfold and Fold rely on when they place them.
    object.SetParent(Object().Parent(), false);
    if (platform::ui::Image* image = ImageOf(*handle.Get())) image->GetRectTransform().SetSizeDelta(size);
    object.SetActive(false);
  }
}

bool OptionsPopUpMenu::IsOpen() const {
  const platform::ui::Toggle* toggle = optionsButton.Get();
  return toggle && toggle->IsOn();
}

void OptionsPopUpMenu::Close() {
  if (platform::ui::Toggle* toggle = optionsButton.Get()) toggle->SetIsOn(false);
}

void OptionsPopUpMenu::OnOptionsToggleClick(bool isOn) {
  if (isOn)
    Unfold();
  else
    Fold();
  if (SendMsgAndroidUtil* bridge = SendMsgAndroidUtil::Instance()) bridge->ClickOpenUIBtn(PanelName, isOn);
}

void OptionsPopUpMenu::Unfold() {
  using Utilities::AlphaAnimation::ColorAnimation;
  // With a height of 100, a padding of 10 and an own y of 20, the step is 110, and the first two
  // controls go to y = -130 and -240.
  const float step = ButtonHeight() + elementsPadding;
  const platform::Vector3 own = Object().GetTransform().LocalPosition();
  for (std::size_t i = 0; i < allSelectables.size(); ++i) {
    platform::ui::Selectable* control = allSelectables[i].Get();
    // A destroyed control is skipped but its index still counts, so its place in the column stays
    // empty.
    if (!control) continue;
    platform::SceneObject& object = control->Object();
    // The menu's own y enters negated, as the column was always laid out.
    const platform::Vector3 target{own.x, -(step + own.y) - static_cast<float>(i) * step, own.z};
    object.SetActive(true);
    if (animationType == AnimationType::Alpha) {
      // Alpha is set to 0 first so that the fade-in starts from nothing. The position is not
      // reset, so the move starts from wherever the control is.
      ColorAnimation::AnimateAlpha(*control, 0.0f);
      ColorAnimation::AnimateAlpha(*control, 1.0f, animationTimeOn);
      Utilities::TransformUtils::MoveLocalPosition(object, target, animationTimeOn);
    } else {
      ColorAnimation::AnimateAlpha(*control, 1.0f);
      object.GetTransform().SetLocalPosition(target);
      object.GetTransform().SetLocalScale({0, 0, 0});
      const float time = animationTimeOn;
      // The first control does not wait. With an animationTimeOn of 0.4 the third one, i = 2,
      // waits 0.4 * 2 * 0.35 = 0.28 seconds and then grows for 0.4. The handle covers a control
      // destroyed during the wait.
      StartCoroutine(
          Utilities::CoroutineUtils::Delay(animationTimeOn * static_cast<float>(i) * ScaleStagger,
                                           [handle = platform::Handle<platform::SceneObject>(&object), time] {
                                             if (platform::SceneObject* target = handle.Get())
                                               Utilities::TransformUtils::MoveScale(*target, {1, 1, 1}, time);
                                           }));
    }
  }
}

void OptionsPopUpMenu::Fold() {
  using Utilities::AlphaAnimation::ColorAnimation;
  const platform::Vector3 own = Object().GetTransform().LocalPosition();
  for (const auto& handle : allSelectables) {
    platform::ui::Selectable* control = handle.Get();
    if (!control) continue;
    platform::SceneObject& object = control->Object();
    if (animationType == AnimationType::Alpha) {
      // The control is deactivated only when its fade has ended; doing it now would make it vanish
      // at once.
      ColorAnimation::AnimateAlpha<platform::ui::Selectable>(*control, 0.0f, animationTimeOff,
                                                             [](platform::ui::Selectable* faded) {
                                                               if (faded) faded->Object().SetActive(false);
                                                             });
      // The controls slide back to the button's position as read at the start of this fold, which
      // is also where the next unfold finds them if the slide has finished.
      Utilities::TransformUtils::MoveLocalPosition(object, own, animationTimeOff);
    } else {
      // They stay active at scale 0.
      Utilities::TransformUtils::MoveScale(object, {0, 0, 0}, animationTimeOff);
    }
  }
}

}  // namespace UI
