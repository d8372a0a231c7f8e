/*
 * Animates buttons into and out of the row, one change at a time. A button's state change becomes
 * a sequence of steps built by Enter or Leave, and Queue starts it at once or behind the last one
 * queued. The first step measures the room, resizes the content and raises the manager's own
 * event; later steps slide the buttons on its right and fade the button itself, with scrolling
 * switched off until the last step. The steps share a Room that the first one fills, so they must
 * run in order.
 */
#include "ui/BottomList/ButtonsStateManager.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/MultipleCoroutine.h"
#include "ui/BottomList/ButtonBase.h"

#include <algorithm>

namespace UI::BottomList {

using Buttons::ButtonBase;
using platform::Handle;
using platform::Vector2;
using Utilities::MultipleCoroutine;

namespace {

float FrameTime() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->Time().DeltaTime() : 0;
}

}  // namespace

ButtonsStateManager::ButtonsStateManager(const std::vector<ButtonBase*>& allButtons,
                                         platform::ui::ScrollView& scrollRect, Timing timing)
    : allButtons(allButtons), scrollRect(&scrollRect), timing(std::move(timing)) {
  for (ButtonBase* button : allButtons)
    tokens.emplace_back(button, button->ButtonStateChange.Subscribe(
                                    [this](ButtonBase& b, bool isEnabled) { OnButtonStateChange(b, isEnabled); }));
}

ButtonsStateManager::~ButtonsStateManager() { Dispose(); }

void ButtonsStateManager::Dispose() {
  ButtonStateChange.Clear();
  for (auto& [button, token] : tokens)
    if (ButtonBase* b = button.Get()) b->ButtonStateChange.Unsubscribe(token);
  tokens.clear();
  // Waiters are stopped before the sequences they wait for, so none can start the next sequence
  // during the clean-up.
  for (platform::RoutineHandle& waiter : waiters) Utilities::CoroutineUtils::StopCoroutine(waiter);
  waiters.clear();
  for (auto& sequence : sequences) sequence->Dispose();
  sequences.clear();
  currentLastAnimationRoutine.reset();
}

bool ButtonsStateManager::IsAnimating() const {
  // A sequence that is still waiting is marked running, so the last one queued answers for the
  // whole queue.
  return currentLastAnimationRoutine && currentLastAnimationRoutine->IsRunning();
}

void ButtonsStateManager::OnButtonStateChange(ButtonBase& button, bool isEnabled) {
  Queue(isEnabled ? Enter(&button) : Leave(&button));
}

void ButtonsStateManager::Queue(std::shared_ptr<MultipleCoroutine> sequence) {
  std::erase_if(sequences, [](const std::shared_ptr<MultipleCoroutine>& s) { return !s->IsRunning(); });
  std::erase_if(waiters, [](const platform::RoutineHandle& w) { return !w.IsRunning(); });
  std::shared_ptr<MultipleCoroutine> previous = std::move(currentLastAnimationRoutine);
  currentLastAnimationRoutine = sequence;
  sequences.push_back(sequence);
  // With three changes in a row, the first starts, the second waits for it, and the third waits
  // for the second, which already counts as running.
  if (!previous || !previous->IsRunning()) {
    sequence->StartCoroutines();
    return;
  }
  // Marked running at once, so a change raised before it starts queues behind it.
  sequence->SetIsRunning(true);
  waiters.push_back(Utilities::CoroutineUtils::StartCoroutine(StartAfter(previous, sequence)));
}

platform::Routine ButtonsStateManager::StartAfter(std::shared_ptr<MultipleCoroutine> previous,
                                                  std::shared_ptr<MultipleCoroutine> next) {
  // Both sequences are passed by value, so this routine keeps them alive while it waits.
  co_await *previous;
  next->StartCoroutines();
}

std::vector<Handle<ButtonBase>> ButtonsStateManager::RightHandButtons(const ButtonBase& button) const {
  std::vector<Handle<ButtonBase>> right;
  auto it = std::find(allButtons.begin(), allButtons.end(), &button);
  if (it == allButtons.end()) return right;
  // Starts one past the button and takes only shown ones, since a hidden button is placed anew
  // when it enters.
  for (++it; it != allButtons.end(); ++it)
    if ((*it)->Object().ActiveSelf()) right.emplace_back(*it);
  return right;
}

void ButtonsStateManager::ResizeContent(float delta) {
  platform::ui::ScrollView* view = scrollRect.Get();
  platform::ui::RectTransform* content = view ? view->Content() : nullptr;
  if (!content) return;
  const float left = content->OffsetMin().x;
  Vector2 size = content->SizeDelta();
  size.x += delta;
  content->SetSizeDelta(size);
  // Growing about its pivot moved the left edge; put it back.
  Vector2 anchored = content->AnchoredPosition();
  // With the pivot in the middle, a delta of 210 moves the left edge by -105, so 105 is added
  // here.
  anchored.x += left - content->OffsetMin().x;
  content->SetAnchoredPosition(anchored);
}

void ButtonsStateManager::SetScrollEnabled(bool enabled) {
  if (platform::ui::ScrollView* view = scrollRect.Get()) {
    if (!enabled) view->StopMovement();
    view->SetEnabled(enabled);
  }
}

void ButtonsStateManager::MakeRoom(ButtonBase& button, bool entering, Room& room) {
  if (platform::ui::ScrollView* view = scrollRect.Get()) view->StopMovement();
  // Measured when the step runs, not when the change was queued, so the results of earlier
  // sequences count. A button 200 wide with spacing 10 needs 210.
  room.right = RightHandButtons(button);
  room.distance = button.Size().x + timing.buttonsSpacing;
  ResizeContent(entering ? room.distance : -room.distance);
  ButtonStateChange.Raise(button, entering);
}

std::shared_ptr<MultipleCoroutine> ButtonsStateManager::Enter(Handle<ButtonBase> button) {
  auto sequence = std::make_shared<MultipleCoroutine>();
  auto room = std::make_shared<Room>();
  sequence->Add([this, button, room] {
    ButtonBase* b = button.Get();
    // If the button is gone, the room stays empty, the slide moves nothing and the last step still
    // turns scrolling back on.
    if (!b) return platform::Routine();
    // The nearest shown button before it is where it goes next to.
    ButtonBase* reference = nullptr;
    for (ButtonBase* other : allButtons) {
      if (other == b) break;
      if (other->Object().ActiveSelf()) reference = other;
    }
    MakeRoom(*b, true, *room);
    const float width = b->Size().x;
    float x = timing.buttonsSpacing + width * 0.5f;
    if (reference) {
      const float gap =
          reference->GetTabController() == b->GetTabController() ? timing.buttonsSpacing : timing.buttonsTabsSpacing;
      x = reference->AnchoredPosition().x + reference->Size().x * 0.5f + gap + width * 0.5f;
    }
    b->SetAnchoredPosition({x, b->AnchoredPosition().y});
    return platform::Routine();
  });
  sequence->Add([this, room] {
    SetScrollEnabled(false);
    return Slide(room->right, room->distance);
  });
  sequence->Add([this, button] {
    ButtonBase* b = button.Get();
    if (!b) return platform::Routine();
    // Made transparent before it is activated, so it does not show at full strength first.
    b->SetAlpha(0);
    b->Object().SetActive(true);
    // Shown now, it can start what needs a live host (its pulse).
    b->Refresh();
    return Fade(button, 1, timing.buttonChangeStateAnimationTime, false);
  });
  sequence->Add([this] {
    SetScrollEnabled(true);
    return platform::Routine();
  });
  return sequence;
}

std::shared_ptr<MultipleCoroutine> ButtonsStateManager::Leave(Handle<ButtonBase> button) {
  auto sequence = std::make_shared<MultipleCoroutine>();
  auto room = std::make_shared<Room>();
  sequence->Add([this, button, room] {
    if (ButtonBase* b = button.Get()) MakeRoom(*b, false, *room);
    return platform::Routine();
  });
  sequence->Add([this, button] {
    SetScrollEnabled(false);
    return Fade(button, 0, timing.buttonChangeStateAnimationTime, true);
  });
  // The gap closes only after the fade has hidden the button, so its neighbours do not slide over
  // it while it still shows.
  sequence->Add([this, room] { return Slide(room->right, -room->distance); });
  sequence->Add([this] {
    SetScrollEnabled(true);
    return platform::Routine();
  });
  return sequence;
}

platform::Routine ButtonsStateManager::Slide(std::vector<Handle<ButtonBase>> buttons, float dx) {
  std::vector<float> from;
  from.reserve(buttons.size());
  // A button that is gone gets 0 as a filler, which keeps both lists on the same index.
  for (const Handle<ButtonBase>& b : buttons) from.push_back(b.Get() ? b->AnchoredPosition().x : 0);
  const float time = timing.buttonsAnimationMoveTime;
  const std::optional<platform::AnimationCurve> curve = timing.buttonsMoveAnimationCurve;
  float elapsed = 0;
  for (;;) {
    // A time of 0 finishes in the first pass, without waiting a frame.
    const float t = time > 0 ? std::min(elapsed / time, 1.0f) : 1.0f;
    // The last pass uses exactly 1, whatever the curve ends at. Each position is worked out from
    // the start, not from the last frame, so errors do not add up: from 320 by 210, halfway at
    // constant speed is 425.
    const float k = t >= 1 ? 1 : (curve ? curve->Evaluate(t) : t);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (ButtonBase* b = buttons[i].Get()) b->SetAnchoredPosition({from[i] + dx * k, b->AnchoredPosition().y});
    if (t >= 1) break;
    co_await platform::NextFrame{};
    elapsed += FrameTime();
  }
}

platform::Routine ButtonsStateManager::Fade(Handle<ButtonBase> button, float to, float time, bool deactivateAtEnd) {
  const float from = button.Get() ? button->Alpha() : to;
  float elapsed = 0;
  for (;;) {
    const float t = time > 0 ? std::min(elapsed / time, 1.0f) : 1.0f;
    ButtonBase* b = button.Get();
    if (!b) co_return;
    b->SetAlpha(from + (to - from) * t);
    if (t >= 1) break;
    co_await platform::NextFrame{};
    elapsed += FrameTime();
  }
  // Switching the object off is what takes the button out of later layouts: RightHandButtons and
  // Enter count active ones only.
  if (ButtonBase* b = button.Get(); b && deactivateAtEnd) b->Object().SetActive(false);
}

}  // namespace UI::BottomList
