#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {
class ScrollView;
}
namespace Utilities {
class MultipleCoroutine;
}

namespace UI::BottomList {

namespace Buttons {
class ButtonBase;
}

// Animates buttons entering and leaving the row: an entering button opens a gap (its right-hand
// neighbours slide right) and fades in; a leaving one fades out and the gap closes. Each change
// is one sequence of three steps, and sequences queue: any number of changes in one frame play
// strictly one after another, in the order they were raised. While one plays the scroll view is
// switched off, so neither the player nor the tabs move the row under it.
//
// Distances are in the content's units (canvas units): a button's width plus the spacing.
class ButtonsStateManager {
 public:
  struct Timing {
    float buttonsSpacing = 0;
    float buttonsTabsSpacing = 0;
    float buttonsAnimationMoveTime = 0;        // seconds the neighbours slide
    float buttonChangeStateAnimationTime = 0;  // seconds the button fades
    std::optional<platform::AnimationCurve> buttonsMoveAnimationCurve;
  };

  // Listens to every button of allButtons (the row controller's list, in row order).
  ButtonsStateManager(const std::vector<Buttons::ButtonBase*>& allButtons, platform::ui::ScrollView& scrollRect,
                      Timing timing);
  ~ButtonsStateManager();
  ButtonsStateManager(const ButtonsStateManager&) = delete;
  ButtonsStateManager& operator=(const ButtonsStateManager&) = delete;

  // Raised at the first step of a sequence, when the row should take the button into (true) or
  // out of (false) its list of visible buttons.
  platform::Event<Buttons::ButtonBase&, bool> ButtonStateChange;

  // A sequence plays or waits its turn.
  bool IsAnimating() const;
  // Removes every subscriber of ButtonStateChange and stops listening to the buttons; sequences
  // still queued are stopped, leaving the buttons where they are.
  void Dispose();

 private:
  void OnButtonStateChange(Buttons::ButtonBase& button, bool isEnabled);
  void Queue(std::shared_ptr<Utilities::MultipleCoroutine> sequence);
  // The buttons after `button` in the row whose objects are active now.
  std::vector<platform::Handle<Buttons::ButtonBase>> RightHandButtons(const Buttons::ButtonBase& button) const;
  // Widens (or narrows) the content by delta, keeping its left edge where it is.
  void ResizeContent(float delta);
  // The neighbours a change moves, and how far.
  struct Room {
    std::vector<platform::Handle<Buttons::ButtonBase>> right;
    float distance = 0;
  };
  // The first step of entering and of leaving: the row stops, the buttons to its right and the
  // distance are taken, the content grows or shrinks by it, and the change is announced.
  void MakeRoom(Buttons::ButtonBase& button, bool entering, Room& room);
  void SetScrollEnabled(bool enabled);

  // Each button's anchored x moves by dx along the curve, landing exactly at the end, so queued
  // slides never add up rounding errors.
  platform::Routine Slide(std::vector<platform::Handle<Buttons::ButtonBase>> buttons, float dx);
  static platform::Routine Fade(platform::Handle<Buttons::ButtonBase> button, float to, float time,
                                bool deactivateAtEnd);
  std::shared_ptr<Utilities::MultipleCoroutine> Enter(platform::Handle<Buttons::ButtonBase> button);
  std::shared_ptr<Utilities::MultipleCoroutine> Leave(platform::Handle<Buttons::ButtonBase> button);
  static platform::Routine StartAfter(std::shared_ptr<Utilities::MultipleCoroutine> previous,
                                      std::shared_ptr<Utilities::MultipleCoroutine> next);

  const std::vector<Buttons::ButtonBase*>& allButtons;
  platform::Handle<platform::ui::ScrollView> scrollRect;
  Timing timing;
  std::vector<std::pair<platform::Handle<Buttons::ButtonBase>, platform::EventToken>> tokens;
  std::vector<std::shared_ptr<Utilities::MultipleCoroutine>> sequences;  // queued or playing
  std::shared_ptr<Utilities::MultipleCoroutine> currentLastAnimationRoutine;
  std::vector<platform::RoutineHandle> waiters;
};

}  // namespace UI::BottomList
