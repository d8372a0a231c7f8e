/*
 * Passes pointer input on as events, in screen coordinates first and then in normalised ones.
 * Drags go out as raw deltas, and LateUpdate fills in for a finger that is held still.
 */
#include "screens/TouchArea.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "platform/ui/UiSystem.h"

namespace Game::GameScreen {

platform::Vector3 TouchArea::ScreenPosition() const {
  const platform::Vector2 p = platform::ui::UiSystem::Of(GetEngine()).Events().PointerPosition();
  return {p.x, p.y, 0};
}

platform::Vector3 TouchArea::NormalisedPosition() const {
  const platform::Vector3 p = ScreenPosition();
  const float width = platform::ui::UiSystem::Of(GetEngine()).ContentSize().x;
  if (width <= 0) return {0, 0, 0};  // no screen to measure against
  // Both axes are divided by the width, which keeps proportions: at width 1000 the point (500,
  // 1500) becomes (0.5, 1.5), so y can exceed 1.
  return {p.x / width, p.y / width, 0};
}

void TouchArea::PlayTapSound() {
  if (Audio::AudioSourceListener* source = Audio::SoundSettings::Source(Audio::SoundType::ScreenTap)) source->Play();
}

void TouchArea::SimulateClick() {
  PlayTapSound();
  MouseButtonClickScreen.Raise(ScreenPosition());
  MouseButtonClick.Raise(NormalisedPosition());
}

void TouchArea::OnPointerClick(const platform::ui::PointerEvent& /*event*/) { SimulateClick(); }

void TouchArea::OnPointerDown(const platform::ui::PointerEvent& /*event*/) {
  isPointerDown = true;
  MouseButtonDownClickScreen.Raise(ScreenPosition());
  MouseButtonDownClick.Raise(NormalisedPosition());
}

void TouchArea::OnPointerUp(const platform::ui::PointerEvent& /*event*/) {
  isPointerDown = false;
  MouseButtonUpClickScreen.Raise(ScreenPosition());
  MouseButtonUpClick.Raise(NormalisedPosition());
}

void TouchArea::OnDrag(const platform::ui::PointerEvent& event) {
  wasDrag = true;
  Drag.Raise(event.delta);
}

void TouchArea::LateUpdate() {
  // A held finger that did not move this frame reports a zero drag; InputMoveState then sets its
  // speed to 0 instead of repeating the last delta.
  if (isPointerDown && !wasDrag) Drag.Raise({0, 0});
  wasDrag = false;
}

// A release may not arrive while disabled, and a flag left set would keep raising zero drags after
// enabling.
void TouchArea::OnDisable() {
  isPointerDown = false;
  wasDrag = false;
}

}  // namespace Game::GameScreen
