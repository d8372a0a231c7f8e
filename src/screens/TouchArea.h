#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ui/PointerHandlers.h"
#include "progression/TapSource.h"

#include <string_view>

namespace Game::GameScreen {

// The invisible surface over the play area, under the other interface elements: turns the
// interface's pointer events into the game's taps, presses, releases and drag deltas. It needs a
// raycast-target graphic on its object covering the view (a transparent image does).
//
// Positions are read from the pointer's current position, never from the event: in screen
// pixels for the "Screen" events, and normalised (both coordinates divided by the screen width,
// depth 0) for the others, so x runs 0..1 and y 0..height/width.
class TouchArea final : public UI::Boosters::TapSource,
                        public platform::ui::PointerClickHandler,
                        public platform::ui::PointerDownHandler,
                        public platform::ui::PointerUpHandler,
                        public platform::ui::DragHandler {
 public:
  static constexpr std::string_view TypeName = "TouchArea";

  platform::Event<platform::Vector3> MouseButtonClick;
  platform::Event<platform::Vector3> MouseButtonUpClick;
  platform::Event<platform::Vector3> MouseButtonDownClick;
  platform::Event<platform::Vector3> MouseButtonClickScreen;
  platform::Event<platform::Vector3> MouseButtonUpClickScreen;
  platform::Event<platform::Vector3> MouseButtonDownClickScreen;
  // The pointer's movement since the last report, in screen pixels; (0, 0) every frame the
  // pointer rests pressed, so a drag's speed falls to zero as soon as the finger stops.
  platform::Event<platform::Vector2> Drag;

  // Exactly what a tap does, at the pointer's current position.
  void SimulateClick();
  // The taps, for the boost meter.
  platform::Event<platform::Vector3>& Taps() override { return MouseButtonClick; }

  bool IsPointerDown() const { return isPointerDown; }

  void OnPointerClick(const platform::ui::PointerEvent& event) override;
  void OnPointerDown(const platform::ui::PointerEvent& event) override;
  void OnPointerUp(const platform::ui::PointerEvent& event) override;
  void OnDrag(const platform::ui::PointerEvent& event) override;

  void LateUpdate() override;
  // A surface switched off mid-press would never hear the release.
  void OnDisable() override;

 private:
  platform::Vector3 ScreenPosition() const;
  platform::Vector3 NormalisedPosition() const;
  // The ScreenTap sound, not looping; skipped when the catalogue has none.
  void PlayTapSound();

  bool wasDrag = false;
  bool isPointerDown = false;
};

}  // namespace Game::GameScreen
